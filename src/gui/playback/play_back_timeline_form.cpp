/*
 * Implements the playback timeline form: it owns the search result, each pane's camera, played
 * time and download-begin mark, and hands pointers to these containers to the record model, which
 * reads them whenever the timeline paints. Search results arrive through SetSearchResult,
 * AddCameraRecords or ReplaceCameraRecords, and each of these refreshes the record model and
 * rebuilds the file tree from the same map. In synchronised play a one-second timer advances a
 * floating play clock by the speed factor and centres the ruler on it. On the first tick of each
 * five it compares pane times with the clock; on the other four it asks the service which panes
 * have recording at that time, and it emits sync_time with the pause or resume entries it
 * collects. The form never plays anything itself: play, download and sync requests leave as
 * signals.
 */
#include "gui/playback/play_back_timeline_form.h"

#include "api/api_service.h"
#include "common/api_log.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/q_no_focus_delegate.h"
#include "gui/playback/file_tree_model.h"
#include "gui/playback/file_tree_node.h"
#include "gui/playback/play_back_snap_model_ex.h"
#include "gui/playback/record_result_model.h"
#include "gui/playback/time_line_view_header.h"
#include "ui_play_back_timeline_form.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace {
// Seconds of recording per second of wall time, by play speed code; negative
// plays backwards.
constexpr double kSpeedFactors[PlayBackTimelineForm::kSpeedCodes] = {
    -16, -8, -4, -2, -1, -0.5, -0.25, 0.25, 0.5, 1, 2, 4, 8, 16, 2, 4, 8, 16, -2, -4, -8, -16};
// How far, in seconds of wall time at the play speed, a pane may drift before
// it is corrected.
constexpr double kDriftSeconds = 5.0;
// Below this factor the clock runs backwards (or crawls) and the drift tests
// turn round.
constexpr double kForwardFactor = 0.25;
// All bits set; GetCameraOfRow and GetCurrentCamera return this for a pane without a camera.
constexpr VY_ULONGLONG kNoCamera = ~0ULL;
// A mask on the low 32 bits of a camera id; HasRecordAfter skips ids whose masked bits are all
// set.
constexpr VY_ULONGLONG kNoDevice = 0xFFFFFFFFULL;
constexpr int kFileTreeWidths[FileTreeModel::kColumns] = {300, 150, 150, 24, 20};
constexpr int kSnapWidths[] = {220, 600, 180, 100};
constexpr int kRecordTypeColumn = 2;
}  // namespace

PlayBackTimelineForm::PlayBackTimelineForm(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::PlayBackTimelineForm>())
{
    ui->setupUi(this);
    m_bSyncMode = false;
    // The lists must hold sixteen entries before the record model is built on pointers to them,
    // because pane code indexes them with at().
    ResetRows();
    // State 1 means a pane starts out counted as having recording, so CheckGaps first reports it
    // when the service answers 0.
    std::fill(std::begin(m_nRecordState), std::end(m_nRecordState), 1);
    std::fill(std::begin(m_bPaneSync), std::end(m_bPaneSync), false);
    m_timer.setInterval(kTickMs);
    m_timer.setSingleShot(false);

    m_pRecordModel = std::make_unique<RecordResultModel>(ui->tableView, &m_recordMap, &m_lstCameras, &m_lstPlayTimes,
                                                         &m_lstDownloadBegins);
    ui->tableView->setModel(m_pRecordModel.get());
    QHeaderView* ruler = ui->tableView->horizontalHeader();
    // Column 0 is wide enough for the pane label plus 40 px, column 2 stays at 20 px, and column
    // 1, where the record bars are painted, takes the rest of the width.
    ui->tableView->setColumnWidth(0, QFontMetrics(QApplication::font()).horizontalAdvance(tr("Window")) + 40);
    ui->tableView->setColumnWidth(2, 20);
    ruler->setSectionResizeMode(0, QHeaderView::Fixed);
    ruler->setSectionResizeMode(1, QHeaderView::Stretch);
    ruler->setSectionResizeMode(2, QHeaderView::Fixed);

    m_pSnapModel = std::make_unique<PlayBackSnapModelEx>(ui->tableView_Pic, &m_lstSnapshots);
    ui->tableView_Pic->setModel(m_pSnapModel.get());
    for (int column = 0; column < PlayBackSnapModelEx::kColumns; ++column) {
        ui->tableView_Pic->setColumnWidth(column, kSnapWidths[column]);
    }
    // Painted without a focus rectangle.
    auto* snapDelegate = new QNoFocusDelegate();
    // The table keeps its painter for as long as it lives.
    snapDelegate->setParent(ui->tableView_Pic);
    ui->tableView_Pic->setItemDelegate(snapDelegate);

    m_pFileTreeModel = std::make_unique<FileTreeModel>(ui->oFileTree);
    ui->oFileTree->setModel(m_pFileTreeModel.get());
    for (int column = 0; column < FileTreeModel::kColumns; ++column) {
        ui->oFileTree->setColumnWidth(column, kFileTreeWidths[column]);
        ui->oFileTree->header()->setSectionResizeMode(column, QHeaderView::Fixed);
    }
    ui->oFileTree->header()->setStretchLastSection(true);
    ui->oFileTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Value 1 selects the whole day through the slider's own slot.
    ui->verticalSlider->setMaximum(kSliderMax);
    ui->verticalSlider->setValue(kWholeDaySlider);

    ui->verticalSlider->setObjectName(QStringLiteral("playBackVerSlider"));
    ui->tableView->verticalScrollBar()->setObjectName(QStringLiteral("TimelineScrollbarVertical"));
    ui->oFileTree->verticalScrollBar()->setObjectName(QStringLiteral("fileScrollbarVertical"));
    ui->frame->setObjectName(QStringLiteral("PlayCtrlPanel1"));
    ui->pushButton_zoomin->setObjectName(QStringLiteral("TimelineZoomin"));
    ui->pushButton_zoomout->setObjectName(QStringLiteral("TimelineZoomout"));

    // Outside the by-name slots: its name names no child, so the by-name binding
    // would warn.
    connect(ui->tableView, &TimelineView::playRecord, this, &PlayBackTimelineForm::on_PlayRecord);
    connect(ui->tableView, &TimelineView::time_line_change, this, &PlayBackTimelineForm::OnTimelineWheel);
    connect(ui->tableView, &TimelineView::cur_row_changed, this, &PlayBackTimelineForm::cur_row_changed);
    connect(&m_timer, &QTimer::timeout, this, &PlayBackTimelineForm::OnSyncTimeOut);
    connect(ui->tableView_Pic, &TimelineViewPic::row_sel_changed, this, &PlayBackTimelineForm::row_sel_changed);
    connect(ui->tableView_Pic, &QAbstractItemView::entered, this, &PlayBackTimelineForm::mouseEnterPicView);

    ui->oFileTree->hide();
    ui->tableView_Pic->hide();
}

PlayBackTimelineForm::~PlayBackTimelineForm()
{
    // Stopped first so no timeout reaches OnSyncTimeOut while the members it reads are being
    // released.
    m_timer.stop();
    // The models go before the views, which read the form's lists while painting.
    m_pRecordModel.reset();
    m_pSnapModel.reset();
    m_pFileTreeModel.reset();
}

double PlayBackTimelineForm::SpeedFactor(int code)
{
    // Codes outside 0 to 21 give factor 0, so OnSyncTimeOut leaves the clock where it is.
    return code >= 0 && code < kSpeedCodes ? kSpeedFactors[code] : 0.0;
}

TimeLineViewHeader* PlayBackTimelineForm::Ruler() const
{
    return ui->tableView->GetHeader();
}

void PlayBackTimelineForm::RepaintTimeline()
{
    ui->tableView->viewport()->update();
}

int PlayBackTimelineForm::SetTimeRange(int start, int end)
{
    // A repeated range leaves the ruler and the zoom as they are.
    if (start == m_nRangeStart && end == m_nRangeEnd) {
        return kOk;
    }
    m_nRangeStart = start;
    m_nRangeEnd = end;
    Ruler()->SetDayRange(start, end);
    // The span is worked out in long. The slider stores the level in reverse: a level of 10 puts
    // the slider at 1, and valueChanged hands level 10 back to the ruler.
    const int level = TimeLineViewHeader::LevelForSpan(static_cast<long>(end) - start);
    ui->verticalSlider->setValue(kSliderMax - level);
    return kOk;
}

void PlayBackTimelineForm::AssignCameras(const QList<VY_ULONGLONG>& cameras, int recordType)
{
    for (int row = 0; row < kPanes; ++row) {
        // Rows past the end of the list get kNoCamera, so an empty list clears all sixteen rows.
        m_lstCameras[row] = row < cameras.size() ? cameras.at(row) : kNoCamera;
    }
    ui->tableView->SetRecordType(recordType);
}

int PlayBackTimelineForm::SetCameras(const QList<VY_ULONGLONG>& cameras, int recordType)
{
    AssignCameras(cameras, recordType);
    // QSlider emits valueChanged only when the value changes, so the zoom is left alone if the
    // slider already sits at the whole-day value.
    ui->verticalSlider->setValue(kWholeDaySlider);
    return kOk;
}

int PlayBackTimelineForm::SetDate(const QDate& date)
{
    if (!date.isValid()) {
        return kErrNotFound;
    }
    // Local noon is turned into seconds since the epoch for the ruler.
    const QDateTime noon(date, QTime(12, 0, 0), Qt::LocalTime);
    Ruler()->SetCenterTime(static_cast<long>(noon.toSecsSinceEpoch()));
    return kOk;
}

int PlayBackTimelineForm::SetSearchResult(const TimelineRecordMap& result)
{
    m_recordMap = result;
    // An empty result ends the service's time reporting, clears every played time to -1 and marks
    // play stopped. The timer keeps running unless it is stopped separately.
    if (result.empty()) {
        VYM_DEBUG("Close Get Time Thread-Set Map!");
        CServiceManager::GetInstance()->CloseGetTime();
        std::fill(m_lstPlayTimes.begin(), m_lstPlayTimes.end(), -1);
        RepaintTimeline();
        m_bStopped = true;
    }
    m_pRecordModel->RefreshAll();
    RebuildFileTree();
    return kOk;
}

int PlayBackTimelineForm::AddCameraRecords(VY_ULONGLONG camera, const std::list<CRecordBean>& records)
{
    // std::map::emplace leaves an existing entry unchanged.
    m_recordMap.emplace(camera, records);
    m_pRecordModel->RefreshAll();
    RebuildFileTree();
    return kOk;
}

int PlayBackTimelineForm::ReplaceCameraRecords(VY_ULONGLONG camera, const std::list<CRecordBean>& records)
{
    m_recordMap[camera] = records;
    m_pRecordModel->RefreshAll();
    RebuildFileTree();
    return kOk;
}

int PlayBackTimelineForm::ResetRows()
{
    // Each list grows to at least sixteen entries and then has every entry set to -1, so code
    // after this may index panes 0 to 15.
    for (QList<int>* list : {&m_lstPlayTimes, &m_lstDownloadBegins}) {
        while (list->size() < kPanes) {
            list->append(-1);
        }
        std::fill(list->begin(), list->end(), -1);
    }
    while (m_lstCameras.size() < kPanes) {
        m_lstCameras.append(kNoCamera);
    }
    std::fill(m_lstCameras.begin(), m_lstCameras.end(), kNoCamera);
    m_recordMap.clear();
    return kOk;
}

void PlayBackTimelineForm::RebuildFileTree()
{
    if (!m_pFileTreeModel) {
        return;
    }
    m_pFileTreeModel->Clear();
    // Cameras come out in ascending id order because the map is ordered; within a camera the
    // sections keep the order they arrived in.
    for (const auto& entry : m_recordMap) {
        FileTreeNode camera(nullptr);
        CFileItemBean& item = camera.GetItem();
        item.m_nType = CFileItemBean::kCameraItem;
        item.m_ullCameraId = entry.first;
        CCameraBean record;
        // A camera the group lookup does not find keeps an empty name.
        if (CServiceManager::GetInstance()->GroupGetCamera(entry.first, record) == 0) {
            item.m_strName = QString::fromStdString(record.m_strName);
        }
        FileTreeNode* cameraNode = m_pFileTreeModel->AddNode(&camera, nullptr);
        // A single local node is reused, and only its record changes before each AddNode call.
        FileTreeNode recording(nullptr);
        recording.GetItem().m_nType = CFileItemBean::kRecordItem;
        for (const CRecordBean& section : entry.second) {
            recording.GetItem().m_record = section;
            m_pFileTreeModel->AddNode(&recording, cameraNode);
        }
    }
    m_pFileTreeModel->Refresh();
}

int PlayBackTimelineForm::SetFileType(int type)
{
    // The lists are emptied before the type changes, so no recordings of the old source stay
    // listed.
    m_recordMap.clear();
    RebuildFileTree();
    m_nFileType = type;
    // Local pictures return early, so the file tree keeps the mode of the previous type.
    if (type == kLocalPictures) {
        return kOk;
    }
    ui->oFileTree->m_nMode = type;
    m_pFileTreeModel->SetMode(type);
    // The record-type column is visible only for device files.
    ui->oFileTree->setColumnHidden(kRecordTypeColumn, type != kDeviceFiles);
    return kOk;
}

int PlayBackTimelineForm::SetSmartMode(bool on)
{
    ui->tableView->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    ui->verticalSlider->setVisible(!on);
    return kOk;
}

int PlayBackTimelineForm::SetSnapshots(const QList<CSnapBean>& snapshots)
{
    m_lstSnapshots = snapshots;
    m_pSnapModel->RefreshAll();
    return kOk;
}

int PlayBackTimelineForm::SelectSnapshotRow(int row)
{
    // Rows outside the snapshot list select nothing.
    if (row < 0 || row >= m_lstSnapshots.size()) {
        return kErrNotFound;
    }
    ui->tableView_Pic->selectRow(row);
    return kOk;
}

VY_ULONGLONG PlayBackTimelineForm::GetCameraOfRow(int row) const
{
    return row >= 0 && row < kPanes ? m_lstCameras.at(row) : kNoCamera;
}

VY_ULONGLONG PlayBackTimelineForm::GetCurrentCamera() const
{
    const int row = ui->tableView->GetDelegate()->GetCurrentRow();
    // A framed row of 16 or above yields kNoCamera here, because GetCameraOfRow accepts only 0 to
    // 15.
    return row < 0 ? kNoCamera : GetCameraOfRow(row);
}

int PlayBackTimelineForm::SetCurrentRow(int row)
{
    ui->tableView->SetCurrentRow(row);
    update();
    RepaintTimeline();
    return kOk;
}

void PlayBackTimelineForm::SetRowFilter(std::function<bool(int row)> filter)
{
    ui->tableView->SetRowFilter(std::move(filter));
}

int PlayBackTimelineForm::GetCameraRecords(VY_ULONGLONG camera, std::list<CRecordBean>& out) const
{
    const auto found = m_recordMap.find(camera);
    if (found == m_recordMap.end()) {
        return kErrNotFound;
    }
    out = found->second;
    return kOk;
}

int PlayBackTimelineForm::GetRecordMap(TimelineRecordMap& out) const
{
    out = m_recordMap;
    return kOk;
}

int PlayBackTimelineForm::GetSelectedFileRecord(CRecordBean& out) const
{
    const FileTreeNode* node = ui->oFileTree->GetCurrentNode();
    if (node == nullptr || node->IsCamera()) {
        return kErrNotFound;
    }
    out = node->GetItem().m_record;
    return kOk;
}

int PlayBackTimelineForm::RefreshRecordBean(VY_ULONGLONG camera, int time, CRecordBean& record)
{
    const auto found = m_recordMap.find(camera);
    if (found != m_recordMap.end()) {
        // The first recording whose inclusive begin and end bound the time wins. Example: with
        // 100–200 listed before 200–300, time 200 picks 100–200.
        const auto holding = std::find_if(found->second.begin(), found->second.end(), [time](const CRecordBean& r) {
            return r.m_nBeginTime <= time && time <= r.m_nEndTime;
        });
        if (holding != found->second.end()) {
            record = *holding;
        }
    }
    // The file model is handed the record even when no recording matched, and it then holds
    // whatever the caller passed in.
    m_pFileTreeModel->SetCurrentRecord(record);
    if (ui->oFileTree->isVisible()) {
        // Shown afresh so the mark moves at once.
        ui->oFileTree->hide();
        ui->oFileTree->show();
    }
    return kOk;
}

int PlayBackTimelineForm::SetPlaySpeed(int code)
{
    if (code < 0 || code >= kSpeedCodes) {
        return kErrNotFound;
    }
    m_nPlaySpeed = code;
    return kOk;
}

void PlayBackTimelineForm::SetTimerActive(bool on)
{
    if (on && !m_timer.isActive()) {
        m_timer.start();
    } else if (!on && m_timer.isActive()) {
        m_timer.stop();
    }
}

int PlayBackTimelineForm::SetSyncMode(bool on)
{
    m_bSyncMode = on;
    ui->tableView->SetSyncMode(on);
    // The clock runs only while synchronised play is both on and running.
    SetTimerActive(on && m_bRunning);
    return kOk;
}

int PlayBackTimelineForm::SetPaused(bool paused)
{
    m_bRunning = !paused;
    // Unlike SetSyncMode, this starts or stops the timer without checking the sync flag.
    SetTimerActive(!paused);
    return kOk;
}

int PlayBackTimelineForm::SetStopped(bool stopped)
{
    m_bStopped = stopped;
    SetTimerActive(!stopped);
    return kOk;
}

int PlayBackTimelineForm::GetCurrentTime() const
{
    return Ruler()->GetCenterTime();
}

int PlayBackTimelineForm::GetViewStartTime() const
{
    return Ruler()->GetStartTime();
}

int PlayBackTimelineForm::SetPlayClock(int time)
{
    m_dPlayClock = time;
    return kOk;
}

int PlayBackTimelineForm::UpdatePlayTimes(const QList<int>& times, bool syncPlay)
{
    // A report is skipped when the flag is clear, and skipping it sets the flag. SetPanePlayTime
    // clears it, so the next report cannot at once overwrite the time just set.
    if (!m_bTimesValid) {
        m_bTimesValid = true;
        return kOk;
    }
    // Only as many panes as both lists hold are copied. A shorter report leaves the remaining
    // panes as they were, and extra entries are ignored.
    const int count = std::min<int>(times.size(), m_lstPlayTimes.size());
    for (int i = 0; i < count; ++i) {
        m_lstPlayTimes[i] = times.at(i);
    }
    if (syncPlay && !m_bStopped) {
        // Sets the flag and starts the timer directly, without passing sync mode on to the
        // timeline view as SetSyncMode does.
        m_bSyncMode = true;
        SetTimerActive(true);
    }
    RepaintTimeline();
    return kOk;
}

int PlayBackTimelineForm::SetPanePlayTime(int pane, int time)
{
    if (pane < 0 || pane >= kPanes) {
        return kErrNotFound;
    }
    m_lstPlayTimes[pane] = time;
    RepaintTimeline();
    m_bTimesValid = false;
    return kOk;
}

int PlayBackTimelineForm::SetPaneSynced(int pane)
{
    if (pane < 0 || pane >= kPanes) {
        return kErrNotFound;
    }
    m_bPaneSync[pane] = true;
    return kOk;
}

int PlayBackTimelineForm::SetDownloadBegin(int pane, int time)
{
    if (pane < 0 || pane >= kPanes) {
        return kErrNotFound;
    }
    m_lstDownloadBegins[pane] = time;
    return kOk;
}

bool PlayBackTimelineForm::ResetDownloadBegin(int pane)
{
    if (pane < 0 || pane >= kPanes) {
        return false;
    }
    m_lstDownloadBegins[pane] = -1;
    return true;
}

int PlayBackTimelineForm::ResetSyncState()
{
    std::fill(std::begin(m_nRecordState), std::end(m_nRecordState), 1);
    std::fill(std::begin(m_bPaneSync), std::end(m_bPaneSync), false);
    // The next timeout moves the tick to 2, so the first drift check comes four ticks later.
    m_nTick = 1;
    return kOk;
}

int PlayBackTimelineForm::SetCamerasAndRange(const QList<VY_ULONGLONG>& cameras, int start, int end, int recordType)
{
    m_recordMap.clear();
    AssignCameras(cameras, recordType);
    SetTimeRange(start, end);
    // Applied after SetTimeRange, so the whole-day zoom replaces the level that the range chose.
    ui->verticalSlider->setValue(kWholeDaySlider);
    return kOk;
}

bool PlayBackTimelineForm::HasRecordAfter(int time) const
{
    for (const auto& entry : m_recordMap) {
        // Only the low 32 bits are tested; the remaining bits may hold anything.
        if ((entry.first & kNoDevice) == kNoDevice) {
            continue;
        }
        // The lists keep the order the service gave, which need not be by time: any
        // end counts.
        const bool later = std::any_of(entry.second.begin(), entry.second.end(),
                                       [time](const CRecordBean& record) { return record.m_nEndTime > time; });
        if (later) {
            return true;
        }
    }
    return false;
}

void PlayBackTimelineForm::ShowInfo(const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(1, text, std::string(), -1));
}

void PlayBackTimelineForm::on_PlayRecord(VY_ULONGLONG camera, VY_INT pane, VY_INT time)
{
    if (!m_bSyncMode) {
        Q_EMIT playRecord(camera, pane, time);
        return;
    }
    if (!HasRecordAfter(time)) {
        // The teller gets the first chance to explain. The generic notice appears only when no
        // teller is set or it returns false, and play does not start in either case.
        if (!m_oNothingAfterTeller || !m_oNothingAfterTeller()) {
            ShowInfo(tr("No recording after the time."));
        }
        return;
    }
    // The clock restarts at the chosen time and the timer is started directly, even when sync play
    // was marked stopped.
    m_bRunning = true;
    m_dPlayClock = time;
    m_timer.start();
    Q_EMIT playSyncRecord(camera, pane, time);
}

void PlayBackTimelineForm::on_pushButton_zoomin_clicked()
{
    // One slider step in is one ruler level down; QSlider clamps the value to its range, so extra
    // clicks at the ends change nothing.
    ui->verticalSlider->setValue(ui->verticalSlider->value() + 1);
}

void PlayBackTimelineForm::on_pushButton_zoomout_clicked()
{
    ui->verticalSlider->setValue(ui->verticalSlider->value() - 1);
}

void PlayBackTimelineForm::on_verticalSlider_valueChanged(int value)
{
    // Value 0 names no level: the ruler keeps the one it has.
    if (ui->tableView != nullptr && Ruler() != nullptr) {
        Ruler()->SetZoomLevel(kSliderMax - value);
    }
}

void PlayBackTimelineForm::OnTimelineWheel(bool zoomIn)
{
    // A wheel step moves the slider like the zoom buttons, so the slider and the ruler stay in
    // step.
    ui->verticalSlider->setValue(ui->verticalSlider->value() + (zoomIn ? 1 : -1));
}

CSyncTime PlayBackTimelineForm::MakeSyncTime(VY_ULONGLONG camera, int pane, int time, int action) const
{
    CSyncTime entry;
    // The unsigned camera id is stored as a signed value.
    entry.m_llValue = static_cast<long long>(camera);
    entry.m_nPaneIndex = pane;
    entry.m_nTime = time;
    entry.m_nMode = action;
    return entry;
}

bool PlayBackTimelineForm::TakesPart(int pane) const
{
    // Only panes with a positive played time and a recorded sync confirmation take part. Panes
    // reset to -1 and panes at 0 are passed over.
    return m_lstPlayTimes.at(pane) > 0 && m_bPaneSync[pane];
}

void PlayBackTimelineForm::CheckDrift(double factor, int clock, QList<CSyncTime>& entries) const
{
    // Reach is the drift allowance in recording seconds and carries the sign of the factor.
    // Example: factor 2 gives 10, factor -2 gives -10.
    const double reach = kDriftSeconds * factor;
    for (int pane = 0; pane < kPanes; ++pane) {
        if (!TakesPart(pane)) {
            continue;
        }
        const double played = m_lstPlayTimes.at(pane);
        const VY_ULONGLONG camera = m_lstCameras.at(pane);
        if (factor >= kForwardFactor) {
            // Forward example: factor 1, clock 100. A pane at 106 is more than 5 ahead and gets a
            // pause; a pane at 94 is below 95 and gets a resume. Both tests use the unrounded
            // clock, while entries carry the truncated one.
            if (played > m_dPlayClock + reach) {
                entries.append(MakeSyncTime(camera, pane, clock, kPause));
            } else if (m_dPlayClock - reach > played) {
                entries.append(MakeSyncTime(camera, pane, clock, kResume));
            }
            continue;
        }
        // Backwards a pane at an earlier time is ahead in the playing direction.
        if (m_dPlayClock + reach > played) {
            entries.append(MakeSyncTime(camera, pane, clock, kPause));
        }
        if (played > m_dPlayClock - reach) {
            entries.append(MakeSyncTime(camera, pane, clock, kResume));
        }
    }
}

void PlayBackTimelineForm::CheckGaps(int clock, QList<CSyncTime>& entries)
{
    // The service fills one state per pane; zeroing the array first means a pane it leaves unset
    // reads as 0.
    int states[kPanes] = {};
    CServiceManager::GetInstance()->AvGetRecordByTime(clock, states);
    for (int pane = 0; pane < kPanes; ++pane) {
        if (!TakesPart(pane)) {
            continue;
        }
        const int state = states[pane];
        // Only the states 0 and 1 are acted on, and only when they differ from the last one
        // recorded, so one gap yields one pause and its end one resume.
        if ((state != 0 && state != 1) || state == m_nRecordState[pane]) {
            continue;
        }
        m_nRecordState[pane] = state;
        entries.append(MakeSyncTime(m_lstCameras.at(pane), pane, clock, state == 0 ? kPause : kResume));
    }
}

void PlayBackTimelineForm::OnSyncTimeOut()
{
    const double factor = SpeedFactor(m_nPlaySpeed);
    // One recording-second step per one-second tick. At factor -0.5 a clock of 100 becomes 99.5,
    // and the ruler centres on 99 because the cast truncates toward zero.
    m_dPlayClock += factor;
    const int clock = static_cast<int>(m_dPlayClock);
    Ruler()->SetCenterTime(static_cast<long>(clock));
    // The tick counts 1 to 5 and then returns to 1. It starts at 0, so the first timeout already
    // lands on the drift tick.
    m_nTick = m_nTick % 5 != 0 ? m_nTick + 1 : 1;

    QList<CSyncTime> entries;
    if (m_nTick == kDriftTick) {
        CheckDrift(factor, clock, entries);
    } else {
        CheckGaps(clock, entries);
    }
    if (!entries.isEmpty()) {
        Q_EMIT sync_time(entries);
    }
}

void PlayBackTimelineForm::on_oFileTree_clicked(const QModelIndex& index)
{
    // Only the download column in device mode starts downloads; other clicks just select.
    if (index.column() != FileTreeModel::kDownloadColumn || m_nFileType != kDeviceFiles) {
        return;
    }
    const FileTreeNode* node = m_pFileTreeModel->GetNode(index);
    if (node == nullptr) {
        return;
    }
    // The request starts default-built, and only the camera, the begin and the end are copied into
    // it.
    const auto download = [this](const CRecordBean& section) {
        // Only what a download needs: the camera and the period.
        CRecordBean request;
        request.m_llCameraId = section.m_llCameraId;
        request.m_nBeginTime = section.m_nBeginTime;
        request.m_nEndTime = section.m_nEndTime;
        Q_EMIT downloadSig(request);
    };
    if (!node->IsCamera()) {
        download(node->GetItem().m_record);
        return;
    }
    // A camera row downloads each checked recording under it, one signal per recording; with none
    // checked the operator is asked to pick one.
    bool any = false;
    for (int row = 0; row < node->ChildCount(); ++row) {
        const FileTreeNode* child = node->Child(row);
        if (child->IsChecked()) {
            any = true;
            download(child->GetItem().m_record);
        }
    }
    if (!any) {
        ShowInfo(tr("Please select a record."));
    }
}

void PlayBackTimelineForm::on_oFileTree_doubleClicked(const QModelIndex& index)
{
    const FileTreeNode* node = m_pFileTreeModel->GetNode(index);
    if (node != nullptr && !node->IsCamera()) {
        // The signal carries no record; a receiver can read the current one through
        // GetSelectedFileRecord.
        Q_EMIT play_file();
    }
}

void PlayBackTimelineForm::mouseEnterPicView(const QModelIndex& index)
{
    m_pSnapModel->SetHoverRow(index.row());
}

void PlayBackTimelineForm::onShowModeChanged(VY_INT mode)
{
    // Modes other than 0, 1 or 2 are ignored, so the current view stays as it is.
    if (mode < 0 || mode > 2) {
        return;
    }
    m_nShowMode = mode;
    ui->oFileTree->setVisible(mode == 1);
    // The control frame with the zoom buttons is shown only together with the timeline.
    ui->frame->setVisible(mode == 0);
    ui->tableView->setVisible(mode == 0);
    ui->tableView_Pic->setVisible(mode == 2);
}
