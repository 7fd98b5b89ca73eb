#include "gui/ptz/ptz_input.h"

#include "common/common_utf8.h"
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
        if (static_cast<std::size_t>(input.toUtf8().size()) > kPtzNameBytes)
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

QString PtzInput::StoredName(const QString& name)
{
    return QString::fromStdString(PtzStoredName(name.toStdString()));
}
