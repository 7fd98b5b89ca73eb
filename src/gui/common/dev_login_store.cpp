/*
 * Reads and writes the remembered login for one device kind under that kind's settings group,
 * opening and closing the file through GuiSettings. The password passes through CCommonUtil:
 * Decrypt on the way in, EncryptForStorage on the way out. An unknown kind returns kErrKind before
 * the file is touched.
 */
#include "gui/common/dev_login_store.h"

#include "gui/common/gui_settings.h"
#include "util/api_util.h"

#include <QSettings>

#include <memory>
#include <string>

namespace {
const char* const kUserKey = "User";
const char* const kPasswordKey = "Password";
}  // namespace

QString DevLoginStore::GroupName(int kind)
{
    switch (kind) {
        case kEncoder:
            return QStringLiteral("EncoderUserInfo");
        case kDecoder:
            return QStringLiteral("DecoderUserInfo");
        case kStorage:
            return QStringLiteral("DevStoreInfo");
        default:
            return QString();
    }
}

int DevLoginStore::Load(int kind, Login& login)
{
    // The login is reset first, so any early return leaves both texts empty.
    login = Login();
    const QString group = GroupName(kind);
    if (group.isEmpty())
        return kErrKind;
    std::unique_ptr<QSettings> settings;
    const int opened = GuiSettings::OpenConfig(settings);
    // GuiSettings' own error code is returned unchanged.
    if (opened != GuiSettings::kOk)
        return opened;
    settings->beginGroup(group);
    login.user = settings->value(QLatin1String(kUserKey)).toString();
    const QString scrambled = settings->value(QLatin1String(kPasswordKey)).toString();
    settings->endGroup();
    GuiSettings::Close(settings);
    if (!scrambled.isEmpty()) {
        std::string plain;
        // A stored text that fails to decrypt leaves the password empty, yet Load still returns
        // kOk.
        if (CCommonUtil::Decrypt(scrambled.toStdString(), plain) == 0)
            login.password = QString::fromUtf8(plain.c_str());
    }
    return kOk;
}

int DevLoginStore::Save(int kind, const Login& login)
{
    const QString group = GroupName(kind);
    if (group.isEmpty())
        return kErrKind;
    std::string scrambled;
    // Encryption runs before the file is opened, so kept already decides below whether to write
    // the key or remove it.
    const bool kept = CCommonUtil::EncryptForStorage(login.password.toStdString(), scrambled) == 0;
    std::unique_ptr<QSettings> settings;
    const int opened = GuiSettings::OpenConfig(settings);
    if (opened != GuiSettings::kOk)
        return opened;
    settings->beginGroup(group);
    settings->setValue(QLatin1String(kUserKey), login.user);
    if (kept) {
        settings->setValue(QLatin1String(kPasswordKey), QString::fromStdString(scrambled));
    } else {
        // An older password must not be offered with this username.
        settings->remove(QLatin1String(kPasswordKey));
    }
    settings->endGroup();
    const int closed = GuiSettings::Close(settings);
    // A failed close returns its own code, so kPasswordNotKept is only seen once the write has
    // gone through.
    if (closed != GuiSettings::kOk)
        return closed;
    return kept ? kOk : kPasswordNotKept;
}
