/*
 * Reads and writes the remembered login in its settings group through GuiSettings' OpenConfig and
 * Close. The password goes through CCommonUtil's scrambler on the way out and its decrypter on the
 * way in.
 */
#include "gui/discovery/cloud_login_store.h"

#include "gui/common/gui_settings.h"
#include "util/api_util.h"

#include <QSettings>

#include <memory>
#include <string>

namespace {
const char* const kUserKey = "User";
const char* const kPasswordKey = "Password";
const char* const kRememberKey = "RememberPassword";
}  // namespace

int CloudLoginStore::Load(Login& login)
{
    // Reset first, so that a failed open hands back defaults, not the caller's earlier values.
    login = Login();
    std::unique_ptr<QSettings> settings;
    const int opened = GuiSettings::OpenConfig(settings);
    if (opened != GuiSettings::kOk) {
        return opened;
    }
    settings->beginGroup(GroupName());
    login.user = settings->value(QLatin1String(kUserKey)).toString();
    login.remember = settings->value(QLatin1String(kRememberKey), false).toBool();
    const QString scrambled = settings->value(QLatin1String(kPasswordKey)).toString();
    settings->endGroup();
    GuiSettings::Close(settings);
    if (!scrambled.isEmpty()) {
        std::string plain;
        // A password that does not decrypt stays empty and Load still returns kOk.
        if (CCommonUtil::Decrypt(scrambled.toStdString(), plain) == 0) {
            login.password = QString::fromUtf8(plain.c_str());
        }
    }
    return kOk;
}

int CloudLoginStore::Save(const Login& login)
{
    std::string scrambled;
    // kept is true when nothing has to be scrambled; otherwise it is the scrambler's result, known
    // before the settings are opened. E.g. with "Auto Login" ticked and the scrambler failing, the
    // flag and the password are stored cleared, the user still written, and kPasswordNotKept
    // returned.
    const bool kept = !login.remember || login.password.isEmpty() ||
                      CCommonUtil::EncryptForStorage(login.password.toUtf8().toStdString(), scrambled) == 0;
    std::unique_ptr<QSettings> settings;
    const int opened = GuiSettings::OpenConfig(settings);
    if (opened != GuiSettings::kOk) {
        return opened;
    }
    settings->beginGroup(GroupName());
    settings->setValue(QLatin1String(kUserKey), login.user);
    // "Auto Login" is kept only with its password: without it the next start's login would fail.
    settings->setValue(QLatin1String(kRememberKey), login.remember && kept);
    // Without "Auto Login" no password stays, an older one included.
    settings->setValue(QLatin1String(kPasswordKey),
                       login.remember && kept ? QString::fromStdString(scrambled) : QString());
    settings->endGroup();
    // A failing close returns its own code, which takes precedence over kPasswordNotKept.
    const int closed = GuiSettings::Close(settings);
    if (closed != GuiSettings::kOk) {
        return closed;
    }
    return kept ? kOk : kPasswordNotKept;
}
