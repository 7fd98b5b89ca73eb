#pragma once

#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QStandardItemModel;
class VySortFilter;

namespace Ui {
class SysConfigMaterial;
}

// Settings page of configuration 300, the file save folder, and a small file manager over that folder:
// import, export, delete and open its entries. File actions act at once; the folder is stored with the
// dialog's save or by "Default".
class SysConfigMaterial : public QWidget
{
    Q_OBJECT

public:
    explicit SysConfigMaterial(QWidget* parent = nullptr);
    ~SysConfigMaterial() override;

    int Save();

    VySortFilter* GetModel() const { return m_pModel.get(); }

private Q_SLOTS:
    void deleteFiles();
    void importFiles();
    void exportFiles();
    void savePathChanged();
    void setDefaultData();
    void openFiles(QModelIndex index);

private:
    // Makes the folder when it is missing, then lists it with the file tools on. A folder that cannot
    // be made shows an empty list with the tools off: an invalid root would list the whole file system.
    void ShowFolder(const QString& folder);
    // The folder may have gone since it was listed: it is made and listed again before a tool acts.
    // false, with the tools off and the operator told, when it cannot be made.
    bool ReadyFolder();
    void SetUpColumns();
    // Whether the entry's folder really lies inside the folder shown: the list expands links to folders
    // elsewhere, and what lies behind them is not this folder's to change.
    bool PathInsideFolder(const QString& path) const;

    // Entries an action left undone, with the reasons known.
    struct Undone {
        int count = 0;
        QStringList reasons;
    };
    // Copies one entry, a folder with overwrite on; a failure is counted in undone.
    void CopyEntry(const QString& source, const QString& target, Undone& undone);
    // Tells the operator, when anything was left undone, with summary's %1 the count and %2 the total.
    static void Report(const Undone& undone, const QString& summary, int total);
    bool copyDirectory(const QString& source, const QString& target, bool overwrite);
    bool copyFile(const QString& source, const QString& target);

    Ui::SysConfigMaterial* m_ui;
    std::unique_ptr<VySortFilter> m_pModel;
    // Stands in for the file model while the folder does not exist; made on first need.
    QStandardItemModel* m_pNoFolder = nullptr;
    QString m_strShownFolder;  // absolute and clean; empty while nothing is listed
    QString m_strSavePath;     // as last read from or written to the service
};
