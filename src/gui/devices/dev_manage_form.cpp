/*
 * Builds the device management page: two tabs holding the device and group splitters, a list of
 * device kinds that switches the stacked device pages, and the link from the group list to the
 * group view. The cloud kind is listed only when the customized config reports the cloud. The
 * list's row numbers are the stack's page indexes, with encoding first.
 */
#include "gui/devices/dev_manage_form.h"

#include "api/api_service.h"
#include "gui/common/sub_tab_widget.h"
#include "records/api_data_config.h"
#include "ui_dev_manage_form.h"

#include <QIcon>
#include <QListWidgetItem>

namespace {

constexpr int kCustomizedConfig = 900;
constexpr int kMinKindWidth = 160;
constexpr int kKindPadding = 24;

}  // namespace

DevManageForm::DevManageForm(QWidget* parent) : PageForm(parent), m_ui(new Ui::DevManageForm)
{
    m_ui->setupUi(this);

    m_pTabs = new CSubTabWidget(this);
    m_ui->verticalLayout->addWidget(m_pTabs);
    m_pTabs->setObjectName(QStringLiteral("CustomTabWidget"));
    m_ui->DeviceSplitter->setObjectName(QStringLiteral("PanelBackgroud2"));
    m_ui->GroupSplitter->setObjectName(QStringLiteral("PanelBackgroud2"));
    m_pTabs->AddTab(tr("Device"), m_ui->DeviceSplitter);
    m_pTabs->AddTab(tr("Group"), m_ui->GroupSplitter);

    // The right-hand pane takes the extra width.
    m_ui->DeviceSplitter->setStretchFactor(0, 0);
    m_ui->DeviceSplitter->setStretchFactor(1, 1);
    m_ui->GroupSplitter->setStretchFactor(0, 0);
    m_ui->GroupSplitter->setStretchFactor(1, 1);

    m_pTabs->SetCurrentTab(0);
    // The stack starts on the encoding page before the kind list has any row to select.
    m_ui->oDevList->setCurrentIndex(kEncodeKind);

    // Row and page index are the same number, so a row change turns the stack directly; the kinds
    // must be added in the stack's order.
    connect(m_ui->oDevType, &QListWidget::currentRowChanged, m_ui->oDevList, &QStackedWidget::setCurrentIndex);
    // A group chosen in the list is shown in the view by its id.
    connect(m_ui->oGroupWidget, &DevManageGroup::sendGroupId, m_ui->oGroupWidgetView, &GroupShowDev::showCamera);

    m_ui->oDevType->addItem(
        new QListWidgetItem(QIcon(QStringLiteral(":/png/encode_device.png")), tr("Encoding Device")));
    CCustomizedInfo product;
    // Config 900 is read into the customized info. Only m_nCloud equal to 1 adds the cloud kind;
    // otherwise the cloud page stays in the stack with no row leading to it.
    CServiceManager::GetInstance()->GetSysConfig(kCustomizedConfig, &product);
    if (product.m_nCloud == 1) {
        m_ui->oDevType->addItem(new QListWidgetItem(QIcon(QStringLiteral(":/png/cloud_dev.png")), tr("Cloud Device")));
    }
    // As wide as its longest kind, never scrolled sideways.
    m_ui->oDevType->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // For example, a longest kind needing 150 gives 174, and one needing 100 gives the minimum of
    // 160.
    m_ui->oDevType->setFixedWidth(qMax(kMinKindWidth, m_ui->oDevType->sizeHintForColumn(0) + kKindPadding));
    // The splitter would give the list the room of its size hint, wider than the list: the device table
    // starts right after it instead (the table takes the rest by its stretch).
    m_ui->DeviceSplitter->setSizes({m_ui->oDevType->width(), 1});
    m_ui->oDevType->setCurrentRow(kEncodeKind);
    m_ui->oDevType->setObjectName(QStringLiteral("noborderList"));
}

DevManageForm::~DevManageForm()
{
    // m_ui is a raw pointer owned by the form, so it is deleted here.
    delete m_ui;
}

void DevManageForm::ResetForUser()
{
    // Each pane checks its own right for the new user.
    m_ui->oPageEncode->ResetForUser();
    m_ui->oPageCloud->ResetForUser();
    m_ui->oGroupWidgetView->ResetForUser();
    m_ui->oGroupWidget->ResetForUser();
}

QListWidget* DevManageForm::GetKindList() const
{
    return m_ui->oDevType;
}

QStackedWidget* DevManageForm::GetDeviceStack() const
{
    return m_ui->oDevList;
}

DevEncode* DevManageForm::GetEncodePage() const
{
    return m_ui->oPageEncode;
}

DevCloud* DevManageForm::GetCloudPage() const
{
    return m_ui->oPageCloud;
}

DevManageGroup* DevManageForm::GetGroupList() const
{
    return m_ui->oGroupWidget;
}

GroupShowDev* DevManageForm::GetGroupView() const
{
    return m_ui->oGroupWidgetView;
}
