#pragma once

#include <QModelIndex>
#include <QString>
#include <QWidget>

#include <memory>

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
    void ShowFolder(const QString& folder);
    bool copyDirectory(const QString& source, const QString& target, bool overwrite);
    bool copyFile(const QString& source, const QString& target);

    Ui::SysConfigMaterial* m_ui;
    std::unique_ptr<VySortFilter> m_pModel;
    QString m_strSavePath;  // as last read from or written to the service
};
