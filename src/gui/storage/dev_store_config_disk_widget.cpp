/*
 * Shows a device's disks in a table and keeps, beside each disk, a pending amount in whole
 * gigabytes that the operator sets in a floating editor. The table view gets the addresses of both
 * parallel lists and emits data_changed, which is handled like a click. LoadDisks refills both
 * lists from the reader or the service, with every pending amount 0, and refreshes the model. The
 * chosen row index survives reloads, so every use checks it against both lists first. Apply sends
 * each disk's allocated plus pending amount; Clear deletes an allocation or drops a pending
 * amount.
 */
#include "gui/storage/dev_store_config_disk_widget.h"

#include "api/api_service.h"
#include "gui/common/message_box.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/storage/disk_amounts.h"
#include "gui/storage/disk_model.h"
#include "ui_dev_store_config_disk_widget.h"

#include <QHeaderView>
#include <QIntValidator>
#include <QScrollBar>

#include <list>

namespace {

// Upper bound of the editor's validator only; on editing finished, ClampTyped still bounds the
// value by the chosen disk's own space.
constexpr int kAmountMax = 65535;
constexpr int kBarColumn = 1;
constexpr int kAmountColumn = 2;
// Minimum widths of the three columns; a wider header title wins.
constexpr int kColumnWidths[] = {40, 250, 100};
constexpr int kHeaderHeight = 30;
constexpr int kRowHeight = 50;

void Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

}  // namespace

DevStoreConfigDiskWidget::DevStoreConfigDiskWidget(QWidget* parent)
    : QWidget(parent), m_ui(new Ui::DevStoreConfigDiskWidget)
{
    m_ui->setupUi(this);
    // The style sheet's name; the slot is bound by name already.
    m_ui->pushButtonClear->setObjectName(QStringLiteral("DeleteBtn"));
    DevDiskTableView* table = m_ui->oStoreDiskTableView;
    // The view holds the addresses of the two member lists. Assigning new contents to them, as
    // Clear does, keeps those addresses valid.
    table->SetData(&m_oDisks, &m_oPending);
    table->setAlternatingRowColors(false);
    // The model has no Qt parent, so the destructor deletes it.
    m_pModel = new DiskModel(nullptr, &m_oDisks, nullptr);
    table->setModel(m_pModel);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    QHeaderView* header = table->horizontalHeader();
    // No narrower than the header's title.
    for (int column = 0; column < 3; ++column) {
        // For example, a header hint of 60 for column 0 gives width 60 instead of 40.
        table->setColumnWidth(column, qMax(kColumnWidths[column], header->sectionSizeHint(column)));
    }
    header->setFixedHeight(kHeaderHeight);
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->hide();
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(kBarColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(kAmountColumn, QHeaderView::Fixed);
    m_ui->lineEditRoom->setValidator(new QIntValidator(0, kAmountMax, m_ui->lineEditRoom));
    m_ui->editWidget->hide();
    // Raised above the table so the editor can float over the chosen row; it stays hidden until a
    // row is placed.
    m_ui->editWidget->raise();
    m_ui->oDevStoDiskBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->lineEditRoom->setObjectName(QStringLiteral("editPublic"));

    connect(table, &QAbstractItemView::clicked, this, &DevStoreConfigDiskWidget::OnClickDiskView);
    connect(table, &DevDiskTableView::data_changed, this, &DevStoreConfigDiskWidget::OnDataChanged);
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, &DevStoreConfigDiskWidget::OnScrollChanged);
}

DevStoreConfigDiskWidget::~DevStoreConfigDiskWidget()
{
    // Disconnected and detached first, so the view no longer reaches this widget's slots or the
    // model while they are torn down.
    m_ui->oStoreDiskTableView->disconnect(this);
    m_ui->oStoreDiskTableView->setModel(nullptr);
    delete m_pModel;
    delete m_ui;
}

void DevStoreConfigDiskWidget::SetDevice(int deviceId, int admin)
{
    m_nDevId = deviceId;
    // A non-admin still sees the disks, but the whole page is disabled.
    setEnabled(admin == 1);
    LoadDisks();
}

bool DevStoreConfigDiskWidget::SelectedInList() const
{
    // The row index outlives reloads that may list fewer disks. It is -1 while nothing is chosen.
    return m_nSelectedRow >= 0 && m_nSelectedRow < m_oDisks.size() && m_nSelectedRow < m_oPending.size();
}

void DevStoreConfigDiskWidget::ShowSelectedAmount()
{
    if (SelectedInList()) {
        const CDiskBean& disk = m_oDisks.at(m_nSelectedRow);
        // Shows the total after Apply: allocated 100 with pending 20 shows 120.
        m_ui->lineEditRoom->setText(
            QString::number(static_cast<unsigned int>(disk.m_nAllocated + m_oPending.at(m_nSelectedRow))));
    }
}

void DevStoreConfigDiskWidget::LoadDisks()
{
    m_oDisks.clear();
    m_oPending.clear();
    std::list<CDiskBean> disks;
    // A reader set by SetDiskReader replaces the service's call.
    const int read =
        m_fnRead ? m_fnRead(m_nDevId, disks) : CServiceManager::GetInstance()->DevGetDiskConfig(m_nDevId, disks);
    // On a failed read both lists stay empty and the table is redrawn empty.
    if (read != 0) {
        m_pModel->RefreshAll();
        return;
    }
    for (const CDiskBean& disk : disks) {
        m_oDisks.append(disk);
        m_oPending.append(0);
    }
    // A chosen row that is still in range shows its reloaded amount, now with pending 0.
    ShowSelectedAmount();
    m_pModel->RefreshAll();
}

void DevStoreConfigDiskWidget::PlaceEditor()
{
    DevDiskTableView* table = m_ui->oStoreDiskTableView;
    const int x = table->columnViewportPosition(kAmountColumn);
    // The vertical position is taken in the page, from the table's top plus the row's viewport
    // position plus the offset. The horizontal position is the column's viewport position.
    const int y = table->y() + table->rowViewportPosition(m_nSelectedRow) + kEditorOffset;
    QWidget* editor = m_ui->editWidget;
    editor->move(x, y);
    const QRect box = editor->geometry();
    const QRect area = table->geometry();
    // Visible only with a chosen row and the editor's whole rectangle strictly inside the table's.
    // Scrolling the row toward an edge hides it.
    editor->setVisible(m_nSelectedRow >= 0 && box.top() > area.top() && box.bottom() < area.bottom());
}

void DevStoreConfigDiskWidget::OnClickDiskView(const QModelIndex& index)
{
    if (!index.isValid()) {
        return;
    }
    // Select first, then place and fill the editor for that row.
    m_nSelectedRow = index.row();
    PlaceEditor();
    ShowSelectedAmount();
}

void DevStoreConfigDiskWidget::OnDataChanged(const QModelIndex& index)
{
    // An invalid index gives row -1, which hides the editor and leaves its text as it was.
    m_nSelectedRow = index.row();
    PlaceEditor();
    ShowSelectedAmount();
}

void DevStoreConfigDiskWidget::OnScrollChanged(int /*value*/)
{
    // Scrolling moves the rows, so the editor follows its row or hides.
    PlaceEditor();
}

void DevStoreConfigDiskWidget::on_lineEditRoom_editingFinished()
{
    // A row the last reload left outside the list has no amount to take.
    if (!SelectedInList()) {
        return;
    }
    const CDiskBean& disk = m_oDisks.at(m_nSelectedRow);
    // Empty or non-numeric text reads as 0, which ClampTyped raises to the allocated amount. With
    // allocated 100 and free 50: typed 200 shows 150 and stores pending 50; typed 80 shows 100 and
    // stores pending 0.
    const qint64 typed = m_ui->lineEditRoom->text().toLongLong();
    const qint64 shown = DiskAmounts::ClampTyped(disk, typed);
    m_ui->lineEditRoom->setText(QString::number(shown));
    // Stored as the difference from allocated, between 0 and the disk's free space.
    m_oPending[m_nSelectedRow] = static_cast<int>(shown - disk.m_nAllocated);
    // Repaints so the bars show the new pending amount.
    m_ui->oStoreDiskTableView->viewport()->update();
}

void DevStoreConfigDiskWidget::on_oDevStoDiskBtn_clicked()
{
    // Every disk is sent, including those with pending 0.
    std::list<CDiskBean> disks = DiskAmounts::ApplyList(m_oDisks, m_oPending);
    const int result = CServiceManager::GetInstance()->DevFormatDisk(m_nDevId, disks);
    if (result != 0) {
        // On failure the pending amounts stay, so the operator can retry.
        Post(0, TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    Post(1, tr("Configuration succeeded"));
    // The reload shows the device's new allocations and resets every pending amount to 0.
    LoadDisks();
}

void DevStoreConfigDiskWidget::on_pushButtonClear_clicked()
{
    if (!SelectedInList()) {
        return;
    }
    // A copy, because LoadDisks below clears m_oDisks.
    const CDiskBean disk = m_oDisks.at(m_nSelectedRow);
    // A disk with nothing allocated and nothing pending has nothing to clear.
    if (disk.m_nAllocated == 0 && m_oPending.at(m_nSelectedRow) == 0) {
        return;
    }
    if (disk.m_nAllocated != 0) {
        // Confirmation is asked only when the device holds an allocation. Any answer other than 1
        // cancels.
        if (MyMessagBox::ShowMessage(1, tr("Do you want to delete it?")) != 1) {
            return;
        }
        std::list<CDiskBean> one{disk};
        // Only this one disk is sent for deletion.
        const int result = CServiceManager::GetInstance()->DevDelDisk(m_nDevId, one);
        // A failed delete is reported, but the list is still reloaded.
        if (result != 0) {
            Post(0, TxtErrCode::GetInstance()->GetText(result));
        }
        // The reload may list other disks, or the same in another order: each keeps its own amount,
        // and the chosen row follows its disk.
        const QList<CDiskBean> before = m_oDisks;
        const QList<int> pendingBefore = m_oPending;
        LoadDisks();
        // LoadDisks reset every pending amount to 0, so the earlier ones are matched by name. For
        // example, before [A:10, B:5] and after [B, A] with A's free now 8, the result is [5, 8].
        m_oPending = DiskAmounts::KeptPending(before, pendingBefore, m_oDisks);
        int row = 0;
        // Looks up the cleared disk by name in the reloaded list.
        while (row < m_oDisks.size() && m_oDisks.at(row).m_strName != disk.m_strName) {
            ++row;
        }
        // When the disk is no longer listed, the row index is left as it was and the editor is
        // neither moved nor refilled.
        if (row == m_oDisks.size()) {
            m_ui->oStoreDiskTableView->viewport()->update();
            return;
        }
        m_nSelectedRow = row;
        PlaceEditor();
    }
    // For an unallocated disk this drops its pending amount. After a delete it zeroes the amount
    // KeptPending carried over for the same disk.
    if (SelectedInList()) {
        m_oPending[m_nSelectedRow] = 0;
        ShowSelectedAmount();
    }
    m_ui->oStoreDiskTableView->viewport()->update();
}

void DevStoreConfigDiskWidget::showEvent(QShowEvent* event)
{
    // Hidden on every show, because the chosen row's position may no longer match the table.
    m_ui->editWidget->hide();
    QWidget::showEvent(event);
}
