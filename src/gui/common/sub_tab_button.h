#pragma once

#include <QPushButton>

// A text tab of a sub tab strip. A press reports the tab's position in its strip and is kept from
// the push button, so the button never toggles itself: the strip decides which tab is checked.
class CSubTabButton : public QPushButton
{
    Q_OBJECT

public:
    // Room for the caption in bold too, as the checked tab shows it, so it is never cut.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    explicit CSubTabButton(QWidget* parent = nullptr);
    ~CSubTabButton() override;

    // The caption, repeated as the tool tip for captions wider than the button.
    void SetText(const QString& text);
    void SetIndex(int index) { m_nIndex = index; }
    int GetIndex() const { return m_nIndex; }

Q_SIGNALS:
    void clicked(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int m_nIndex = 0;
};
