#include "gui/discovery/dev_search_form.h"

#include "api/api_service.h"
#include "gui/common/txt_rc.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include <list>

namespace {

constexpr int kRightEncoders = 601;
constexpr VY_ULONGLONG kAnyResource = static_cast<VY_ULONGLONG>(-1);
constexpr int kAnyType = -1;
constexpr int kNoGroup = -1;

QString AddressKey(const CDeviceBean& device)
{
    return QStringLiteral("%1:%2").arg(QString::fromStdString(device.m_strIp)).arg(device.m_nPort);
}

}  // namespace

DevSearchForm::DevSearchForm(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("SearchTitleBar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(10, 0, 10, 0);
    barLayout->setSpacing(0);
    m_pTitle = new QPushButton(tr("Online Device"), bar);
    m_pTitle->setObjectName(QStringLiteral("SearchTitle"));
    m_pTitle->setFlat(true);
    m_pTitle->setFixedHeight(30);
    connect(m_pTitle, &QPushButton::clicked, this, &DevSearchForm::click_title);
    barLayout->addWidget(m_pTitle);
    barLayout->addStretch(1);
    m_pAddBtn = new QPushButton(QIcon(QStringLiteral(":/png/add.png")), tr("Add"), bar);
    m_pAddBtn->setFixedHeight(30);
    barLayout->addWidget(m_pAddBtn);
    layout->addWidget(bar);

    m_pTable = new QTableWidget(0, 4, this);
    m_pTable->setHorizontalHeaderLabels({tr("IP Address"), tr("Port"), tr("Model"), tr("Added")});
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->verticalHeader()->hide();
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->setShowGrid(false);
    layout->addWidget(m_pTable, 1);

    // The names the style sheet addresses, once every widget is made.
    m_pAddBtn->setObjectName(QStringLiteral("IconToolBtn"));
    m_pTable->setObjectName(QStringLiteral("PanelFrameless"));
}

DevSearchForm::~DevSearchForm() = default;

int DevSearchForm::SetDevMode(int mode)
{
    if (mode != kEncodeMode) {
        return kErrBadMode;
    }
    m_nDevMode = mode;
    delete m_pAddMenu;
    m_pAddMenu = new QMenu(this);
    m_pAddMenu->addAction(tr("Add"), this, [this] {
        QList<CDeviceBean> devices = SelectedDevices();
        if (!devices.isEmpty()) {
            Q_EMIT add_to_group(kNoGroup, devices);
        }
    });
    // Until the panel finds devices nothing can be selected, so there is no group to ask for.
    QAction* toGroup = m_pAddMenu->addAction(tr("Add to Group..."));
    toGroup->setEnabled(false);
    m_pAddBtn->setMenu(m_pAddMenu);
    return kOk;
}

void DevSearchForm::SetOnlineListVisible(bool visible)
{
    m_pTable->setHidden(!visible);
}

bool DevSearchForm::IsOnlineListVisible() const
{
    return !m_pTable->isHidden();
}

void DevSearchForm::ResetForUser()
{
    const bool allowed = CServiceManager::GetInstance()->SessionQueryUserPermission(kRightEncoders, kAnyResource) == 1;
    TxtRc::SetWidgetRight(m_pAddBtn, allowed);
}

void DevSearchForm::RefreshAddedState()
{
    CServiceManager* service = CServiceManager::GetInstance();
    std::list<int> ids;
    service->DevQueryElement(kAnyType, ids);
    QSet<QString> present;
    for (const int id : ids) {
        CDeviceBean device;
        if (service->DevGetElement(id, device) == 0) {
            present.insert(AddressKey(device));
        }
    }
    m_oAdded.clear();
    for (const CDeviceBean& found : m_oFound) {
        m_oAdded.append(present.contains(AddressKey(found)));
    }
    ShowFound();
    Q_EMIT added_state_refreshed();
}

QList<CDeviceBean> DevSearchForm::SelectedDevices() const
{
    QList<CDeviceBean> devices;
    const QModelIndexList rows = m_pTable->selectionModel()->selectedRows();
    for (const QModelIndex& row : rows) {
        if (row.row() < m_oFound.size()) {
            devices.append(m_oFound.at(row.row()));
        }
    }
    return devices;
}

void DevSearchForm::ShowFound()
{
    m_pTable->setRowCount(m_oFound.size());
    for (int row = 0; row < m_oFound.size(); ++row) {
        const CDeviceBean& device = m_oFound.at(row);
        m_pTable->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(device.m_strIp)));
        m_pTable->setItem(row, 1, new QTableWidgetItem(QString::number(device.m_nPort)));
        m_pTable->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(device.m_strModel)));
        const bool added = row < m_oAdded.size() && m_oAdded.at(row);
        m_pTable->setItem(row, 3, new QTableWidgetItem(added ? tr("Added") : QString()));
    }
}
