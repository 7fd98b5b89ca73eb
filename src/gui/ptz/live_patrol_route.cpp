/*
 * Dialog that edits one patrol route of a PTZ camera as a table of steps. Each TableRowData in
 * m_oRows holds the widgets of table row i, and m_nRowCount counts the rows; add, delete and the
 * move buttons keep both in step, and moves swap row contents rather than widgets. LoadRoute
 * either picks a new route number or parses m_strRouteText, then reads the presets and, when
 * needed, the route's steps into rows. OK reads each table row back into pairs of preset and pause
 * text, turns them into steps, writes the route and emits its text.
 */
#include "gui/ptz/live_patrol_route.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/vy_edit.h"
#include "gui/ptz/patrol_route_logic.h"
#include "gui/ptz/patrol_route_text.h"
#include "gui/ptz/ptz_input.h"
#include "gui/ptz/table_row_data.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "ui_live_patrol_route.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QKeyEvent>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {
constexpr int kNameMin = 1;
constexpr int kNameMax = 20;
constexpr int kRowHeight = 25;
constexpr int kCompactNumberMax = 4;
// Error code whose text TxtErrCode gives when Add reaches the step limit.
constexpr int kErrRouteFull = 5041;
// Lower bounds on the widths of the leading columns, by index; the constructor widens each one to
// fit its header and its combo box.
constexpr int kColumnWidths[] = {25, 140, 85, 100, 100, 100};
}  // namespace

LivePatrolRoute::LivePatrolRoute(QWidget* parent) : QDialog(parent), m_ui(new Ui::LivePatrolRoute)
{
    m_ui->setupUi(this);
    m_ui->oName->SetType(VyEdit::TypeName, kNameMax, kNameMin);
    PtzInput::LimitName(m_ui->oName, kNameMax);
    m_ui->oNumber->setReadOnly(true);

    QTableWidget* table = m_ui->tableWidget;
    table->setColumnCount(TableRowData::ColumnCount);
    table->setHorizontalHeaderLabels({QString::fromUtf8("\u221a"), tr("Action"), tr("Speed"), tr("Keep Rotating"),
                                      tr("Duration(ms)"), tr("Preset"), tr("Pause(ms)")});
    // A column is never narrower than its header text, nor than the widest entry of the box a row
    // places in it (beside the grid line), in the current font and style.
    table->horizontalHeader()->ensurePolished();
    // A throwaway row whose combo boxes are measured for the widths below.
    const TableRowData sample;
    const int gridLine = table->showGrid() ? 1 : 0;
    int columns = 0;
    for (int column = 0; column < static_cast<int>(std::size(kColumnWidths)); ++column) {
        // For example, column 1 starts at 140; a header hint of 150 gives 150, and an action box
        // needing 160 with the grid shown gives 161.
        int width = std::max(kColumnWidths[column], table->horizontalHeader()->sectionSizeHint(column));
        if (auto* box = qobject_cast<QComboBox*>(sample.Widget(column))) {
            box->ensurePolished();
            width = std::max(width, box->minimumSizeHint().width() + gridLine);
        }
        table->setColumnWidth(column, width);
        columns += width;
    }
    // The last column takes what is left: the table is kept wide enough for its header as well.
    columns += table->horizontalHeader()->sectionSizeHint(TableRowData::ColumnCount - 1);
    // The minimum width adds the vertical header, both frame edges and a vertical scroll bar, so
    // all columns fit even when the bar shows.
    table->setMinimumWidth(columns + table->verticalHeader()->sizeHint().width() + 2 * table->frameWidth() +
                           table->verticalScrollBar()->sizeHint().width());

    // The style sheet's name for dialog buttons; the slots are bound by name already.
    for (QPushButton* button : {m_ui->btnAddRoute, m_ui->btnDelRoute, m_ui->btnTop, m_ui->btnUp, m_ui->btnDown,
                                m_ui->btnBottom, m_ui->btnOK, m_ui->btnCancel}) {
        button->setObjectName(QStringLiteral("btnPublic"));
    }
    // A press on the check column's header toggles every row; see widgetHeaderClicked.
    connect(table->horizontalHeader(), &QHeaderView::sectionPressed, this, &LivePatrolRoute::widgetHeaderClicked);
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
}

LivePatrolRoute::~LivePatrolRoute()
{
    // The table deletes the placed widgets; the row objects are ours.
    qDeleteAll(m_oRows);
    delete m_ui;
}

TableRowData* LivePatrolRoute::GetRow(int index) const
{
    // An index out of range gives nullptr.
    return m_oRows.value(index, nullptr);
}

int LivePatrolRoute::SetCamera(int devId, bool compact)
{
    m_nDevId = devId;
    m_bCompact = compact;
    // Otherwise the name stays editable and the number keeps the range the form gives it.
    if (compact) {
        // Compact routes are named by their number.
        m_ui->oName->clear();
        m_ui->oName->setReadOnly(true);
        m_ui->oNumber->SetNumberRange(kCompactNumberMax, 1);
    }
    return 0;
}

void LivePatrolRoute::PostError(const QString& text) const
{
    PopInfo::GetInstance()->AddMsg(PopMsg(0, text, std::string(), -1));
}

int LivePatrolRoute::LoadRoute()
{
    CServiceManager* service = CServiceManager::GetInstance();
    // The presets are read again on every load; a failure returns before the number, name or rows
    // change.
    m_oPresets.clear();
    if (const int result = service->PtzGetPresetList(m_nDevId, m_oPresets)) {
        PostError(TxtErrCode::GetInstance()->GetText(result));
        return result;
    }
    m_strRouteName.clear();
    m_nRouteNumber = -1;
    bool load = true;

    // An empty text asks for a new route: ChooseNewRoute picks its number and name from the
    // camera's routes, and a non-negative loadId also loads that route's steps.
    if (m_strRouteText.isEmpty()) {
        std::list<CResourceBean> routes;
        service->PtzGetPresetCruiseList(m_nDevId, routes);
        const PatrolRouteLogic::NewRoute chosen = PatrolRouteLogic::ChooseNewRoute(routes, m_bCompact);
        m_nRouteNumber = chosen.number;
        m_strRouteName = chosen.name;
        load = chosen.loadId >= 0;
    } else if (PatrolRouteText::Parse(m_strRouteText, m_nRouteNumber, m_strRouteName) != PatrolRouteText::kOk) {
        return 0;
    }

    // Reached only when the text parsed or a new route was chosen; text that Parse rejects has
    // already ended the load with 0, before the fields are set.
    m_ui->oNumber->setText(QString::number(m_nRouteNumber));
    m_ui->oName->setText(m_strRouteName);
    if (!load)
        return 0;

    CCruiseBean route;
    // In compact mode the route's name is its id written in digits.
    route.m_nCruiseId = PatrolRouteLogic::RouteId(m_nRouteNumber, m_bCompact);
    route.m_strName = m_bCompact ? std::to_string(route.m_nCruiseId) : m_strRouteName.toStdString();
    if (const int result = service->PtzGetCruise(m_nDevId, route)) {
        PostError(TxtErrCode::GetInstance()->GetText(result));
        return result;
    }
    return FillRows(route);
}

TableRowData* LivePatrolRoute::NewRow()
{
    auto* row = new TableRowData;
    row->FillPresets(m_oPresets);
    return row;
}

int LivePatrolRoute::FillRows(const CCruiseBean& route)
{
    qDeleteAll(m_oRows);
    m_oRows.clear();
    m_nRowCount = 0;
    // StepsToRows turns the device's track list into rows, and each row gets one TableRowData.
    for (const PatrolRouteLogic::Row& loaded : PatrolRouteLogic::StepsToRows(route.m_oTrackList)) {
        TableRowData* row = NewRow();
        row->ActionCombo()->setCurrentIndex(loaded.action);
        int preset = -1;
        // For example, with presets 3, 7 and 9, a step for preset 7 picks index 1 and a step for
        // preset 5 picks index 0.
        if (loaded.action == PatrolRouteLogic::kGotoPreset) {
            // The first preset with the step's number; the first preset when none has it.
            preset = m_oPresets.empty() ? -1 : 0;
            int index = 0;
            for (const CResourceBean& known : m_oPresets) {
                if (known.m_nId == loaded.preset) {
                    preset = index;
                    break;
                }
                ++index;
            }
        }
        row->PresetCombo()->setCurrentIndex(preset);
        row->SpeedCombo()->setCurrentIndex(loaded.speed);
        row->KeepRotatingBox()->setChecked(loaded.keepRotating);
        row->DurationEdit()->setText(loaded.duration);
        row->PauseEdit()->setText(loaded.pause);
        m_oRows.append(row);
        // InsertRow then sets the action to go-to-preset and clears the speed, so those two combos
        // end with its values rather than the loaded ones.
        InsertRow(m_nRowCount, row);
        ++m_nRowCount;
    }
    return 0;
}

int LivePatrolRoute::InsertRow(int index, TableRowData* row)
{
    QTableWidget* table = m_ui->tableWidget;
    table->insertRow(index);
    table->setRowHeight(index, kRowHeight);
    for (int column = 0; column < TableRowData::ColumnCount; ++column)
        table->setCellWidget(index, column, row->Widget(column));
    // The editor writes preset steps only.
    row->ActionCombo()->setCurrentIndex(TableRowData::kGotoPreset);
    row->ActionCombo()->setEnabled(false);
    row->SpeedCombo()->setCurrentIndex(-1);
    row->SpeedCombo()->setEnabled(false);
    return 0;
}

void LivePatrolRoute::on_btnAddRoute_clicked()
{
    // At the step limit for the mode, Add only posts the route-full text.
    if (m_nRowCount >= PatrolRouteLogic::StepLimit(m_bCompact)) {
        PostError(TxtErrCode::GetInstance()->GetText(kErrRouteFull));
        return;
    }
    TableRowData* row = NewRow();
    m_oRows.append(row);
    InsertRow(m_nRowCount, row);
    ++m_nRowCount;
}

void LivePatrolRoute::on_btnDelRoute_clicked()
{
    // Walking from the end keeps valid the indices of rows not yet visited, and removing from the
    // table and the list together keeps entry i on table row i.
    for (int i = m_oRows.size() - 1; i >= 0; --i) {
        if (!m_oRows.at(i)->CheckBox()->isChecked())
            continue;
        m_ui->tableWidget->removeRow(i);
        delete m_oRows.takeAt(i);
        --m_nRowCount;
    }
}

int LivePatrolRoute::GetSelectedRow()
{
    // A row index comes back only when exactly one row is checked; no checked row or several post
    // a message and give -1.
    int selected = -1;
    int count = 0;
    for (int i = 0; i < m_oRows.size(); ++i) {
        if (m_oRows.at(i)->CheckBox()->isChecked()) {
            selected = i;
            ++count;
        }
    }
    if (count == 1)
        return selected;
    PostError(tr("Please select a row."));
    return -1;
}

void LivePatrolRoute::on_btnUp_clicked()
{
    // The first row and -1 fail the lower bound below, so nothing moves.
    const int s = GetSelectedRow();
    if (s >= 1 && s <= m_nRowCount - 1)
        SwapRows(s, s - 1);
}

void LivePatrolRoute::on_btnDown_clicked()
{
    const int s = GetSelectedRow();
    if (s >= 0 && s <= m_nRowCount - 2)
        SwapRows(s, s + 1);
}

void LivePatrolRoute::on_btnTop_clicked()
{
    const int s = GetSelectedRow();
    // Each Up finds the checked row again, one place higher because the check moved with the
    // contents; for example, s = 3 takes three Ups to reach row 0.
    for (int i = 0; i < s; ++i)
        on_btnUp_clicked();
}

void LivePatrolRoute::on_btnBottom_clicked()
{
    const int s = GetSelectedRow();
    // For example, with 5 rows and s = 1, three Downs take the row to index 4; the last row and -1
    // return here.
    if (s < 0 || s > m_nRowCount - 2)
        return;
    for (int i = 0; i < m_nRowCount - 1 - s; ++i)
        on_btnDown_clicked();
}

int LivePatrolRoute::SwapRows(int a, int b)
{
    TableRowData* rowA = m_oRows.value(a, nullptr);
    TableRowData* rowB = m_oRows.value(b, nullptr);
    // An index outside m_oRows gives 1 and swaps nothing.
    if (rowA == nullptr || rowB == nullptr)
        return 1;
    // The widgets stay in their cells; their contents change places.
    const TableRowData::State stateA = rowA->GetState();
    const TableRowData::State stateB = rowB->GetState();
    rowA->SetState(stateB);
    rowB->SetState(stateA);
    // Keep rotating disables duration and pause; rows without it keep whatever enabled state they
    // had.
    for (TableRowData* row : {rowA, rowB}) {
        if (row->KeepRotatingBox()->isChecked()) {
            row->DurationEdit()->setEnabled(false);
            row->PauseEdit()->setEnabled(false);
        }
    }
    return 0;
}

void LivePatrolRoute::widgetHeaderClicked(int column)
{
    if (column != TableRowData::ColCheck || m_oRows.isEmpty())
        return;
    // The first row's box decides: if it is checked, every box is cleared, otherwise every box is
    // checked.
    const bool check = !m_oRows.first()->CheckBox()->isChecked();
    for (TableRowData* row : qAsConst(m_oRows))
        row->CheckBox()->setChecked(check);
}

int LivePatrolRoute::ReadRow(TableRowData& row, int index) const
{
    const QTableWidget* table = m_ui->tableWidget;
    // Reads the widgets the table holds at that row, not m_oRows; a missing widget or one of
    // another type gives 1.
    if (index < 0 || index >= table->rowCount())
        return 1;
    auto* check = qobject_cast<QCheckBox*>(table->cellWidget(index, TableRowData::ColCheck));
    auto* action = qobject_cast<QComboBox*>(table->cellWidget(index, TableRowData::ColAction));
    auto* speed = qobject_cast<QComboBox*>(table->cellWidget(index, TableRowData::ColSpeed));
    auto* keep = qobject_cast<QCheckBox*>(table->cellWidget(index, TableRowData::ColKeepRotating));
    auto* duration = qobject_cast<QLineEdit*>(table->cellWidget(index, TableRowData::ColDuration));
    auto* preset = qobject_cast<QComboBox*>(table->cellWidget(index, TableRowData::ColPreset));
    auto* pause = qobject_cast<QLineEdit*>(table->cellWidget(index, TableRowData::ColPause));
    if (!check || !action || !speed || !keep || !duration || !preset || !pause)
        return 1;
    TableRowData::State state;
    state.checked = check->isChecked();
    state.action = action->currentIndex();
    state.speed = speed->currentIndex();
    state.keepRotating = keep->isChecked();
    state.duration = duration->text();
    state.preset = preset->currentIndex();
    state.pause = pause->text();
    // The result is SetState's.
    return row.SetState(state);
}

void LivePatrolRoute::on_btnOK_clicked()
{
    const QString numberText = m_ui->oNumber->text();
    // The name as the camera stores it, for the check and the text handed back to the panel.
    const QString nameText = PtzInput::StoredName(m_ui->oName->text());
    // Computed before the checks; number text that does not parse gives toInt's 0.
    const int routeId = PatrolRouteLogic::RouteId(numberText.toInt(), m_bCompact);
    // Compact routes are named by their number, so only the other mode needs a name.
    if (!m_bCompact && nameText.isEmpty()) {
        PostError(tr("Please input a route name."));
        return;
    }
    if (m_nRowCount == 0) {
        PostError(tr("The list cannot be empty."));
        return;
    }

    CServiceManager* service = CServiceManager::GetInstance();
    CCruiseBean route;
    route.m_nCruiseId = routeId;
    if (m_bCompact) {
        route.m_strName = std::to_string(routeId);
    } else {
        // The camera's route list is read at OK, so the name check sees the routes as they are
        // now.
        std::list<CResourceBean> routes;
        service->PtzGetCruiseList(m_nDevId, routes);
        if (PatrolRouteLogic::NameTaken(routes, nameText, routeId)) {
            PostError(tr("The route name already exists. Please try again."));
            return;
        }
        route.m_strName = nameText.toStdString();
    }

    const int limit = PatrolRouteLogic::StepLimit(m_bCompact);
    QList<QPair<QString, QString>> cells;
    // Rows beyond the step limit are neither read nor sent.
    for (int i = 0; i < m_nRowCount && i < limit; ++i) {
        // A scratch row reads the cells, as the table holds them now.
        const std::unique_ptr<TableRowData> scratch(NewRow());
        ReadRow(*scratch, i);
        cells.append(qMakePair(scratch->PresetCombo()->currentText(), scratch->PauseEdit()->text()));
    }
    // Any result from RowsToSteps other than kOk is reported as an empty preset.
    if (PatrolRouteLogic::RowsToSteps(cells, limit, route.m_oTrackList) != PatrolRouteLogic::kOk) {
        PostError(tr("The preset cannot be empty."));
        return;
    }
    if (const int result = service->PtzSetCruise(m_nDevId, route)) {
        PostError(TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    // For example, route 2 named Gate is sent as "2[Gate]".
    Q_EMIT sendPatrolRoute(QStringLiteral("%1[%2]").arg(numberText, nameText));
    Q_EMIT closeDlg();
    accept();
}

void LivePatrolRoute::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_Escape:
            event->accept();
            // Escape goes through on_btnCancel_clicked, so closeDlg is emitted just as for the
            // Cancel button.
            on_btnCancel_clicked();
            return;
        // Return and Enter are taken here and go no further.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void LivePatrolRoute::on_btnCancel_clicked()
{
    // closeDlg comes before close, as OK's emit comes before accept.
    Q_EMIT closeDlg();
    close();
}
