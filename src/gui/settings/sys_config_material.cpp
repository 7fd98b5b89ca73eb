#include "gui/settings/sys_config_material.h"

#include "api/api_service.h"
#include "gui/common/message_box.h"
#include "gui/settings/sys_config_files.h"
#include "gui/settings/sys_config_page.h"
#include "gui/settings/vy_sort_filter.h"
#include "ui_sys_config_material.h"

#include <QDesktopServices>
#include <QDir>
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
constexpr int kAnswerYes = 1;
constexpr int kColumnSize = 1;
constexpr int kColumnType = 2;
constexpr int kColumnDate = 3;

QString ReadFolder()
{
    std::string path;
    CServiceManager::GetInstance()->GetSysConfig(kConfigId, &path);
    return QString::fromStdString(path);
}
}  // namespace

SysConfigMaterial::SysConfigMaterial(QWidget* parent)
    : QWidget(parent), m_ui(new Ui::SysConfigMaterial), m_pModel(new VySortFilter())
{
    m_ui->setupUi(this);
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
    if (!folder.isEmpty() && !info.exists()) {
        QDir().mkpath(info.absoluteFilePath());
    }
    const bool listed = !folder.isEmpty() && QFileInfo(folder).isDir();
    m_strShownFolder = listed ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : QString();
    if (listed) {
        if (tree->model() != m_pModel.get()) {
            tree->setModel(m_pModel.get());
            SetUpColumns();
        }
        m_pModel->setRootPath(m_strShownFolder);
        tree->setRootIndex(m_pModel->index(m_strShownFolder));
    } else {
        if (m_pNoFolder == nullptr) {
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
        button->setEnabled(listed);
    }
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

QString SysConfigMaterial::PathInsideFolder(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != m_pModel.get() || m_strShownFolder.isEmpty()) {
        return QString();
    }
    const QString path = QDir::cleanPath(m_pModel->fileInfo(index).absoluteFilePath());
    return path.startsWith(m_strShownFolder + QLatin1Char('/')) ? path : QString();
}

int SysConfigMaterial::Save()
{
    const QString shown = m_ui->strSavePath->text();
    if (shown == m_strSavePath) {
        return 0;
    }
    std::string path = shown.toUtf8().toStdString();
    const int rc = CServiceManager::GetInstance()->SetSysConfig(kConfigId, &path);
    if (rc == 0) {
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
    ShowFolder(chosen);
    if (!chosen.endsWith(QLatin1Char('/'))) {
        chosen.append(QLatin1Char('/'));
    }
    m_ui->strSavePath->setText(chosen);
}

void SysConfigMaterial::deleteFiles()
{
    const QModelIndexList selected = m_ui->treeView->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        SysConfigPage::Post(kKindWarning, tr("Please select files to delete."));
        return;
    }
    if (MyMessagBox::ShowMessage(kQuestion, tr("Do you want to delete the files?")) != kAnswerYes) {
        return;
    }
    // Each entry once, by path: removing one shifts the model's indexes of the others.
    QStringList folders;
    QStringList files;
    for (const QModelIndex& index : selected) {
        // Nothing outside the folder shown is ever removed.
        if (PathInsideFolder(index).isEmpty()) {
            continue;
        }
        const QFileInfo info = m_pModel->fileInfo(index);
        QStringList& list = info.isDir() && !info.isSymLink() ? folders : files;
        if (!list.contains(info.absoluteFilePath())) {
            list.append(info.absoluteFilePath());
        }
    }
    for (const QString& file : files) {
        m_pModel->remove(m_pModel->index(file));
    }
    for (const QString& folder : folders) {
        m_pModel->rmdir(m_pModel->index(folder));
    }
}

void SysConfigMaterial::importFiles()
{
    const QString folder = m_ui->strSavePath->text();
    const QStringList chosen = SysConfigSeams::ChooseOpenFiles(this, tr("Import Files"), QString(), QString());
    for (const QString& path : chosen) {
        const QFileInfo info(path);
        const QString target = QStringLiteral("%1/%2").arg(folder, info.fileName());
        if (info.isDir()) {
            copyDirectory(path, target, true);
        } else {
            copyFile(path, target);
        }
    }
}

void SysConfigMaterial::exportFiles()
{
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
        QStringList& list = info.isDir() ? folders : files;
        if (!list.contains(info.absoluteFilePath())) {
            list.append(info.absoluteFilePath());
        }
    }
    if (files.isEmpty() && folders.isEmpty()) {
        return;
    }
    const QString target = SysConfigSeams::ChooseFolder(this, tr("Select Folder"), QString());
    if (target.isEmpty()) {
        return;
    }
    for (const QString& file : files) {
        copyFile(file, QStringLiteral("%1/%2").arg(target, QFileInfo(file).fileName()));
    }
    for (const QString& folder : folders) {
        copyDirectory(folder, QStringLiteral("%1/%2").arg(target, QFileInfo(folder).fileName()), true);
    }
}

void SysConfigMaterial::setDefaultData()
{
    if (MyMessagBox::ShowMessage(kQuestion, tr("Restore values to the defaults?")) != kAnswerYes) {
        return;
    }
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
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool SysConfigMaterial::copyDirectory(const QString& source, const QString& target, bool overwrite)
{
    return MaterialFiles::CopyDirectory(source, target, overwrite);
}

bool SysConfigMaterial::copyFile(const QString& source, const QString& target)
{
    return MaterialFiles::CopyFile(source, target);
}
