/*
 * File management page for configuration 300, the folder files are saved in. m_strSavePath holds
 * the stored folder, the edit box holds the pending one, and m_strShownFolder is the folder the
 * tree lists through a VySortFilter file model. ShowFolder makes a missing folder and swaps the
 * tree between the file model and a header-only empty model. Each file action first calls
 * ReadyFolder, then copies or removes through MaterialFiles, counting failures in an Undone that
 * Report turns into one notice. Save writes only a changed path; Default resets at once.
 */
#include "gui/settings/sys_config_material.h"

#include "api/api_service.h"
#include "gui/common/message_box.h"
#include "gui/settings/sys_config_files.h"
#include "gui/settings/sys_config_page.h"
#include "gui/settings/vy_sort_filter.h"
#include "ui_sys_config_material.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QSet>
#include <QStandardItemModel>
#include <QUrl>

#include <string>

namespace {
constexpr int kConfigId = 300;
constexpr int kKindWarning = 0;
constexpr int kQuestion = 1;
constexpr int kNotice = 2;
constexpr int kAnswerYes = 1;
constexpr int kColumnSize = 1;
constexpr int kColumnType = 2;
constexpr int kColumnDate = 3;

QString ReadFolder()
{
    std::string path;
    CServiceManager::GetInstance()->GetSysConfig(kConfigId, &path);
    // The read's result is not looked at. An empty path makes ShowFolder show the header-only
    // model and disable the file buttons.
    return QString::fromStdString(path);
}
}  // namespace

SysConfigMaterial::SysConfigMaterial(QWidget* parent)
    : QWidget(parent), m_ui(new Ui::SysConfigMaterial), m_pModel(new VySortFilter())
{
    m_ui->setupUi(this);
    // Read before ShowFolder, so the edit box and the tree both start from the stored folder.
    m_strSavePath = ReadFolder();

    FileTree* tree = m_ui->treeView;
    tree->setAnimated(false);
    tree->setSortingEnabled(true);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_ui->strSavePath->setText(m_strSavePath);
    ShowFolder(m_strSavePath);

    for (QWidget* button : {m_ui->btnFilePath, m_ui->btnImport, m_ui->btnExport, m_ui->btnDelete, m_ui->btnDefault}) {
        button->setObjectName(QStringLiteral("btnPublic"));
    }
    m_ui->strSavePath->setObjectName(QStringLiteral("editPublic"));
    connect(m_ui->btnDelete, &QPushButton::clicked, this, &SysConfigMaterial::deleteFiles);
    connect(m_ui->btnImport, &QPushButton::clicked, this, &SysConfigMaterial::importFiles);
    connect(m_ui->btnExport, &QPushButton::clicked, this, &SysConfigMaterial::exportFiles);
    connect(m_ui->btnFilePath, &QPushButton::clicked, this, &SysConfigMaterial::savePathChanged);
    connect(m_ui->btnDefault, &QPushButton::clicked, this, &SysConfigMaterial::setDefaultData);
    connect(tree, &FileTree::mouse_double_click, this, &SysConfigMaterial::openFiles);
}

SysConfigMaterial::~SysConfigMaterial()
{
    // The view lets go of the model before the model goes.
    m_ui->treeView->setModel(nullptr);
    delete m_ui;
}

void SysConfigMaterial::ShowFolder(const QString& folder)
{
    FileTree* tree = m_ui->treeView;
    const QFileInfo info(folder);
    bool made = false;
    if (!folder.isEmpty() && !info.exists()) {
        // mkpath makes every missing level; made records that this call created the folder.
        made = QDir().mkpath(info.absoluteFilePath());
    }
    // Checked again after mkpath, so a path that is a file, or that could not be made, lists
    // nothing.
    const bool listed = !folder.isEmpty() && QFileInfo(folder).isDir();
    // Cleaned and absolute, so it compares equal with the model's cleaned root path below.
    m_strShownFolder = listed ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : QString();
    if (listed) {
        // The columns are set up only when a model is swapped in, so widths the user changed
        // otherwise stay as they are.
        if (tree->model() != m_pModel.get()) {
            tree->setModel(m_pModel.get());
            SetUpColumns();
        }
        if (made && QDir::cleanPath(m_pModel->rootPath()) == m_strShownFolder) {
            // Made again under the path listed: the model reads a folder afresh, and watches it again,
            // only when it becomes the root anew.
            m_pModel->setRootPath(QFileInfo(m_strShownFolder).absolutePath());
        }
        m_pModel->setRootPath(m_strShownFolder);
        tree->setRootIndex(m_pModel->index(m_strShownFolder));
    } else {
        if (m_pNoFolder == nullptr) {
            // Built once, with the file model's column count, header texts and alignment, so the
            // empty view has the same header as the full one.
            m_pNoFolder = new QStandardItemModel(0, m_pModel->columnCount(), this);
            for (int column = 0; column < m_pModel->columnCount(); ++column) {
                for (const int role : {int(Qt::DisplayRole), int(Qt::TextAlignmentRole)}) {
                    m_pNoFolder->setHeaderData(column, Qt::Horizontal,
                                               m_pModel->headerData(column, Qt::Horizontal, role), role);
                }
            }
        }
        if (tree->model() != m_pNoFolder) {
            tree->setModel(m_pNoFolder);
            SetUpColumns();
        }
    }
    for (QWidget* button : {m_ui->btnImport, m_ui->btnExport, m_ui->btnDelete}) {
        // With no folder listed, import, export and delete are off; Browse and Default stay
        // usable.
        button->setEnabled(listed);
    }
}

bool SysConfigMaterial::ReadyFolder()
{
    // Checked again because the folder may have gone since it was shown.
    if (!m_strShownFolder.isEmpty() && QFileInfo(m_strShownFolder).isDir()) {
        return true;
    }
    // Tries the shown folder again, or the edit box's path when none was shown, making it where
    // possible.
    ShowFolder(m_strShownFolder.isEmpty() ? m_ui->strSavePath->text() : m_strShownFolder);
    if (m_strShownFolder.isEmpty()) {
        MyMessagBox::ShowMessage(kNotice,
                                 tr("The file save folder cannot be created. Choose another one with \"Browse...\"."));
        return false;
    }
    // What was selected went with the folder.
    m_ui->treeView->clearSelection();
    return true;
}

void SysConfigMaterial::SetUpColumns()
{
    FileTree* tree = m_ui->treeView;
    tree->setColumnHidden(kColumnDate, true);
    tree->setColumnHidden(kColumnType, true);
    tree->setColumnWidth(0, 300);
    tree->setColumnWidth(kColumnSize, 120);
    tree->header()->setStretchLastSection(true);
}

bool SysConfigMaterial::PathInsideFolder(const QString& path) const
{
    // By canonical paths: the entry's own, which may be a link, is not followed.
    return !m_strShownFolder.isEmpty() &&
           MaterialFiles::TargetInsideSource(m_strShownFolder, QFileInfo(path).absolutePath());
}

int SysConfigMaterial::Save()
{
    const QString shown = m_ui->strSavePath->text();
    // Compared as text. Example: a stored "D:/x" and a box holding "D:/x/" count as a change.
    if (shown == m_strSavePath) {
        return 0;
    }
    std::string path = shown.toUtf8().toStdString();
    const int rc = CServiceManager::GetInstance()->SetSysConfig(kConfigId, &path);
    if (rc == 0) {
        // The stored copy moves only on success, so a failed write is tried again on the next
        // save.
        m_strSavePath = shown;
    }
    return rc;
}

void SysConfigMaterial::savePathChanged()
{
    QString chosen = SysConfigSeams::ChooseFolder(this, tr("File Save Path"), m_ui->strSavePath->text());
    if (chosen.isEmpty()) {
        return;
    }
    // The tree follows the chosen folder at once, though the path is stored only by Save.
    ShowFolder(chosen);
    if (!chosen.endsWith(QLatin1Char('/'))) {
        chosen.append(QLatin1Char('/'));
    }
    m_ui->strSavePath->setText(chosen);
}

void SysConfigMaterial::deleteFiles()
{
    if (!ReadyFolder()) {
        return;
    }
    // One index per selected cell, so a row appears once for each of its visible columns.
    const QModelIndexList selected = m_ui->treeView->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        SysConfigPage::Post(kKindWarning, tr("Please select files to delete."));
        return;
    }
    if (MyMessagBox::ShowMessage(kQuestion, tr("Do you want to delete the files?")) != kAnswerYes) {
        return;
    }
    // Each entry once, by path: a row is selected in each of its columns. Removed by path too, and the
    // list follows the folder: removing one entry shifts the model's indexes of the others.
    QStringList paths;
    for (const QModelIndex& index : selected) {
        // Indexes of the header-only model are skipped, as are paths already collected from the
        // row's other columns.
        if (index.isValid() && index.model() == m_pModel.get() && !paths.contains(m_pModel->filePath(index))) {
            paths.append(m_pModel->filePath(index));
        }
    }
    // All judged before anything goes: a link removed first would hide where the entries behind it lie.
    Undone undone;
    QStringList files;
    QStringList folders;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // An entry whose parent is outside the shown folder by canonical path is only counted and
        // given a reason; nothing is removed for it.
        if (!PathInsideFolder(path)) {
            ++undone.count;
            undone.reasons.append(tr("Nothing behind a link is deleted."));
        } else {
            // A link is a file here: it goes as a link, never followed. Folders go after the files, which
            // may empty them.
            (info.isDir() && !info.isSymLink() ? folders : files).append(path);
        }
    }
    for (const QString& file : files) {
        if (!QFile::remove(file)) {
            ++undone.count;
        }
    }
    for (const QString& folder : folders) {
        // rmdir removes only empty folders. A folder that fails while empty adds to the count but
        // gives no reason.
        if (!QDir().rmdir(folder)) {
            ++undone.count;
            if (!QDir(folder).isEmpty()) {
                undone.reasons.append(tr("Only empty folders are deleted."));
            }
        }
    }
    // Example: 5 entries with 2 failures show "Not deleted: 2 of 5 entries." followed by each
    // distinct reason.
    Report(undone, tr("Not deleted: %1 of %2 entries."), paths.size());
}

void SysConfigMaterial::importFiles()
{
    if (!ReadyFolder()) {
        return;
    }
    const QString folder = m_ui->strSavePath->text();
    // A cancelled chooser gives an empty list, so nothing is copied and Report shows nothing.
    const QStringList chosen = SysConfigSeams::ChooseOpenFiles(this, tr("Import Files"), QString(), QString());
    Undone undone;
    for (const QString& path : chosen) {
        // Each file keeps its name under the edit box's folder; a file of that name already there
        // is not replaced.
        CopyEntry(path, QStringLiteral("%1/%2").arg(folder, QFileInfo(path).fileName()), undone);
    }
    Report(undone, tr("Not copied: %1 of %2 entries."), chosen.size());
}

void SysConfigMaterial::exportFiles()
{
    if (!ReadyFolder()) {
        return;
    }
    const QModelIndexList selected = m_ui->treeView->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        SysConfigPage::Post(kKindWarning, tr("Please select files to export."));
        return;
    }
    QStringList files;
    QStringList folders;
    for (const QModelIndex& index : selected) {
        if (!index.isValid()) {
            continue;
        }
        const QFileInfo info = m_pModel->fileInfo(index);
        // fileInfo follows links here, so a link to a folder is copied as a folder, with the
        // content it points to.
        QStringList& list = info.isDir() ? folders : files;
        if (!list.contains(info.absoluteFilePath())) {
            list.append(info.absoluteFilePath());
        }
    }
    // Reached when only invalid indexes were selected.
    if (files.isEmpty() && folders.isEmpty()) {
        return;
    }
    const QString target = SysConfigSeams::ChooseFolder(this, tr("Select Folder"), QString());
    if (target.isEmpty()) {
        return;
    }
    Undone undone;
    // Files go first, then folders, each under its own name in the chosen folder.
    for (const QString& entry : files + folders) {
        CopyEntry(entry, QStringLiteral("%1/%2").arg(target, QFileInfo(entry).fileName()), undone);
    }
    Report(undone, tr("Not copied: %1 of %2 entries."), files.size() + folders.size());
}

void SysConfigMaterial::setDefaultData()
{
    if (MyMessagBox::ShowMessage(kQuestion, tr("Restore values to the defaults?")) != kAnswerYes) {
        return;
    }
    // The reset acts at the service at once. The folder is read back whatever the outcome, but
    // shown only on success.
    const int rc = CServiceManager::GetInstance()->ResetSysConfig(kConfigId);
    const QString folder = ReadFolder();
    if (rc == 0) {
        m_ui->strSavePath->setText(folder);
        ShowFolder(folder);
    }
    SysConfigPage::PostSaveResult("SysConfigMaterial", rc == 0);
}

void SysConfigMaterial::openFiles(QModelIndex index)
{
    const QFileInfo info = m_pModel->fileInfo(index);
    if (info.isDir()) {
        // Only files are handed to the desktop's default application; folders are left alone.
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void SysConfigMaterial::CopyEntry(const QString& source, const QString& target, Undone& undone)
{
    const bool folder = QFileInfo(source).isDir();
    // Folders are copied with overwrite on; single files never replace an existing one.
    if (folder ? copyDirectory(source, target, true) : copyFile(source, target)) {
        return;
    }
    ++undone.count;
    // The reason is worked out from the paths after the failure: a folder into itself, or a target
    // file that already exists. Any other failure is only counted.
    if (folder && MaterialFiles::TargetInsideSource(source, target)) {
        undone.reasons.append(tr("A folder is not copied into itself."));
    } else if (!folder && QFileInfo::exists(target)) {
        undone.reasons.append(tr("Existing files are not replaced."));
    }
}

void SysConfigMaterial::Report(const Undone& undone, const QString& summary, int total)
{
    // Nothing is shown when every entry succeeded.
    if (undone.count == 0) {
        return;
    }
    QStringList text = undone.reasons;
    // Each reason is shown once, however many entries it applied to.
    text.removeDuplicates();
    // The summary fills in the failure count first, then the total.
    text.prepend(summary.arg(undone.count).arg(total));
    MyMessagBox::ShowMessage(kNotice, text.join(QLatin1Char(' ')));
}

bool SysConfigMaterial::copyDirectory(const QString& source, const QString& target, bool overwrite)
{
    return MaterialFiles::CopyDirectory(source, target, overwrite);
}

bool SysConfigMaterial::copyFile(const QString& source, const QString& target)
{
    return MaterialFiles::CopyFile(source, target);
}
