/*
 * Builds and shows the status table. Refresh reads the device-to-channel map from the service,
 * flattens it with BuildRows, carries over the recording state of unchanged rows, hands every row
 * to the background pass and shows only the device rows. The pass's queued signals come back to
 * OnRecStatusChanged and OnDiskChanged, which update the matching rows in both m_oAllRows and
 * m_oShownRows and repaint. The model is given m_oShownRows by pointer, and folding a device
 * copies its channel rows from m_oAllRows into that list or removes them.
 */
#include "gui/devices/status_window.h"

#include "api/api_service.h"
#include "gui/common/vy_palette.h"
#include "gui/devices/dev_status_table_view.h"
#include "gui/devices/dev_status_text.h"
#include "gui/devices/encode_dev_status_model_ex.h"
#include "ui_status_window.h"

#include <QCursor>
#include <QHash>
#include <QHeaderView>
#include <QTimer>
#include <QToolTip>

namespace {
// Wide enough for the headers and the longest disk text in the program's font; the disk column
// takes the rest of the row.
const int kColumnWidths[EncodeDevStatusModelEx::kColumns] = {300, 110, 125, 95, 100, 240};
// Turns the spin box's seconds into timer milliseconds, e.g. 5 gives 5000.
constexpr int kMsPerSecond = 1000;

// Which device types get a device row; BuildRows adds channel rows whatever their device's type.
bool ListedType(int type)
{
    return type == 0 || type == 97 || CDevStatusBean::IsRecorderType(type);
}

// Rows that may be equal share this key; equality itself also compares the whole device record.
QString RowKey(const CDevStatusBean& row)
{
    // The '|' separators keep pairs apart that would otherwise join to the same digits, such as
    // ids 1 and 23 against 12 and 3.
    return QString::number(row.m_nDevRow) + QLatin1Char('|') + QString::number(row.m_oDevice.m_nDevId) +
           QLatin1Char('|') + QString::fromStdString(row.m_oCamera.m_strCode);
}
}  // namespace

CStatusWindow::CStatusWindow(QWidget* parent)
    : DialogEx(parent), m_ui(new Ui::CStatusWindow), m_pTimer(new QTimer(this))
{
    m_ui->setupUi(this);
    // The style sheet's name for dialog buttons; the by-name slots are bound already.
    m_ui->btnRefresh->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));
    // Qt::Dialog is added to the flags; only the context help button is removed.
    setWindowFlags((windowFlags() | Qt::Dialog) & ~Qt::WindowContextHelpButtonHint);

    DevStatusTableView* view = m_ui->tableView;
    // The model reads m_oShownRows in place, so each change to that list is followed by RefreshAll
    // or a repaint.
    m_pModel = std::make_unique<EncodeDevStatusModelEx>(view, &m_oShownRows);
    view->setModel(m_pModel.get());
    for (int column = 0; column < EncodeDevStatusModelEx::kColumns; ++column) {
        view->setColumnWidth(column, kColumnWidths[column]);
    }
    view->setItemDelegate(&m_oDelegate);
    view->setSortingEnabled(false);

    connect(m_ui->btnRefresh, &QPushButton::clicked, this, &CStatusWindow::OnClickBtnRefresh);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &CStatusWindow::OnClickBtnCancel);
    connect(m_pTimer, &QTimer::timeout, this, &CStatusWindow::OnAutoRefresh);
    // The signals are emitted on the pass's thread; queued, the slots run on the GUI thread that
    // owns the rows.
    connect(&m_oThread, &RefreshStatusThread::rec_status_changed, this, &CStatusWindow::OnRecStatusChanged,
            Qt::QueuedConnection);
    connect(&m_oThread, &RefreshStatusThread::disk_status_changed, this, &CStatusWindow::OnDiskChanged,
            Qt::QueuedConnection);
    connect(view, &DevStatusTableView::expand_row, this, &CStatusWindow::OnExpandRow);
    connect(view, &QAbstractItemView::entered, this, &CStatusWindow::mouseEnterDevView);
}

CStatusWindow::~CStatusWindow()
{
    // Waits for the pass first, so none is running while the rows and the model go away.
    m_oThread.Stop();
    // The view outlives the model and the delegate, which are members.
    m_ui->tableView->setModel(nullptr);
    m_ui->tableView->setItemDelegate(nullptr);
    delete m_ui;
}

DevStatusTableView* CStatusWindow::GetTableView() const
{
    return m_ui->tableView;
}

void CStatusWindow::Refresh()
{
    m_oDevMap.clear();
    // When the map cannot be read, the rows and the table stay as they were.
    if (CServiceManager::GetInstance()->DevGetAllDevAndCameraMap(m_oDevMap) != 0) {
        return;
    }
    // A copy of the last rows, taken before they are replaced, for the carry-over below.
    const QList<CDevStatusBean> previous = m_oAllRows;
    CServiceManager* service = CServiceManager::GetInstance();
    m_oAllRows =
        BuildRows(m_oDevMap, [service](int id, CDeviceBean& device) { return service->DevGetElement(id, device); });

    // A row seen before keeps its recording state until a pass reports a change; disks are asked
    // again.
    QHash<QString, QList<int>> before;
    // Groups the old rows' indexes by key, so each new row is compared only with old rows that
    // share its key.
    for (int i = 0; i < previous.size(); ++i) {
        before[RowKey(previous.at(i))].append(i);
    }
    for (CDevStatusBean& row : m_oAllRows) {
        const auto found = before.constFind(RowKey(row));
        if (found == before.constEnd()) {
            continue;
        }
        for (int i : found.value()) {
            // When several equal old rows exist, the last one's state is kept.
            if (previous.at(i) == row) {
                row.m_nRecording = previous.at(i).m_nRecording;
            }
        }
    }

    // If a pass is running, SetItems only queues the rows and StartPass returns; the queued rows
    // start the next pass when this one ends.
    m_oThread.SetItems(m_oAllRows);
    m_oThread.StartPass();

    // Only device rows are shown, so every device starts folded.
    m_oShownRows.clear();
    for (const CDevStatusBean& row : qAsConst(m_oAllRows)) {
        if (row.m_nDevRow != 0) {
            m_oShownRows.append(row);
        }
    }
    m_pModel->RefreshAll();
}

QList<CDevStatusBean> CStatusWindow::BuildRows(const std::map<int, std::list<CCameraInfo>>& devices,
                                               const std::function<int(int, CDeviceBean&)>& readDevice)
{
    QList<CDevStatusBean> rows;
    // The map iterates in ascending device id order, which gives the rows their order.
    for (const auto& entry : devices) {
        CDeviceBean device;
        if (readDevice(entry.first, device) != 0) {
            continue;
        }
        CDevStatusBean deviceRow;
        deviceRow.m_nDevRow = 1;
        // A device row is built for every readable device, but appended only for listed types; its
        // channels are appended either way.
        deviceRow.m_bHasChildren = !entry.second.empty();
        deviceRow.m_oDevice = device;
        if (ListedType(device.m_nDevType)) {
            rows.append(deviceRow);
        }
        for (const CCameraInfo& camera : entry.second) {
            CDevStatusBean channelRow;
            channelRow.m_nDevRow = 0;
            channelRow.m_oCamera = camera;
            // The parent id lets OnExpandRow find a device's channels.
            channelRow.m_nParentDevId = device.m_nDevId;
            rows.append(channelRow);
        }
    }
    return rows;
}

void CStatusWindow::OnClickBtnRefresh()
{
    Refresh();
}

void CStatusWindow::OnClickBtnCancel()
{
    close();
}

void CStatusWindow::OnAutoRefresh()
{
    Refresh();
}

void CStatusWindow::on_checkBox_clicked()
{
    if (m_ui->checkBox->isChecked()) {
        // The period is read only when the box is ticked, e.g. 10 seconds gives 10000 ms.
        m_pTimer->setInterval(m_ui->spinBox->value() * kMsPerSecond);
        m_pTimer->start();
    } else {
        m_pTimer->stop();
    }
}

void CStatusWindow::on_spinBox_valueChanged(int value)
{
    // A running timer starts over with the new period; a stopped one stays stopped.
    m_pTimer->setInterval(value * kMsPerSecond);
}

void CStatusWindow::OnRecStatusChanged(const QString& code, int recording)
{
    const std::string key = code.toStdString();
    // Every row with the code changes, in both lists, since a code can appear on more than one
    // row.
    for (QList<CDevStatusBean>* rows : {&m_oAllRows, &m_oShownRows}) {
        for (CDevStatusBean& row : *rows) {
            if (row.GetCode() == key) {
                row.m_nRecording = recording;
            }
        }
    }
    Repaint();
}

void CStatusWindow::OnDiskChanged(long deviceId, const HandedOver<CDiskListInfo>& disks)
{
    for (QList<CDevStatusBean>* rows : {&m_oAllRows, &m_oShownRows}) {
        for (CDevStatusBean& row : *rows) {
            // Only device rows take disks; the cast matches the signal's long id.
            if (row.m_nDevRow != 0 && static_cast<long>(row.m_oDevice.m_nDevId) == deviceId) {
                row.m_oDiskStatus = disks.Get();
            }
        }
    }
    Repaint();
}

void CStatusWindow::OnExpandRow(int row)
{
    // The row index comes from the view and is checked against the shown list.
    if (row < 0 || row >= m_oShownRows.size()) {
        return;
    }
    CDevStatusBean& clicked = m_oShownRows[row];
    clicked.m_bExpanded = !clicked.m_bExpanded;
    if (clicked.m_nDevRow == 0) {
        return;
    }
    const int deviceId = clicked.m_oDevice.m_nDevId;
    if (!clicked.m_bExpanded) {
        // Walks backwards so that removing a row does not shift the ones still to be checked.
        for (int i = m_oShownRows.size() - 1; i > row; --i) {
            if (m_oShownRows.at(i).m_nDevRow == 0 && m_oShownRows.at(i).m_nParentDevId == deviceId) {
                m_oShownRows.removeAt(i);
            }
        }
    } else {
        // Channels are inserted right below the device in m_oAllRows order, e.g. a device at row 2
        // with three channels gets them at rows 3, 4 and 5.
        int at = row + 1;
        for (const CDevStatusBean& candidate : qAsConst(m_oAllRows)) {
            if (candidate.m_nDevRow == 0 && candidate.m_nParentDevId == deviceId) {
                m_oShownRows.insert(at++, candidate);
            }
        }
    }
    // One reset for the whole fold, however many channels it moved.
    m_pModel->RefreshAll();
}

void CStatusWindow::mouseEnterDevView(const QModelIndex& index)
{
    // The hover row is set for every cell, the disk column or not.
    m_pModel->SetHoverRow(index.row());
    if (index.column() != EncodeDevStatusModelEx::kDiskColumn || index.row() < 0 ||
        index.row() >= m_oShownRows.size()) {
        // Showing an empty text hides any tip still shown.
        QToolTip::showText(QCursor::pos(), QString());
        return;
    }
    const QString tip = DiskTipText(m_oShownRows.at(index.row()).m_oDiskStatus);
    // Coloured in its own text: the application's tip palette, shared by every tip, stays as it is.
    QToolTip::showText(QCursor::pos(), tip, m_ui->tableView->viewport());
}

QString CStatusWindow::DiskTipText(const CDiskListInfo& disks)
{
    const QStringList lines = DevStatusText::DiskTipLines(disks);
    if (lines.isEmpty()) {
        return QString();
    }
    QStringList escaped;
    for (const QString& line : lines) {
        // Each line is escaped so that a '<' or '&' in disk text is not read as markup once the
        // lines are wrapped as rich text.
        escaped.append(line.toHtmlEscaped());
    }
    return QStringLiteral("<qt><font color=\"%1\">%2</font></qt>")
        .arg(VyPalette::kDiskRed.name(), escaped.join(QStringLiteral("<br>")));
}

void CStatusWindow::Repaint()
{
    // Paints the viewport at once, without a model reset, so selection and scroll position stay.
    m_ui->tableView->viewport()->repaint();
}
