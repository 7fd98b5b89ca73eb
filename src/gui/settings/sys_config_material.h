#pragma once

#include <QModelIndex>
#include <QString>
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
    void SetUpColumns();
    // The entry's absolute path when it lies inside the folder shown, else empty.
    QString PathInsideFolder(const QModelIndex& index) const;
    bool copyDirectory(const QString& source, const QString& target, bool overwrite);
    bool copyFile(const QString& source, const QString& target);

    Ui::SysConfigMaterial* m_ui;
    std::unique_ptr<VySortFilter> m_pModel;
    // Stands in for the file model while the folder does not exist; made on first need.
    QStandardItemModel* m_pNoFolder = nullptr;
    QString m_strShownFolder;  // absolute and clean; empty while nothing is listed
    QString m_strSavePath;     // as last read from or written to the service
};
