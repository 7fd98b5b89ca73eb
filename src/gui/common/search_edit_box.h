#pragma once

#include <QLineEdit>

// Line edit of the search box: shows a grey hint while it is empty and unfocused. The flag is set
// before the hint goes in and cleared before it comes out, so a reader of textChanged can tell the
// hint from a search text.
class SearchEditBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit SearchEditBox(QWidget* parent = nullptr);

    // The hint; a box that has the focus is emptied for input instead.
    void ShowPlaceholder();
    bool IsPlaceholder() const { return m_placeholder; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_placeholder = false;
};
