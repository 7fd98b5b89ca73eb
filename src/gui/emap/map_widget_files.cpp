/*
 * Builds file paths inside the program folder's map folder and writes pictures there.
 * MapFolderFile goes through MapFolder, so asking for any file path also creates the folder.
 * SaveImage writes into a temporary file and replaces the target only on commit.
 */
#include "gui/emap/map_widget_files.h"

#include "util/api_util.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace MapWidgetFiles {

QString MapFolder()
{
    const QString folder = QString::fromStdString(CCommonUtil::JoinSafePath(CCommonUtil::GetModulePath(), "map"));
    // An empty join result skips mkpath, and MapFolderFile then returns empty as well.
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
    }
    return folder;
}

QString MapFolderFile(const QString& name)
{
    const QString folder = MapFolder();
    if (folder.isEmpty()) {
        return QString();
    }
    return QString::fromStdString(CCommonUtil::JoinSafePath(folder.toStdString(), name.toStdString()));
}

bool SaveImage(const QImage& image, const QString& path)
{
    if (path.isEmpty() || image.isNull()) {
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The writer's format comes from the path's suffix, e.g. "BIG.jpg" gives "jpg"; a suffix Qt
    // cannot write makes write fail.
    QImageWriter writer(&file, QFileInfo(path).suffix().toLatin1());
    if (!writer.write(image)) {
        // Dropping the temporary file leaves any existing file at path untouched.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace MapWidgetFiles
