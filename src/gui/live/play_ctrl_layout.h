#pragma once

#include "common/common_types.h"

#include <QWidget>

namespace Ui {
class PlayCtrlLayout;
}

// The layout chooser above the live control bar's layout button: sixteen buttons, each one of the
// built-in split modes. A click reports the mode and closes the pop-up; so does losing activation,
// without a report. It knows nothing of the panes.
class PlayCtrlLayout : public QWidget
{
    Q_OBJECT

public:
    explicit PlayCtrlLayout(QWidget* parent = nullptr);
    ~PlayCtrlLayout() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void OnClickLayout(VY_INT mode);

public Q_SLOTS:
    void on_btn1_clicked();
    void on_btn4_clicked();
    void on_btn4_1_clicked();
    void on_btn5_clicked();
    void on_btn6_clicked();
    void on_btn32_clicked();
    void on_btn8_clicked();
    void on_btn9_clicked();
    void on_btn10_clicked();
    void on_btn10_1_clicked();
    void on_btn13_clicked();
    void on_btn16_clicked();
    void on_btn17_clicked();
    void on_btn25_clicked();
    void OnClickBtn(VY_INT mode);
    void on_btn36_clicked();
    void on_btn64_clicked();

private:
    Ui::PlayCtrlLayout* m_ui;
};
