/*
 * Picks the program folder: a non-empty VYM_APP_DIR, made absolute and cleaned; otherwise the
 * executable's folder once an application object exists; otherwise the working directory.
 */
#include "common/common_appdir.h"

#include <QCoreApplication>
#include <QDir>

QString CAppDir::Path()
{
    const QString overridden = qEnvironmentVariable("VYM_APP_DIR");
    if (!overridden.isEmpty()) {
        return QDir::cleanPath(QDir(overridden).absolutePath());
    }
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath();
    }
    return QDir::currentPath();
}
