/*
 * Runs a record search for one camera on the date in the date edit and feeds the results to the
 * timeline, keeping that camera's segments to check the chosen start time. The constructor
 * triggers the first search, and each later date change repeats it. A time from the OK button or a
 * timeline click is stored in m_nChosenTime and accepted only when HasRecordAfter finds a segment
 * that ends later.
 */
#include "gui/tvwall/wall_query_record.h"

#include "api/api_service.h"
#include "gui/playback/play_back_timeline_form.h"
#include "gui/tvwall/wall_pop.h"
#include "records/api_data_record.h"
#include "ui_wall_query_record.h"
#include "util/api_util.h"

#include <QDateTime>

namespace {

// Recorder searches for this dialog come back as found, unfiltered and not kept by the service.
constexpr int kRequester = 100;
constexpr int kRecorderSource = 1;
constexpr int kAllTypes = 255;

}  // namespace

WallQueryRecord::WallQueryRecord(VY_ULONGLONG camera, QWidget* parent)
    : DialogEx(parent), m_pRecords(new std::list<CRecordBean>), m_ui(new Ui::WallQueryRecord), m_ullCamera(camera)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->oSearchResult->SetSmartMode(true);
    m_ui->btnOK->setObjectName(QStringLiteral("btnPublic"));
    m_ui->dateEdit->setObjectName(QStringLiteral("NoPopupDateTimeEdit"));
    m_ui->timeEdit->setObjectName(QStringLiteral("NoPopupDateTimeEdit"));
    connect(m_ui->dateEdit, &QDateEdit::dateChanged, this, &WallQueryRecord::OnDateChanged);
    connect(m_ui->oSearchResult, &PlayBackTimelineForm::playRecord, this, &WallQueryRecord::OnPlayRecord);
    const QDate today = QDate::currentDate();
    // setDate with the date already shown emits no dateChanged, so the search is called directly
    // in that case.
    if (m_ui->dateEdit->date() == today) {
        OnDateChanged(today);
    } else {
        m_ui->dateEdit->setDate(today);
    }
}

WallQueryRecord::~WallQueryRecord()
{
    delete m_ui;
    delete m_pRecords;
}

QDateEdit* WallQueryRecord::GetDateEdit() const
{
    return m_ui->dateEdit;
}

QTimeEdit* WallQueryRecord::GetTimeEdit() const
{
    return m_ui->timeEdit;
}

PlayBackTimelineForm* WallQueryRecord::GetTimeline() const
{
    return m_ui->oSearchResult;
}

// Both bounds use local time, so a normal day gives end - start = 86400 and a daylight-saving
// change day gives an hour less or more.
void WallQueryRecord::DayBounds(const QDate& date, int* start, int* end)
{
    *start = static_cast<int>(QDateTime(date, QTime(0, 0, 0), Qt::LocalTime).toTime_t());
    *end = static_cast<int>(QDateTime(date.addDays(1), QTime(0, 0, 0), Qt::LocalTime).toTime_t());
}

void WallQueryRecord::OnDateChanged(const QDate& date)
{
    int start = 0;
    int end = 0;
    DayBounds(date, &start, &end);
    const std::list<unsigned long long> cameras{m_ullCamera};
    CSearchResult result;
    const int searched =
        CServiceManager::GetInstance()->AvSearchRecord(kRequester, cameras, kRecorderSource, start, end, result);
    // When the search fails, the timeline and the stored segments keep what the last search left.
    if (searched != 0) {
        WallPop::Error(searched);
        return;
    }
    // A camera the service could not search comes back empty, its reason beside it.
    const auto refused = result.m_oResultMap.find(m_ullCamera);
    if (refused != result.m_oResultMap.end() && refused->second != 0) {
        WallPop::Error(refused->second);
    }
    m_ui->oSearchResult->SetTimeRange(start, end);
    m_ui->oSearchResult->SetCameras(QList<VY_ULONGLONG>{m_ullCamera}, kAllTypes);
    m_ui->oSearchResult->SetSearchResult(result.m_oRecordMap);
    m_ui->oSearchResult->SetDate(date);
    // Only the first camera entry of the record map is kept, since the search asks for one camera.
    m_pRecords->clear();
    if (!result.m_oRecordMap.empty()) {
        *m_pRecords = result.m_oRecordMap.begin()->second;
    }
    // Each search resets the chosen time to midnight of the searched day.
    m_ui->timeEdit->setDateTime(QDateTime(date, QTime(0, 0, 0), Qt::LocalTime));
}

void WallQueryRecord::on_btnOK_clicked()
{
    // Takes the full date and time of the time edit, so the day set by the last search counts too.
    m_nChosenTime = static_cast<int>(m_ui->timeEdit->dateTime().toTime_t());
    if (HasRecordAfter()) {
        accept();
    }
}

void WallQueryRecord::OnPlayRecord(VY_ULONGLONG /*camera*/, VY_INT /*row*/, VY_INT moment)
{
    m_nChosenTime = moment;
    if (HasRecordAfter()) {
        accept();
        return;
    }
    // A refused click shows the clicked moment's hours and minutes in the time edit.
    const std::string hhmm = CCommonUtil::GetLocalTimeString2(moment);
    m_ui->timeEdit->setTime(QTime::fromString(QString::fromStdString(hhmm), QStringLiteral("HH:mm")));
}

bool WallQueryRecord::HasRecordAfter()
{
    for (const CRecordBean& record : *m_pRecords) {
        // The segment end must be strictly later: a chosen time of 10:00 with one segment from
        // 08:00 to 10:00 is refused and posts the hint.
        if (record.m_nEndTime > m_nChosenTime) {
            return true;
        }
    }
    WallPop::Post(1, tr("No recording after the time."));
    return false;
}
