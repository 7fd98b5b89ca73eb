/*
 * Builds the system settings dialog, with a tree of translated item texts beside a stack of eleven
 * settings pages. A click on an item finds its page by comparing the item's text with the texts in
 * m_oItemTexts, in kItemPages order. OK and Apply first let the service page check its input. They
 * then save the pages in a fixed order, stop at the first failure and post one result message. OK
 * closes the dialog only after a successful save.
 */
#include "gui/settings/sys_config_dlg.h"

#include "gui/settings/sys_config_alarm.h"
#include "gui/settings/sys_config_audio.h"
#include "gui/settings/sys_config_log.h"
#include "gui/settings/sys_config_mail.h"
#include "gui/settings/sys_config_maintenance.h"
#include "gui/settings/sys_config_material.h"
#include "gui/settings/sys_config_page.h"
#include "gui/settings/sys_config_pic.h"
#include "gui/settings/sys_config_rec.h"
#include "gui/settings/sys_config_service.h"
#include "gui/settings/sys_config_start.h"
#include "gui/settings/sys_config_tree_delegate.h"
#include "gui/settings/sys_config_video.h"
#include "records/api_data_config.h"
#include "ui_sys_config_dlg.h"

#include <functional>

namespace {

constexpr int kCustomizedId = 900;

// Item-text keys.
enum ItemKey {
    kKeyAudioVideo = 0,
    kKeyVideo = 1,
    kKeyPicture = 3,
    kKeyRecording = 4,
    kKeySystem = 5,
    kKeyStartup = 6,
    kKeyLog = 7,
    kKeyMaintenance = 8,
    kKeyOperation = 9,
    kKeyAlarm = 10,
    kKeyService = 11,
    kKeyEmail = 12,
    kKeyFiles = 13
};

// Which page an item shows, in the order the texts are compared; a group shows its first child's.
const struct {
    int key;
    int page;
} kItemPages[] = {
    {kKeyVideo, SysConfigDlg::kPageVideo},
    {kKeyAudioVideo, SysConfigDlg::kPageVideo},
    {kKeyRecording, SysConfigDlg::kPageRecording},
    {kKeyPicture, SysConfigDlg::kPagePicture},
    {kKeyStartup, SysConfigDlg::kPageStartup},
    {kKeySystem, SysConfigDlg::kPageStartup},
    {kKeyLog, SysConfigDlg::kPageLog},
    {kKeyAlarm, SysConfigDlg::kPageAlarm},
    {kKeyOperation, SysConfigDlg::kPageAlarm},
    {kKeyService, SysConfigDlg::kPageService},
    {kKeyEmail, SysConfigDlg::kPageMail},
    {kKeyFiles, SysConfigDlg::kPageMaterial},
    {kKeyMaintenance, SysConfigDlg::kPageMaintenance},
};

}  // namespace

SysConfigDlg::SysConfigDlg(int page, QWidget* parent) : DialogEx(parent), m_ui(new Ui::SysConfigDlg)
{
    m_ui->setupUi(this);
    connect(m_ui->oTreeWidget, &QTreeWidget::itemClicked, this, &SysConfigDlg::showSelectedView);
    m_ui->btnApply->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnOK->setObjectName(QStringLiteral("btnPublic"));

    // Each key needs a text here, because AddItem and PageOfItem both look texts up by key, and a
    // missing key gives an empty text. If two translations came out equal, PageOfItem would return
    // the page of the earlier table entry.
    m_oItemTexts.insert(kKeyAudioVideo, tr("Audio & Video"));
    m_oItemTexts.insert(kKeyVideo, tr("Video"));
    m_oItemTexts.insert(kKeyPicture, tr("Picture"));
    m_oItemTexts.insert(kKeyRecording, tr("Recording"));
    m_oItemTexts.insert(kKeySystem, tr("System"));
    m_oItemTexts.insert(kKeyStartup, tr("Startup"));
    m_oItemTexts.insert(kKeyLog, tr("Log"));
    m_oItemTexts.insert(kKeyOperation, tr("Operation"));
    m_oItemTexts.insert(kKeyAlarm, tr("Alarm"));
    m_oItemTexts.insert(kKeyService, tr("Service"));
    m_oItemTexts.insert(kKeyEmail, tr("Email"));
    m_oItemTexts.insert(kKeyFiles, tr("File Management"));
    m_oItemTexts.insert(kKeyMaintenance, tr("Maintenance"));

    m_ui->oTreeWidget->setItemDelegate(new SysConfigTreeDelegate(m_ui->oTreeWidget));

    QTreeWidgetItem* media = AddItem(nullptr, kKeyAudioVideo);
    AddItem(media, kKeyVideo);
    AddItem(media, kKeyPicture);
    AddItem(media, kKeyRecording);
    QTreeWidgetItem* system = AddItem(nullptr, kKeySystem);
    AddItem(system, kKeyStartup);
    AddItem(system, kKeyLog);
    AddItem(system, kKeyMaintenance);
    QTreeWidgetItem* operation = AddItem(nullptr, kKeyOperation);
    AddItem(operation, kKeyAlarm);
    AddItem(operation, kKeyService);
    AddItem(operation, kKeyEmail);
    // The file management item is added only when the customization record's m_nCfg is nonzero.
    // Its page is built and saved either way.
    const CCustomizedInfo product = SysConfigPage::Read<CCustomizedInfo>(kCustomizedId);
    if (product.m_nCfg != 0) {
        AddItem(nullptr, kKeyFiles);
    }
    m_ui->oTreeWidget->expandAll();

    // Built in this order, so the service is read in this order.
    m_pVideo = new SysConfigVideo();
    m_pAudio = new SysConfigAudio();
    m_pPic = new SysConfigPic();
    m_pRec = new SysConfigRec();
    m_pStart = new SysConfigStart();
    m_pLog = new SysConfigLog();
    m_pAlarm = new SysConfigAlarm();
    m_pService = new SysConfigService();
    m_pMail = new SysConfigMail();
    m_pMaterial = new SysConfigMaterial();
    m_pMaintenance = new sysConfig_Maintenance();

    QStackedWidget* stack = m_ui->oStackedWidget;
    // Each page lands at its kPage index only if all lower indices are filled when it is inserted,
    // since an index past the count appends.
    stack->insertWidget(kPageVideo, m_pVideo);
    stack->insertWidget(kPageAudio, m_pAudio);
    stack->insertWidget(kPagePicture, m_pPic);
    stack->insertWidget(kPageRecording, m_pRec);
    stack->insertWidget(kPageStartup, m_pStart);
    stack->insertWidget(kPageLog, m_pLog);
    stack->insertWidget(kPageMaintenance, m_pMaintenance);
    stack->insertWidget(kPageAlarm, m_pAlarm);
    stack->insertWidget(kPageService, m_pService);
    stack->insertWidget(kPageMail, m_pMail);
    stack->insertWidget(kPageMaterial, m_pMaterial);

    // An out-of-range page number, such as -1, falls back to the video page.
    stack->setCurrentIndex(page >= 0 && page < kPageCount ? page : kPageVideo);
    // Each page gets the room it asks for: at a page's minimum the style's minimum button width
    // (below what "Browse..." needs in some fonts) would decide instead of the text.
    stack->setMinimumSize(stack->sizeHint());
    // Application modal, so no other window of the application takes input while the dialog is
    // open.
    setWindowModality(Qt::ApplicationModal);
}

SysConfigDlg::~SysConfigDlg()
{
    delete m_ui;
}

QTreeWidgetItem* SysConfigDlg::AddItem(QTreeWidgetItem* parent, int key)
{
    // Items carry only their text; the page is found later from this text.
    auto* item = new QTreeWidgetItem(QStringList(m_oItemTexts.value(key)));
    if (parent != nullptr) {
        parent->addChild(item);
    } else {
        m_ui->oTreeWidget->addTopLevelItem(item);
    }
    return item;
}

int SysConfigDlg::GetPage() const
{
    // Uses the same numbering as the constructor's page argument.
    return m_ui->oStackedWidget->currentIndex();
}

int SysConfigDlg::PageOfItem(const QString& text) const
{
    // The first entry whose text matches wins. For example, a click on "System" shows the startup
    // page.
    for (const auto& entry : kItemPages) {
        if (text == m_oItemTexts.value(entry.key)) {
            return entry.page;
        }
    }
    // A text with no entry gives -1, which showSelectedView ignores.
    return -1;
}

void SysConfigDlg::showSelectedView(QTreeWidgetItem* item, int)
{
    if (item == nullptr) {
        return;
    }
    const int page = PageOfItem(item->text(0));
    if (page >= 0) {
        m_ui->oStackedWidget->setCurrentIndex(page);
    }
}

bool SysConfigDlg::CheckAll() const
{
    // Only the service page validates its input; the other pages are saved as they stand.
    return m_pService->CheckInput();
}

int SysConfigDlg::SaveAll()
{
    // Pages are saved in this order, and the first nonzero result stops the rest, so the pages
    // before it stay written. The maintenance page has no save here.
    const std::function<int()> saves[] = {
        [this] { return m_pVideo->Save(); }, [this] { return m_pAudio->Save(); },
        [this] { return m_pPic->Save(); },   [this] { return m_pRec->Save(); },
        [this] { return m_pStart->Save(); }, [this] { return m_pLog->Save(); },
        [this] { return m_pAlarm->Save(); }, [this] { return m_pService->Save(); },
        [this] { return m_pMail->Save(); },  [this] { return m_pMaterial->Save(); },
    };
    for (const auto& save : saves) {
        if (save() != 0) {
            // Any page error becomes 1, and the page's own code is not passed on.
            return 1;
        }
    }
    return 0;
}

bool SysConfigDlg::SaveAndReport()
{
    const bool saved = SaveAll() == 0;
    // One message reports the whole save, whether it succeeded or failed.
    SysConfigPage::PostSaveResult("SysConfigDlg", saved);
    return saved;
}

void SysConfigDlg::on_btnOK_clicked()
{
    if (!CheckAll()) {
        return;
    }
    // The dialog stays open when any page fails to save, so the operator can correct the input and
    // try again.
    if (SaveAndReport()) {
        accept();
    }
}

void SysConfigDlg::on_btnCancel_clicked()
{
    reject();
}

void SysConfigDlg::on_btnApply_clicked()
{
    if (CheckAll()) {
        // Apply keeps the dialog open whether or not the save succeeded.
        SaveAndReport();
    }
}
