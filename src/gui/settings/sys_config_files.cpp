/*
 * Widget-free file helpers for the alarm-sound and file-management pages. The alarm side picks the
 * folder a sound chooser starts in and places a chosen sound by copying it under a free name. The
 * material side copies single files and whole folder trees. CopyDirectory calls TargetInsideSource
 * before anything else, so a copy into its own source is refused before any folder is made. It
 * then walks the entries in name order and stops at the first failure.
 */
#include "gui/settings/sys_config_files.h"

#include "util/api_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString AlarmSoundFiles::StartFolder(const QString& rowPath)
{
    if (rowPath.isEmpty()) {
        // The program folder path is joined directly to "AlarmSound/", with no separator added
        // here. The folder need not exist.
        return QString::fromStdString(CCommonUtil::GetModulePath()) + QStringLiteral("AlarmSound/");
    }
    return QFileInfo(rowPath).absolutePath();
}

QString AlarmSoundFiles::Place(const QString& chosen, const QString& folder)
{
    const QFileInfo source(chosen);
    const QString sameName = QDir(folder).absoluteFilePath(source.fileName());
    const QFileInfo sameNameInfo(sameName);
    // Canonical paths are empty for files that do not exist, so a missing chosen file never
    // matches. Example: choosing folder/bell.wav itself returns folder/bell.wav with no copy.
    if (sameNameInfo.exists() && !source.canonicalFilePath().isEmpty() &&
        sameNameInfo.canonicalFilePath() == source.canonicalFilePath()) {
        return sameName;
    }
    // The free name is found for the base name; the extension follows it.
    const std::string dir = folder.toStdString();
    std::string name = CCommonUtil::GenSameFileName(dir, source.completeBaseName().toStdString());
    if (!source.suffix().isEmpty()) {
        name += "." + source.suffix().toStdString();
    }
    const std::string target = CCommonUtil::JoinSafePath(dir, name);
    // An empty joined path means no copy is tried, and the row gets an empty path, the same as
    // after a failed copy.
    if (target.empty()) {
        return QString();
    }
    const QString targetPath = QString::fromStdString(target);
    // QFile::copy never overwrites an existing file; if it fails, the row gets an empty path.
    return QFile::copy(chosen, targetPath) ? targetPath : QString();
}

bool MaterialFiles::CopyFile(const QString& source, QString target)
{
    // Only the target is normalised. Example: source "C:/a/b.txt" and target "C:\a\b.txt" compare
    // equal and return true with no copy.
    target.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (source == target) {
        return true;
    }
    // A missing source fails here, before QFile::copy is tried.
    if (!QFileInfo::exists(source)) {
        return false;
    }
    return QFile::copy(source, target);
}

bool MaterialFiles::TargetInsideSource(const QString& source, const QString& target)
{
    const QString from = QFileInfo(source).canonicalFilePath();
    if (from.isEmpty()) {
        return false;
    }
    // The target may not exist yet: judge it by its nearest existing folder plus the rest.
    QString probe = QFileInfo(target).absoluteFilePath();
    QString rest;
    // Example: source /m, target /m/new/sub, only /m existing. The probe climbs to /m and rest
    // becomes "new/sub", so the result is /m/new/sub, which lies inside /m. At the root,
    // absolutePath gives the path itself and the loop stops.
    while (!probe.isEmpty() && !QFileInfo::exists(probe)) {
        const QFileInfo info(probe);
        rest = rest.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + rest;
        const QString up = info.absolutePath();
        if (up == probe) {
            break;
        }
        probe = up;
    }
    QString to = QFileInfo(probe).canonicalFilePath();
    if (to.isEmpty()) {
        return false;
    }
    if (!rest.isEmpty()) {
        to = QDir::cleanPath(to + QLatin1Char('/') + rest);
    }
    // The added slash keeps /m2 from counting as inside /m. A root source such as "/" already ends
    // in one.
    return to == from || to.startsWith(from.endsWith(QLatin1Char('/')) ? from : from + QLatin1Char('/'));
}

bool MaterialFiles::CopyDirectory(const QString& source, const QString& target, bool overwrite)
{
    if (TargetInsideSource(source, target)) {
        return false;
    }
    QDir targetDir(target);
    // mkdir makes only the last level, so the target's parent must already exist.
    if (!targetDir.exists() && !QDir().mkdir(targetDir.absolutePath())) {
        return false;
    }
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        const QString to = targetDir.absoluteFilePath(entry.fileName());
        if (entry.isDir()) {
            if (entry.isSymLink()) {
                continue;
            }
            // A failure deep in the tree returns false at once; entries already copied stay where
            // they are.
            if (!CopyDirectory(entry.filePath(), to, overwrite)) {
                return false;
            }
            continue;
        }
        // A file that cannot be removed makes the copy below fail, since QFile::copy does not
        // replace files.
        if (overwrite && QFileInfo::exists(to)) {
            QFile::remove(to);
        }
        if (!QFile::copy(entry.filePath(), to)) {
            return false;
        }
    }
    return true;
}
