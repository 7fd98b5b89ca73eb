/*
 * Shared base of the cloud device tabs. A derived tab builds its form, then calls SetUpTable once
 * with its table, search box, model and widths, and supplies its devices through DeviceAt,
 * CheckedIds and ToggleAllChecks. The base wires the table's context menu, hover, header presses
 * and filter to its slots. It also turns the checked ids into the one device that configuration
 * and rename act on. Until SetUpTable runs, the pointers stay null, which the destructor and the
 * slots test.
 */
#include "gui/discovery/cloud_tab.h"

#include "gui/common/message_box.h"
#include "gui/common/model_ex.h"
#include "gui/common/q_no_focus_delegate.h"
#include "gui/common/search_edit.h"
#include "gui/common/table_view_ex.h"
#include "gui/discovery/cloud_dev_status.h"
#include "gui/discovery/cloud_tab_common.h"
#include "gui/discovery/dev_cloud_info.h"
#include "records/api_data_device.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>

namespace {
// The header section whose press toggles every check.
constexpr int kCheckColumn = 0;
}  // namespace

CloudTab::CloudTab(QWidget* parent) : QWidget(parent) {}

CloudTab::~CloudTab()
{
    // Nothing was wired if SetUpTable never ran.
    if (m_pView == nullptr) {
        return;
    }
    // Children going away may still signal (the search box hands back its hint on losing focus).
    for (QObject* child : {static_cast<QObject*>(m_pSearch), static_cast<QObject*>(m_pView),
                           static_cast<QObject*>(m_pView->horizontalHeader())}) {
        // Only connections to this tab are cut, so a late signal from a child being destroyed no
        // longer reaches the half-destroyed tab.
        child->disconnect(this);
    }
    // The view lets go of the model, a child of this tab, before QObject deletes the children.
    m_pView->setModel(nullptr);
}

void CloudTab::SetUpTable(QWidget* toolPanel, TableViewEx* view, SearchEdit* search, ModelEx* model,
                          const QList<QPair<int, int>>& widths)
{
    m_pView = view;
    m_pSearch = search;
    m_pTableModel = model;
    toolPanel->setObjectName(QStringLiteral("ToolPanelFrame"));
    view->setObjectName(QStringLiteral("PanelFrameless"));

    // The tab owns the model; the delegate is owned by the view.
    model->setParent(this);
    view->setModel(model);
    auto* delegate = new QNoFocusDelegate();
    delegate->setParent(view);
    view->setItemDelegate(delegate);

    // Called from the tab's constructor: the texts keep the tab's own translation context.
    const char* context = metaObject()->className();
    m_pConfigAction = new QAction(QCoreApplication::translate(context, "Configuration"), this);
    m_pRestartAction = new QAction(QCoreApplication::translate(context, "Restart"), this);
    connect(m_pConfigAction, &QAction::triggered, this, &CloudTab::doRemoteConfig);
    connect(m_pRestartAction, &QAction::triggered, this, &CloudTab::doRestart);

    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &CloudTab::show_ViewContextMenu);
    // Must follow setModel, since SetColumnWidths reads the model's column count.
    CloudTabCommon::SetColumnWidths(view, widths);
    connect(view, &QAbstractItemView::entered, this, &CloudTab::mouseEnterView);
    connect(view->horizontalHeader(), &QHeaderView::sectionPressed, this, &CloudTab::onTableViewHeaderClicked);
    connect(search, &SearchEdit::input_changed, this, &CloudTab::onFilter);
}

const CDeviceBean* CloudTab::SingleChecked() const
{
    const QList<int> checked = CheckedIds();
    // RequireOne posts the hint unless exactly one id is checked.
    if (!CloudTabCommon::RequireOne(checked)) {
        return nullptr;
    }
    const int rows = m_pTableModel != nullptr ? m_pTableModel->rowCount() : 0;
    // A linear search of the model's rows for the checked id, e.g. id 42 returns the first row
    // whose device has m_nDevId 42. It returns null when no row holds that id.
    for (int row = 0; row < rows; ++row) {
        const CDeviceBean& device = DeviceAt(row);
        if (device.m_nDevId == checked.first()) {
            return &device;
        }
    }
    return nullptr;
}

void CloudTab::RenameChecked()
{
    const CDeviceBean* checked = SingleChecked();
    if (checked == nullptr) {
        return;
    }
    DevCloudInfo dialog(this);
    dialog.SetDevice(checked);
    if (dialog.exec() == QDialog::Accepted) {
        // Only an accepted dialog reloads the list.
        RefreshList();
    }
}

bool CloudTab::ConfirmForChecked(const QString& question) const
{
    if (CheckedIds().isEmpty()) {
        CloudTabCommon::Post(
            CloudTabCommon::kKindRefusal,
            QCoreApplication::translate(metaObject()->className(), "Please select one or more devices."));
        return false;
    }
    // Answer 1 counts as agreement, as in CloudTabCommon::Restart.
    return MyMessagBox::ShowMessage(1, question) == 1;
}

void CloudTab::show_ViewContextMenu(const QPoint& /*pos*/)
{
    if (m_pView == nullptr) {
        return;
    }
    const int row = m_pView->currentIndex().row();
    // currentIndex gives row -1 when nothing is current, so no menu appears.
    if (row < 0 || row >= m_pTableModel->rowCount()) {
        return;
    }
    // The menu is offered from the current row's state, but its actions act on the checked
    // devices.
    CloudTabCommon::ShowMenu(CloudDevStatus::IsOnline(DeviceAt(row).m_nState), m_pConfigAction, m_pRestartAction);
}

void CloudTab::doRemoteConfig()
{
    const CDeviceBean* checked = SingleChecked();
    if (checked != nullptr) {
        CloudTabCommon::RemoteConfig(checked->m_nDevId);
    }
}

void CloudTab::doRestart()
{
    // Restart itself insists on exactly one checked id.
    CloudTabCommon::Restart(CheckedIds());
}

void CloudTab::onTableViewHeaderClicked(int section)
{
    if (section == kCheckColumn) {
        ToggleAllChecks();
    }
}

void CloudTab::onFilter(const QString& text)
{
    if (m_pTableModel != nullptr) {
        m_pTableModel->Filter(text);
    }
}

void CloudTab::mouseEnterView(const QModelIndex& index)
{
    if (m_pTableModel != nullptr) {
        m_pTableModel->SetHoverRow(index.row());
    }
}
