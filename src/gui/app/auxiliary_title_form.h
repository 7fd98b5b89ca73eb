#pragma once

#include <QPoint>
#include <QWidget>

class QPushButton;

namespace Ui {
class AuxiliaryTitleForm;
}

// The title bar of an auxiliary screen window: the product's name, a maximise and a close button.
// The bar moves its window while dragged, except within the button area at its right end and while
// the window is maximised; a double-click outside that area asks to toggle maximised.
class AuxiliaryTitleForm : public QWidget
{
    Q_OBJECT

public:
    // Width at the bar's right end that neither drags nor maximises.
    static constexpr int kButtonArea = 170;

    explicit AuxiliaryTitleForm(QWidget* parent = nullptr);
    ~AuxiliaryTitleForm() override;

    // A maximised window is not dragged.
    void SetMaximized(bool maximized) { m_bMaximized = maximized; }
    bool IsMaximized() const { return m_bMaximized; }
    // The window styles it for its state.
    QPushButton* GetMaxButton() const;
    QPushButton* GetCloseButton() const;
    QString GetAppName() const;

Q_SIGNALS:
    void showMax();
    void closeWnd();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool InDragZone(int x) const { return x + kButtonArea < width(); }

    Ui::AuxiliaryTitleForm* m_ui;
    QPoint m_oPressPos;
    bool m_bPressed = false;
    bool m_bMaximized = false;
};
