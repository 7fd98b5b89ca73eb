/*
 * Lists the account's outgoing shares in a QTableWidget and keeps the matching CShareDevInfo
 * records in m_oRecords, one per row and in the same order. RefreshList empties both, reads
 * NimbraGetShareList, fills five text columns and a "Cancel Sharing" cell per share, and widens
 * columns to fit. A click on a row's operation cell unshares the record at that row index and, on
 * success, reads the whole list again. The constructor reads the list once and sets the table's
 * minimum width from the filled columns.
 */
#include "gui/discovery/dev_cloud_share_list.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/discovery/cloud_dev_status.h"
#include "records/api_data_device.h"
#include "ui_dev_cloud_share_list.h"

#include <QColor>
#include <QHeaderView>
#include <QTableWidgetItem>

#include <list>

namespace {

// The NimbraGetShareList result that is treated as an empty list rather than a failure.
constexpr int kNothingShared = 8;
// Least width per column, indexed by Column; RefreshList never lets a column shrink below it.
constexpr int kColumnWidths[] = {100, 80, 110, 125, 120, 100};

void Post(const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(0, text, std::string(), -1));
}

}  // namespace

DevCloudShareList::DevCloudShareList(QWidget* parent) : DialogEx(parent), m_ui(new Ui::DevCloudShareList)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QTableWidget* table = m_ui->tableWidget;
    table->setColumnCount(kColumnCount);
    // The labels follow the Column enum's order.
    table->setHorizontalHeaderLabels({tr("Device Name"), tr("Share To"), tr("User Permissions"), tr("Valid Until"),
                                      tr("Description"), tr("Operation")});
    for (int column = 0; column < kColumnCount; ++column) {
        table->setColumnWidth(column, kColumnWidths[column]);
    }
    table->setMouseTracking(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ui->btnClose->setObjectName(QStringLiteral("btnPublic"));
    // The list is read before the widths are summed, so the sum uses the widths RefreshList set.
    RefreshList();
    // Wide enough for the columns as filled, so "Cancel Sharing" shows without scrolling.
    int columns = table->verticalHeader()->sizeHint().width() + 2 * table->frameWidth();
    for (int column = 0; column < kColumnCount; ++column) {
        columns += table->columnWidth(column);
    }
    // Held by the table itself: the dialog's layouts and frames round it are more than its margins.
    table->setMinimumWidth(columns);
}

DevCloudShareList::~DevCloudShareList()
{
    delete m_ui;
}

void DevCloudShareList::RefreshList()
{
    QTableWidget* table = m_ui->tableWidget;
    // The old items and rows go, and m_oRecords is emptied with them, so row indexes keep matching
    // records.
    table->clearContents();
    table->setRowCount(0);
    m_oRecords.clear();
    std::list<CShareDevInfo> shares;
    // Rows are filled from whatever the call left in shares, even after a failure code.
    const int result = CServiceManager::GetInstance()->NimbraGetShareList(shares);
    // An empty share list is no failure; one that could not be read is told.
    if (result != 0 && result != kNothingShared) {
        Post(TxtErrCode::GetInstance()->GetText(result));
    }
    int row = 0;
    for (const CShareDevInfo& share : shares) {
        // The row count grows by one for each share, so row is always the last row.
        table->setRowCount(row + 1);
        table->setItem(row, kNameColumn, new QTableWidgetItem(QString::fromStdString(share.m_strDevName)));
        table->setItem(row, kUserColumn, new QTableWidgetItem(QString::fromStdString(share.m_strOtherUser)));
        table->setItem(row, kRightsColumn, new QTableWidgetItem(QString::fromStdString(share.m_strDevUser)));
        table->setItem(row, kValidUntilColumn, new QTableWidgetItem(CloudDevStatus::ValidUntil(share.m_nValidTime)));
        table->setItem(row, kDescriptionColumn, new QTableWidgetItem(QString::fromStdString(share.m_strDesc)));
        auto* cancel = new QTableWidgetItem(tr("Cancel Sharing"));
        // Only the text is colored: the item is plain, and its click arrives through cellClicked.
        cancel->setForeground(QColor(0x33, 0x66, 0xCC));
        table->setItem(row, kOperationColumn, cancel);
        // Pushed in the same order as the rows, so row i's record is m_oRecords[i].
        m_oRecords.push_back(share);
        ++row;
    }
    // Headers and cells are read whole; a wide table scrolls sideways.
    for (int column = 0; column < kColumnCount; ++column) {
        table->resizeColumnToContents(column);
        // A column whose contents need 60 pixels keeps its least width of 100; one that needs 180
        // keeps 180.
        table->setColumnWidth(column, qMax(kColumnWidths[column], table->columnWidth(column)));
    }
}

void DevCloudShareList::on_btnClose_clicked()
{
    reject();
}

void DevCloudShareList::on_tableWidget_cellClicked(int row, int column)
{
    // Only the operation column acts; the bounds check protects the vector index.
    if (column != kOperationColumn || row < 0 || row >= static_cast<int>(m_oRecords.size())) {
        return;
    }
    // The whole record is passed, not just a device id.
    const int result = CServiceManager::GetInstance()->NimbraUnShareDevice(m_oRecords[static_cast<size_t>(row)]);
    // On failure the table is not read again and the row stays.
    if (result != 0) {
        Post(TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    RefreshList();
}
