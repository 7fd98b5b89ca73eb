/*
 * Shared helpers of the settings pages, plus the seams. Each seam keeps one std::function in a
 * function-local static slot. The public Choose and PlaySound calls use that slot when it holds a
 * function, and otherwise call the Qt platform function. Setting an empty function therefore
 * brings the platform behaviour back. The question box, the save and reset outcomes and the folder
 * refusals all reach the operator through the shared pop-up queue in Post.
 */
#include "gui/settings/sys_config_page.h"

#include "gui/common/message_box.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QSound>

#include <utility>

namespace {

// kQuestion is passed as the message box's first argument, and kAnswerYes is the only return value
// that lets a reset go ahead. kKindInfo is the information kind of Post.
constexpr int kQuestion = 1;
constexpr int kAnswerYes = 1;
constexpr int kKindInfo = 1;

// A function-local static is built on first use, so a seam can be set from any translation unit
// without depending on static initialisation order. It then lives until the program ends.
SysConfigSeams::FolderChooser& FolderSlot()
{
    static SysConfigSeams::FolderChooser chooser;
    return chooser;
}

SysConfigSeams::FileChooser& OpenFileSlot()
{
    static SysConfigSeams::FileChooser chooser;
    return chooser;
}

SysConfigSeams::FilesChooser& OpenFilesSlot()
{
    static SysConfigSeams::FilesChooser chooser;
    return chooser;
}

SysConfigSeams::FileChooser& SaveFileSlot()
{
    static SysConfigSeams::FileChooser chooser;
    return chooser;
}

SysConfigSeams::SoundPlayer& PlayerSlot()
{
    static SysConfigSeams::SoundPlayer player;
    return player;
}

}  // namespace

void SysConfigPage::RestyleCombo(QComboBox* box)
{
    box->setObjectName(QStringLiteral("combPublic"));
    // The list view is parented to the box, so it is destroyed with the box.
    box->setView(new QListView(box));
}

void SysConfigPage::SelectCode(QComboBox* box, int code)
{
    // findData returns -1 when no item carries the code, and setCurrentIndex(-1) leaves the box
    // with no current item. CurrentCode then yields nothing, and the page's Build keeps the stored
    // value.
    box->setCurrentIndex(box->findData(code, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

ShownCode SysConfigPage::CurrentCode(const QComboBox* box)
{
    // There is no current item when the box is empty or when SelectCode found no match.
    if (box->currentIndex() < 0) {
        return std::nullopt;
    }
    return box->currentData(Qt::UserRole).toInt();
}

bool SysConfigPage::RestoreDefaults(const char* context, int id, const std::function<void()>& reload)
{
    // Any answer other than yes returns false and posts nothing.
    if (MyMessagBox::ShowMessage(kQuestion, QCoreApplication::translate(context, "Restore values to the defaults?")) !=
        kAnswerYes) {
        return false;
    }
    // Only a service result of 0 counts as success. reload runs only then, so after a failed reset
    // the page keeps showing what it showed before.
    const bool reset = CServiceManager::GetInstance()->ResetSysConfig(id) == 0;
    if (reset && reload) {
        reload();
    }
    // The outcome is posted with the save texts whether or not the reset succeeded.
    PostSaveResult(context, reset);
    return reset;
}

void SysConfigPage::PostSaveResult(const char* context, bool saved)
{
    Post(kKindInfo, saved ? QCoreApplication::translate(context, "System configurations saved successfully.")
                          : QCoreApplication::translate(context, "Failed to save system configurations."));
}

void SysConfigPage::ChooseFolderInto(QWidget* page, QLineEdit* field, const QString& caption, const char* context)
{
    // The chooser opens at the field's current text. A cancelled platform dialog returns an empty
    // string, which Apply replaces with that current text.
    const QString returned = SysConfigSeams::ChooseFolder(page, caption, field->text());
    QString shown;
    // shown is filled only on Accepted, so a refused folder never reaches the field.
    switch (FolderChoice::Apply(returned, field->text(), shown)) {
        case FolderChoice::Accepted:
            field->setText(shown);
            break;
        case FolderChoice::TooLong:
            Post(kKindInfo, QCoreApplication::translate(context, "The path is too long. Please select a valid one."));
            break;
        case FolderChoice::HasPercent:
            Post(kKindInfo, QCoreApplication::translate(context, "The path cannot contain a percent sign(%)."));
            break;
    }
}

void SysConfigPage::Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

void SysConfigSeams::SetFolderChooser(FolderChooser chooser)
{
    // An empty function makes the slot test false, and the platform chooser is used again.
    FolderSlot() = std::move(chooser);
}

void SysConfigSeams::SetOpenFileChooser(FileChooser chooser)
{
    OpenFileSlot() = std::move(chooser);
}

void SysConfigSeams::SetOpenFilesChooser(FilesChooser chooser)
{
    OpenFilesSlot() = std::move(chooser);
}

void SysConfigSeams::SetSaveFileChooser(FileChooser chooser)
{
    SaveFileSlot() = std::move(chooser);
}

void SysConfigSeams::SetSoundPlayer(SoundPlayer player)
{
    PlayerSlot() = std::move(player);
}

QString SysConfigSeams::ChooseFolder(QWidget* parent, const QString& caption, const QString& start)
{
    // The std::function's bool test is true only while a chooser is set.
    if (FolderSlot()) {
        return FolderSlot()(parent, caption, start);
    }
    return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
}

QString SysConfigSeams::ChooseOpenFile(QWidget* parent, const QString& caption, const QString& start,
                                       const QString& filter)
{
    if (OpenFileSlot()) {
        return OpenFileSlot()(parent, caption, start, filter);
    }
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

QStringList SysConfigSeams::ChooseOpenFiles(QWidget* parent, const QString& caption, const QString& start,
                                            const QString& filter)
{
    if (OpenFilesSlot()) {
        return OpenFilesSlot()(parent, caption, start, filter);
    }
    return QFileDialog::getOpenFileNames(parent, caption, start, filter);
}

QString SysConfigSeams::ChooseSaveFile(QWidget* parent, const QString& caption, const QString& proposed,
                                       const QString& filter)
{
    if (SaveFileSlot()) {
        return SaveFileSlot()(parent, caption, proposed, filter);
    }
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
}

void SysConfigSeams::PlaySound(const QString& path)
{
    if (PlayerSlot()) {
        PlayerSlot()(path);
        return;
    }
    // QSound::play returns at once and plays the file in the background.
    QSound::play(path);
}
