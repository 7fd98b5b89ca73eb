/*
 * Copy gets its suffix from SuffixOf and its name from FreeName, joins the name to the absolute
 * folder and copies. When the copy fails because another file took the name meanwhile, it asks
 * FreeName again, which rescans from the plain name. Remove deletes only what IsInside resolves
 * into the folder.
 */
#include "gui/emap/map_image_copy.h"

#include "common/api_log.h"
#include "util/api_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString MapImageCopy::MapFolder()
{
    return QString::fromStdString(CCommonUtil::GetModulePath()) + QStringLiteral("map");
}

QString MapImageCopy::SuffixOf(const QString& sourcePath, const QString& detectedFormat)
{
    QString name = sourcePath;
    // Example: D:\maps\floor.PNG becomes floor.PNG and gives PNG; the suffix keeps its case.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A trailing dot counts as none, so "plan." falls through to the detected format, while ".png"
    // still gives "png".
    if (dot >= 0 && dot + 1 < name.size()) {
        return name.mid(dot + 1);
    }
    if (!detectedFormat.isEmpty()) {
        return detectedFormat.toLower();
    }
    return QStringLiteral("img");
}

QString MapImageCopy::FreeName(const QString& folder, qint64 msecs, const QString& suffix)
{
    const QDir dir(folder);
    for (int n = 0; n < kMaxNameTries; ++n) {
        // With msecs 5000 and suffix jpg the tries are 5000.jpg, 5000-1.jpg, 5000-2.jpg and so on.
        const QString name = n == 0 ? QStringLiteral("%1.%2").arg(msecs).arg(suffix)
                                    : QStringLiteral("%1-%2.%3").arg(msecs).arg(n).arg(suffix);
        if (!QFileInfo::exists(dir.filePath(name))) {
            return name;
        }
    }
    return QString();
}

int MapImageCopy::Copy(const QString& source, const QString& folder, const QString& detectedFormat, qint64 msecs,
                       QString* target)
{
    if (target == nullptr) {
        return kIoFailed;
    }
    target->clear();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        VYM_ERROR("map folder cannot be made");
        return kIoFailed;
    }
    const QString absoluteFolder = QFileInfo(folder).absoluteFilePath();
    const QString suffix = SuffixOf(source, detectedFormat);
    for (int attempt = 0; attempt < kMaxNameTries; ++attempt) {
        const QString name = FreeName(absoluteFolder, msecs, suffix);
        if (name.isEmpty()) {
            break;
        }
        const std::string joined = CCommonUtil::JoinSafePath(QFile::encodeName(absoluteFolder).toStdString(),
                                                             QFile::encodeName(name).toStdString());
        if (joined.empty()) {
            break;
        }
        const QString path = QFile::decodeName(QByteArray::fromStdString(joined));
        // QFile::copy will not overwrite an existing file, and that is how the check below spots a
        // name that was taken.
        if (QFile::copy(source, path)) {
            // A size mismatch removes the copy so that no partial picture stays.
            if (QFileInfo(path).size() == QFileInfo(source).size()) {
                *target = path;
                return kOk;
            }
            QFile::remove(path);
            break;
        }
        // Taken meanwhile by another copy: the next free name. Any other failure ends here.
        if (!QFileInfo::exists(path)) {
            break;
        }
    }
    VYM_ERROR("map picture copy failed");
    return kIoFailed;
}

bool MapImageCopy::IsInside(const QString& path, const QString& folder)
{
    // canonicalFilePath is empty for a path that does not exist, so missing files and folders fail
    // here.
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString dir = QFileInfo(folder).canonicalFilePath();
    if (file.isEmpty() || dir.isEmpty()) {
        return false;
    }
    // The added slash keeps "/app/map2/x.jpg" from counting as inside "/app/map"; isFile rejects
    // folders.
    return file.startsWith(dir + QLatin1Char('/')) && QFileInfo(file).isFile();
}

bool MapImageCopy::Remove(const QString& path, const QString& folder)
{
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        return false;
    }
    if (!IsInside(path, folder)) {
        VYM_WARN("map picture outside the map folder left in place");
        return false;
    }
    // Removing the resolved path deletes the file IsInside checked, even when path is a link to
    // it.
    return QFile::remove(QFileInfo(path).canonicalFilePath());
}
