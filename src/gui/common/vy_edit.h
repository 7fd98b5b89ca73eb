#pragma once

#include <QLineEdit>

class QLabel;
class QValidator;

// Line edit with an input type that sets its tool tip, and for some types its length, echo mode or
// the characters it takes: type 0 takes digits only, as many as the maximum has, and keeps the number
// inside its range; type 5 takes letters and digits, from the minimum to the maximum count.
class VyEdit : public QLineEdit
{
    Q_OBJECT

public:
    enum InputType {
        TypeNumber = 0,
        TypeText,
        TypeName,
        TypeIdentifier,
        TypePassword,
        TypeProductCode,
        TypeIdentifierBlank
    };

    explicit VyEdit(QWidget* parent = nullptr);

    // Returns EditLimits::kErrBadRange, changing nothing, for negative lengths or maximum < minimum.
    int SetType(int type, int maximum, int minimum);
    // The maximum comes first; hint, when given, shows "[minimum-maximum]".
    int SetNumberRange(unsigned long long maximum, unsigned long long minimum, QLabel* hint = nullptr);

    int GetType() const { return m_type; }
    unsigned long long GetMaxValue() const { return m_maxValue; }
    unsigned long long GetMinValue() const { return m_minValue; }

public Q_SLOTS:
    void OnEditEnd();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void SetCharacterRule(int type, int maximum, int minimum);

    QValidator* m_pRule = nullptr;
    int m_type = TypeText;
    unsigned long long m_maxValue = 0;
    unsigned long long m_minValue = 0;
};
