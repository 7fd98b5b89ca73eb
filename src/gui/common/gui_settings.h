#pragma once

#include <QString>

#include <memory>

class QSettings;

// The program's own settings files in the program folder: the shared "config.ini", where every page
// keeps its group (some hold credentials), and one screen file per user. Both are QSettings INI files,
// created owner-only; QSettings replaces a file atomically when it writes it.
class GuiSettings
{
public:
    static constexpr int kOk = 0;
    static constexpr int kErrNoUser = 1;         // empty user name
    static constexpr int kErrNameTooLong = 2;    // the file name would not fit in one component
    static constexpr int kErrOutsideFolder = 3;  // the path sanitiser refused the name
    static constexpr int kErrOpen = 4;           // the file could not be created or opened
    static constexpr int kErrWrite = 5;          // QSettings could not write the file

    // "config.ini" of the program folder.
    static int OpenConfig(std::unique_ptr<QSettings>& settings);
    // The user's "<name>_screen.ini" of the program folder.
    static int OpenScreenFile(const QString& userName, std::unique_ptr<QSettings>& settings);
    // Writes what is pending and keeps the file owner-only; the object is released.
    static int Close(std::unique_ptr<QSettings>& settings);

    // Path of the user's screen file, inside the program folder.
    static int ScreenFilePath(const QString& userName, QString& path);
    // The user's group in "config.ini".
    static int UserGroup(const QString& userName, QString& group);

    // The one injective form of a user name in group and file names: '%', '/', '\', control characters
    // and every dot of a run of two or more are percent-encoded (UTF-8 bytes), and so is the name ".".
    // Every other character stays, so a usual name in any script is unchanged.
    static QString EncodeUserName(const QString& name);

private:
    static int Open(const QString& path, std::unique_ptr<QSettings>& settings);
};
