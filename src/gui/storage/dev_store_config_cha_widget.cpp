/*
 * Channel page of the storage device configuration. m_oChannels holds the list read from the
 * device; ChnModel is given its address, so every change to the list is followed by RefreshAll.
 * Total and free space are read with the list and kept locally. Deleting a channel edits only the
 * local list and free space, and nothing reaches the device until the apply button sends the whole
 * list. One Delete button is moved beside the selected row on click and on scroll. It is hidden
 * whenever it would fall outside the table.
 */
#include "gui/storage/dev_store_config_cha_widget.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/q_no_focus_delegate.h"
#include "gui/common/table_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/storage/chn_capacity.h"
#include "gui/storage/chn_model.h"
#include "ui_dev_store_config_cha_widget.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>

#include <list>

namespace {

constexpr int kColumnWidths[] = {120, 50, 100, 50};
// Index of the last column, which stretches and which the Delete button is placed from.
constexpr int kLastColumn = 3;

void Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

}  // namespace

DevStoreConfigChaWidget::DevStoreConfigChaWidget(QWidget* parent)
    : QWidget(parent), m_ui(new Ui::DevStoreConfigChaWidget)
{
    m_ui->setupUi(this);
    m_nDevId = -1;
    m_nSelectedRow = -1;
    TableViewEx* table = m_ui->tableView;
    m_pModel = new ChnModel(table, &m_oChannels, nullptr);
    table->setModel(m_pModel);
    auto* delegate = new QNoFocusDelegate();
    delegate->setParent(table);
    table->setItemDelegate(delegate);
    QHeaderView* header = table->horizontalHeader();
    for (int column = 0; column <= kLastColumn; ++column) {
        // No narrower than the header's title.
        table->setColumnWidth(column, qMax(kColumnWidths[column], header->sectionSizeHint(column)));
        header->setSectionResizeMode(column, column == kLastColumn ? QHeaderView::Stretch : QHeaderView::Fixed);
    }
    // The style sheet's names; the slot is bound by name already.
    m_ui->oDevStoDiskUseBtn->setObjectName(QStringLiteral("btnPublic"));
    m_pDeleteBtn = new QPushButton(this);
    m_pDeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    // The button is a child of the page, not the table, and is raised so it draws above the table.
    // It stays hidden until a row is clicked.
    m_pDeleteBtn->raise();
    m_pDeleteBtn->hide();
    m_pDeleteBtn->setCursor(Qt::PointingHandCursor);
    m_pDeleteBtn->setToolTip(tr("Delete"));
    m_ui->oDiskProcess->setObjectName(QStringLiteral("storeInfoProcessBar"));

    connect(table, &QAbstractItemView::entered, this, &DevStoreConfigChaWidget::mouseEnterView);
    connect(m_pDeleteBtn, &QPushButton::clicked, this, &DevStoreConfigChaWidget::OnDeleteClicked);
    connect(table, &QAbstractItemView::clicked, this, &DevStoreConfigChaWidget::OnClickChnView);
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, &DevStoreConfigChaWidget::OnScrollChanged);
}

DevStoreConfigChaWidget::~DevStoreConfigChaWidget()
{
    m_ui->tableView->disconnect(this);
    // The view lets go of the model before the model is deleted.
    m_ui->tableView->setModel(nullptr);
    delete m_pModel;
    delete m_ui;
}

void DevStoreConfigChaWidget::SetDevice(int deviceId, int admin)
{
    m_nDevId = deviceId;
    // Only admin 1 enables the page; any other value leaves it visible but disabled.
    setEnabled(admin == 1);
    LoadChannels();
}

void DevStoreConfigChaWidget::LoadChannels()
{
    // Cleared first, so a failed read shows an empty table instead of the previous contents.
    m_oChannels.clear();
    CServiceManager* service = CServiceManager::GetInstance();
    std::list<CVyRChnBean> channels;
    const int result = service->DevGetChnConfig(m_nDevId, channels);
    if (result != 0) {
        m_pModel->RefreshAll();
        Post(0, TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    for (const CVyRChnBean& channel : channels) {
        m_oChannels.append(channel);
    }
    m_pModel->RefreshAll();
    CStoreCapBean capacity;
    const int read = service->DevGetStoreCapacity(m_nDevId, capacity);
    // A failed capacity read leaves the previous total, free space, line and bar as they were.
    if (read != 0) {
        Post(0, TxtErrCode::GetInstance()->GetText(read));
        return;
    }
    m_nTotal = static_cast<std::uint32_t>(capacity.m_nTotalSpace);
    m_nFree = static_cast<std::uint32_t>(capacity.m_nFreeSpace);
    UpdateStoreInfo();
}

void DevStoreConfigChaWidget::UpdateStoreInfo()
{
    m_ui->lblStoreInfo->setText(ChnCapacity::Line(m_nTotal, m_nFree));
    m_ui->oDiskProcess->setValue(ChnCapacity::UsedShare(m_nTotal, m_nFree));
}

void DevStoreConfigChaWidget::PlaceDeleteButton()
{
    // Without a selected row, the button is hidden.
    if (m_nSelectedRow < 0) {
        m_pDeleteBtn->hide();
        return;
    }
    TableViewEx* table = m_ui->tableView;
    const int x = table->columnViewportPosition(kLastColumn) + kDeleteOffsetX;
    // table->y() is added because the button's parent is the page, while the row position is
    // relative to the table's viewport. Example: a table at y 40 with the row top at 56 gives 40 +
    // 56 + 28 = 124.
    const int y = table->y() + table->rowViewportPosition(m_nSelectedRow) + kDeleteOffsetY;
    m_pDeleteBtn->move(x, y);
    const QRect box = m_pDeleteBtn->geometry();
    const QRect area = table->geometry();
    // Shown only when the button lies strictly inside the table's box, for example not after its
    // row has scrolled out of view.
    m_pDeleteBtn->setVisible(box.top() > area.top() && box.bottom() < area.bottom());
}

void DevStoreConfigChaWidget::mouseEnterView(const QModelIndex& index)
{
    m_pModel->SetHoverRow(index.row());
}

void DevStoreConfigChaWidget::OnClickChnView(const QModelIndex& index)
{
    if (!index.isValid()) {
        return;
    }
    // The row stays selected across scrolls, and OnScrollChanged moves the button with it.
    m_nSelectedRow = index.row();
    PlaceDeleteButton();
}

void DevStoreConfigChaWidget::OnScrollChanged(int /*value*/)
{
    PlaceDeleteButton();
}

void DevStoreConfigChaWidget::OnDeleteClicked()
{
    // An out-of-range row changes no data; the table and the space line are refreshed anyway.
    if (m_nSelectedRow >= 0 && m_nSelectedRow < m_oChannels.size()) {
        // The channel's allocated space is returned to the free figure before the row is removed.
        m_nFree = ChnCapacity::Returned(m_nFree, m_oChannels.at(m_nSelectedRow).m_nAllocated);
        m_oChannels.removeAt(m_nSelectedRow);
    }
    m_pModel->RefreshAll();
    UpdateStoreInfo();
    m_pDeleteBtn->hide();
    // Cleared so a later scroll does not show the button again.
    m_nSelectedRow = -1;
}

void DevStoreConfigChaWidget::on_oDevStoDiskUseBtn_clicked()
{
    // Sent in the order the table lists the channels.
    const std::list<CVyRChnBean> channels(m_oChannels.begin(), m_oChannels.end());
    const int result = CServiceManager::GetInstance()->DevSetChnConfig(m_nDevId, channels);
    if (result != 0) {
        Post(0, TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    // The list is not reloaded after success, so the table keeps showing what was sent.
    Post(1, tr("Configuration succeeded"));
}

void DevStoreConfigChaWidget::showEvent(QShowEvent* event)
{
    // Hidden on each show. It reappears on the next row click, or on a scroll while a row is still
    // selected.
    m_pDeleteBtn->hide();
    QWidget::showEvent(event);
}
