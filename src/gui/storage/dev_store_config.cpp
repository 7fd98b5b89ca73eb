/*
 * Dialog that configures one storage device. A tree chooses a page of the stacked widget, and each
 * page is loaded for the device whenever it is chosen. SetDevice must be called before exec: it
 * records the device id, asks the service once whether the login there is an administrator, and
 * shows the device info page. Tree clicks are matched by translated item text against kPageNames,
 * whose order must match both the stack and the Page enum.
 */
#include "gui/storage/dev_store_config.h"

#include "api/api_service.h"
#include "gui/storage/dev_store_config_tree_delegate.h"
#include "ui_dev_store_config.h"

namespace {
// The page names in the order of the stack.
const char* const kPageNames[] = {
    QT_TRANSLATE_NOOP("DevStoreConfig", "Device Info"), QT_TRANSLATE_NOOP("DevStoreConfig", "Time"),
    QT_TRANSLATE_NOOP("DevStoreConfig", "User"),        QT_TRANSLATE_NOOP("DevStoreConfig", "Port"),
    QT_TRANSLATE_NOOP("DevStoreConfig", "Disk"),        QT_TRANSLATE_NOOP("DevStoreConfig", "Channel")};
}  // namespace

DevStoreConfig::DevStoreConfig(QWidget* parent) : DialogEx(parent), m_ui(new Ui::DevStoreConfig)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->oStoTreeWidget->expandAll();
    // The delegate is parented to the tree, so it is deleted with it.
    m_ui->oStoTreeWidget->setItemDelegate(new DevStoreConfigTreeDelegate(m_ui->oStoTreeWidget));
    connect(m_ui->oStoTreeWidget, &QTreeWidget::itemClicked, this, &DevStoreConfig::showSelectedView);
    // The flag starts at 0, so any page loaded before SetDevice would be restricted.
    m_nAdmin = 0;
}

DevStoreConfig::~DevStoreConfig()
{
    // Disconnected first so no itemClicked reaches this dialog while its parts are torn down.
    m_ui->oStoTreeWidget->disconnect(this);
    delete m_ui;
}

QTreeWidget* DevStoreConfig::GetTree() const
{
    return m_ui->oStoTreeWidget;
}

QStackedWidget* DevStoreConfig::GetStack() const
{
    return m_ui->oStoConStackedWidget;
}

void DevStoreConfig::SetDevice(int deviceId)
{
    m_nDevId = deviceId;
    // A refused question leaves the flag 0: the pages then restrict themselves.
    CServiceManager::GetInstance()->DevIsAdminLogin(deviceId, m_nAdmin);
    m_ui->oStoConStackedWidget->setCurrentIndex(kDevInfoPage);
    LoadPage(kDevInfoPage);
}

void DevStoreConfig::showSelectedView(QTreeWidgetItem* item, int /*column*/)
{
    if (item == nullptr) {
        return;
    }
    const QString text = item->text(0);
    // Items matching no page name, such as group headings, are ignored. Example: a click on "Disk"
    // matches index 4, shows stack page 4 and loads kDiskPage.
    for (int page = kDevInfoPage; page <= kChannelPage; ++page) {
        if (text == tr(kPageNames[page])) {
            m_ui->oStoConStackedWidget->setCurrentIndex(page);
            LoadPage(page);
            return;
        }
    }
}

void DevStoreConfig::LoadPage(int page)
{
    // Choosing a page again calls its SetDevice again with the same id and flag.
    switch (page) {
        case kDevInfoPage:
            m_ui->oStoCfgPageDevInfo->SetDevice(m_nDevId, m_nAdmin);
            break;
        case kTimePage:
            m_ui->oStoCfgPageTime->SetDevice(m_nDevId, m_nAdmin);
            break;
        case kUserPage:
            m_ui->oStoConPageUser->SetDevice(m_nDevId, m_nAdmin);
            break;
        case kPortPage:
            m_ui->oStoConPagePort->SetDevice(m_nDevId, m_nAdmin);
            break;
        case kDiskPage:
            m_ui->oStoConPageDisk->SetDevice(m_nDevId, m_nAdmin);
            break;
        case kChannelPage:
            m_ui->oStoConPageCha->SetDevice(m_nDevId, m_nAdmin);
            break;
        default:
            break;
    }
}
