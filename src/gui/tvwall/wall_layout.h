#pragma once

#include "common/common_types.h"

#include <QWidget>

class QPushButton;

namespace Ui {
class WallLayout;
}

// The pop-up row of layout buttons for the selected wall screen: 1, 3, 4, 7, 9, 16, 25 or 36 panes.
// A click reports the view layout code and closes it; it also closes when it loses activation.
class WallLayout : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kButtons = 8;

    explicit WallLayout(QWidget* parent = nullptr);
    ~WallLayout() override;

    WallLayout(const WallLayout&) = delete;
    WallLayout& operator=(const WallLayout&) = delete;

    // Per button, in row order: the code it reports and the panes of that code.
    static int CodeAt(int button);
    static int WindowsAt(int button);

    void ChooseLayout(int code);
    void SetMaxWindows(int maximum);
    QPushButton* GetButton(int button) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void OnClickLayout(VY_INT code);

public Q_SLOTS:
    void on_btn1_clicked();
    void on_btn3_clicked();
    void on_btn4_clicked();
    void on_btn7_clicked();
    void on_btn9_clicked();
    void on_btn16_clicked();
    void on_btn25_clicked();
    void on_btn36_clicked();

private:
    Ui::WallLayout* m_ui;
};
