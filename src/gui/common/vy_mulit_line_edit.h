#pragma once

#include <QTextEdit>

// Multi-line text field that never holds more than its maximum number of characters.
class VyMulitLineEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit VyMulitLineEdit(QWidget* parent = nullptr);

    // The maximum comes first. Returns EditLimits::kErrBadRange, changing nothing, for negative lengths or
    // maximum < minimum.
    int SetLengthRange(int maximum, int minimum);
    QString GetText() const { return toPlainText(); }
    int GetMaxLength() const { return m_maxLength; }
    int GetMinLength() const { return m_minLength; }

public Q_SLOTS:
    void OnTextChanged();

private:
    int m_maxLength = 0;
    int m_minLength = 0;
};
