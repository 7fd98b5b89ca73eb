#pragma once

#include "gui/common/dialog_ex.h"

#include <QMap>
#include <QString>

class QTreeWidgetItem;
class SysConfigAlarm;
class SysConfigAudio;
class SysConfigLog;
class SysConfigMail;
class SysConfigMaterial;
class SysConfigPic;
class SysConfigRec;
class SysConfigService;
class SysConfigStart;
class SysConfigVideo;
class sysConfig_Maintenance;

namespace Ui {
class SysConfigDlg;
}

// The system configuration dialog: a page tree on the left chooses a page of the stack on the right.
// Every page reads its record when the dialog is built; OK and Apply save the pages in one fixed order,
// stopping at the first failure; a page's "Default" and the file and archive actions act at once.
class SysConfigDlg : public DialogEx
{
    Q_OBJECT

public:
    // Stack indexes, which are also the page numbers callers open the dialog on.
    enum Page {
        kPageVideo = 0,
        kPageAudio,
        kPagePicture,
        kPageRecording,
        kPageStartup,
        kPageLog,
        kPageMaintenance,
        kPageAlarm,
        kPageService,
        kPageMail,
        kPageMaterial,
        kPageCount
    };

    static constexpr int kMailPage = kPageMail;

    // page: the page to show first, 0 to 10; any other value shows the video page.
    SysConfigDlg(int page, QWidget* parent = nullptr);
    ~SysConfigDlg() override;

    // The stack index shown now.
    int GetPage() const;
    // The stack index a tree item's text shows, -1 for none.
    int PageOfItem(const QString& text) const;
    SysConfigMail* GetMailPage() const { return m_pMail; }

private Q_SLOTS:
    void showSelectedView(QTreeWidgetItem* item, int column);
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void on_btnApply_clicked();

private:
    // 0 every page saved or unchanged, 1 a page failed (the pages after it are not saved).
    int SaveAll();
    bool CheckAll() const;
    // Saves and reports; true when every page saved.
    bool SaveAndReport();
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, int key);

    Ui::SysConfigDlg* m_ui;
    QMap<int, QString> m_oItemTexts;
    SysConfigVideo* m_pVideo = nullptr;
    SysConfigAudio* m_pAudio = nullptr;
    SysConfigPic* m_pPic = nullptr;
    SysConfigRec* m_pRec = nullptr;
    SysConfigStart* m_pStart = nullptr;
    SysConfigLog* m_pLog = nullptr;
    SysConfigAlarm* m_pAlarm = nullptr;
    SysConfigService* m_pService = nullptr;
    SysConfigMail* m_pMail = nullptr;
    SysConfigMaterial* m_pMaterial = nullptr;
    sysConfig_Maintenance* m_pMaintenance = nullptr;
};
