#include "gui/ptz/ptz_input.h"

#include "gui/common/edit_limits.h"
#include "gui/common/vy_edit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

int PtzInput::LimitName(VyEdit* edit, int maximum)
{
    if (edit == nullptr || maximum < 0)
        return 2;
    edit->setMaxLength(maximum);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^/\\\\:*?'\"<>|%&]{0,%1}").arg(maximum)), edit));
    return 0;
}

int PtzInput::LimitDigits(VyEdit* edit)
{
    if (edit == nullptr)
        return 2;
    const int digits = EditLimits::DigitCount(edit->GetMaxValue());
    edit->setMaxLength(digits);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), edit));
    return 0;
}
