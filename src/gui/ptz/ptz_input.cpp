#include "gui/ptz/ptz_input.h"

#include "common/common_utf8.h"
#include "gui/common/edit_limits.h"
#include "gui/common/vy_edit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// The character rule of a name plus the camera's byte bound, so that no two typed names differ
// only in what the camera cuts off.
class NameValidator : public QRegularExpressionValidator
{
public:
    NameValidator(const QRegularExpression& pattern, QObject* parent) : QRegularExpressionValidator(pattern, parent) {}

    State validate(QString& input, int& pos) const override
    {
        if (input.toUtf8().size() > PtzInput::kNameBytes)
            return Invalid;
        return QRegularExpressionValidator::validate(input, pos);
    }
};

}  // namespace

int PtzInput::LimitName(VyEdit* edit, int maximum)
{
    if (edit == nullptr || maximum < 0)
        return 2;
    edit->setMaxLength(maximum);
    edit->setValidator(
        new NameValidator(QRegularExpression(QStringLiteral("[^/\\\\:*?'\"<>|%&]{0,%1}").arg(maximum)), edit));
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

QString PtzInput::StoredName(const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    const std::size_t length = Utf8CutLength(bytes.constData(), static_cast<std::size_t>(bytes.size()), kNameBytes);
    return QString::fromUtf8(bytes.constData(), static_cast<int>(length));
}
