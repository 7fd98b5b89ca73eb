#pragma once

#include <QLineEdit>

// One part of the IP address edit: a number from 0 to 255. "." moves on to the next part and
// Backspace in an empty part back to the previous one, as in a single address field.
class IpPartLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit IpPartLineEdit(QWidget* parent = nullptr);

public Q_SLOTS:
    // Moves on to the next part once no further digit could follow. Connected by users of the class
    // that want it, to textEdited.
    void text_edited(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The part of the same address before or after this one in the tab order, if any.
    IpPartLineEdit* Neighbour(bool forward) const;
    void FocusNext();
};
