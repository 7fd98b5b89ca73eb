#pragma once

#include "api/api_service.h"
#include "gui/settings/sys_config_values.h"

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

// What every settings page shares: reading and writing its record, the combo boxes that carry codes as
// item data, the "Default" button and the messages the pages post.
namespace SysConfigPage {

// A default-constructed record filled by the service (a failed read leaves the constructor values).
template <class Record>
Record Read(int id)
{
    Record record;
    CServiceManager::GetInstance()->GetSysConfig(id, &record);
    return record;
}

// Writes `built` when it differs from `stored`; a successful write makes it the stored record.
// 0 saved or unchanged, else the service's result.
template <class Record>
int Write(int id, Record& stored, Record built)
{
    if (built == stored) {
        return 0;
    }
    const int rc = CServiceManager::GetInstance()->SetSysConfig(id, &built);
    if (rc == 0) {
        stored = built;
    }
    return rc;
}

// Names the box for the style sheet and gives it a plain list as its pop-up.
void RestyleCombo(QComboBox* box);
// Makes the item carrying `code` current; none when no item does.
void SelectCode(QComboBox* box, int code);
// The code of the current item, nothing when there is none.
ShownCode CurrentCode(const QComboBox* box);

// The defaults button of a page: asks "Restore values to the defaults?" (texts translated in the
// page's context), resets configuration `id` in the service and, when that succeeds, runs `reload`;
// posts the outcome. true when the reset succeeded.
bool RestoreDefaults(const char* context, int id, const std::function<void()>& reload);
// Posts "System configurations saved successfully." or "Failed to save system configurations.".
void PostSaveResult(const char* context, bool saved);
// The folder choice of the snapshot and recording pages on one field: the chooser starts at the field's
// text; a refused folder (too long, or with "%") is reported and leaves the field alone.
void ChooseFolderInto(QWidget* page, QLineEdit* field, const QString& caption, const char* context);
// Posts a message of this kind (0 warning, 1 information).
void Post(int kind, const QString& text);

}  // namespace SysConfigPage

// The platform's choosers and the sound player behind one seam each, so tests answer them.
namespace SysConfigSeams {

using FolderChooser = std::function<QString(QWidget* parent, const QString& caption, const QString& start)>;
using FileChooser =
    std::function<QString(QWidget* parent, const QString& caption, const QString& start, const QString& filter)>;
using FilesChooser =
    std::function<QStringList(QWidget* parent, const QString& caption, const QString& start, const QString& filter)>;
using SoundPlayer = std::function<void(const QString& path)>;

// An empty function brings the platform's own back.
void SetFolderChooser(FolderChooser chooser);
void SetOpenFileChooser(FileChooser chooser);
void SetOpenFilesChooser(FilesChooser chooser);
void SetSaveFileChooser(FileChooser chooser);
void SetSoundPlayer(SoundPlayer player);

QString ChooseFolder(QWidget* parent, const QString& caption, const QString& start);
QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
QStringList ChooseOpenFiles(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter);
void PlaySound(const QString& path);

}  // namespace SysConfigSeams
