/*
 * Opens and closes the program's QSettings INI files and derives, from a user name, the group in
 * the shared config and the path of the user's screen file. EncodeUserName feeds both UserGroup
 * and ScreenFilePath. OpenScreenFile goes through ScreenFilePath and then Open. Close has to
 * follow each open, so that pending values are written and the owner-only mode is set again.
 */
#include "gui/common/gui_settings.h"

#include "common/common_appdir.h"
#include "util/api_util.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QVector>

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr int kMaxComponentBytes = 255;

// Covers the C0 controls, DEL and the C1 range 0x80 to 0x9F, all of which are escaped.
bool IsControl(uint c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
}

// Each UTF-8 byte becomes an uppercase %XX; '/' gives "%2F" and U+0085 gives "%C2%85".
void AppendEncoded(QString& out, uint c)
{
    const QByteArray bytes = QString::fromUcs4(&c, 1).toUtf8();
    for (const char byte : bytes) {
        out += QStringLiteral("%%1").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0')).toUpper();
    }
}
}  // namespace

// Because '%' itself is always escaped, no kept character sequence can look like another name's
// escape, which keeps the mapping one-to-one.
QString GuiSettings::EncodeUserName(const QString& name)
{
    const QVector<uint> chars = name.toUcs4();
    QString encoded;
    encoded.reserve(name.size());
    for (int i = 0; i < chars.size(); ++i) {
        const uint c = chars[i];
        bool escape = c == '%' || c == '/' || c == '\\' || IsControl(c);
        if (c == '.') {
            // The path sanitiser would turn a dot run into "_" and make two names one.
            const bool run = (i > 0 && chars[i - 1] == '.') || (i + 1 < chars.size() && chars[i + 1] == '.');
            // A single dot between other characters stays ("a.b"), while "a..b" becomes "a%2E%2Eb"
            // and the name "." becomes "%2E".
            escape = run || chars.size() == 1;
        }
        if (escape) {
            AppendEncoded(encoded, c);
        } else {
            encoded.append(QString::fromUcs4(&c, 1));
        }
    }
    return encoded;
}

int GuiSettings::UserGroup(const QString& userName, QString& group)
{
    // On an empty name the group argument is left as it was.
    if (userName.isEmpty()) {
        return kErrNoUser;
    }
    group = EncodeUserName(userName);
    return kOk;
}

int GuiSettings::ScreenFilePath(const QString& userName, QString& path)
{
    if (userName.isEmpty()) {
        return kErrNoUser;
    }
    const QByteArray component = QFile::encodeName(EncodeUserName(userName) + QStringLiteral("_screen.ini"));
    // The limit applies to the bytes in the local file encoding, with the "_screen.ini" suffix
    // counted.
    if (component.size() > kMaxComponentBytes) {
        return kErrNameTooLong;
    }
    // The encoded name holds nothing the sanitiser changes; a change would break the one-to-one naming.
    if (CCommonUtil::SanitizeFileName(component.toStdString()) != component.toStdString()) {
        return kErrOutsideFolder;
    }
    const std::string joined =
        CCommonUtil::JoinSafePath(QFile::encodeName(CAppDir::Path()).toStdString(), component.toStdString());
    // An empty join means the path helper rejected the combination; path is written only on
    // success.
    if (joined.empty()) {
        return kErrOutsideFolder;
    }
    path = QFile::decodeName(QByteArray::fromStdString(joined));
    return kOk;
}

// There is no user check here, because every caller shares this one file.
int GuiSettings::OpenConfig(std::unique_ptr<QSettings>& settings)
{
    return Open(CAppDir::Path() + QStringLiteral("/config.ini"), settings);
}

int GuiSettings::OpenScreenFile(const QString& userName, std::unique_ptr<QSettings>& settings)
{
    QString path;
    const int result = ScreenFilePath(userName, path);
    if (result != kOk) {
        return result;
    }
    return Open(path, settings);
}

int GuiSettings::Open(const QString& path, std::unique_ptr<QSettings>& settings)
{
    QFile file(path);
    if (!QFileInfo::exists(path)) {
        // Created empty and owner-only; QSettings keeps the mode when it replaces the file.
        if (!file.open(QIODevice::WriteOnly)) {
            return kErrOpen;
        }
        file.close();
    }
    // A directory at the path fails here, and so does a file whose permissions cannot be set.
    if (!QFileInfo(path).isFile() || !file.setPermissions(kOwnerOnly)) {
        return kErrOpen;
    }
    // The object stays in settings even when its status makes this return kErrOpen.
    settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    return settings->status() == QSettings::NoError ? kOk : kErrOpen;
}

int GuiSettings::Close(std::unique_ptr<QSettings>& settings)
{
    if (!settings) {
        return kErrOpen;
    }
    settings->sync();
    // The status is read before the object is released, because it is gone afterwards.
    const bool written = settings->status() == QSettings::NoError;
    const QString path = settings->fileName();
    settings.reset();
    if (QFileInfo(path).isFile()) {
        // The result of this call does not change the return value; only the write status does.
        QFile::setPermissions(path, kOwnerOnly);
    }
    return written ? kOk : kErrWrite;
}
