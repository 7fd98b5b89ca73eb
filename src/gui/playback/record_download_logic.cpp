/*
 * Builds the download dialog's time limits and its request from local date-times. Every bound is
 * kept between Earliest() and Latest(), the local times whose seconds since 1970 fit a
 * non-negative int. A span fills the request only when both ends are valid, in range and in order.
 */
#include "gui/playback/record_download_logic.h"

#include <QTime>

#include <algorithm>
#include <limits>

namespace {
// The largest second count the request's int begin and end times can hold.
constexpr qint64 kLastSecond = std::numeric_limits<int>::max();

QDateTime Bounded(const QDateTime& time)
{
    // Clamps to the limits: a day far in the future yields Latest(), one before 1970 yields
    // Earliest().
    return std::min(std::max(time, RecordDownloadLogic::Earliest()), RecordDownloadLogic::Latest());
}
}  // namespace

QDateTime RecordDownloadLogic::Earliest()
{
    return QDateTime::fromSecsSinceEpoch(0);
}

QDateTime RecordDownloadLogic::Latest()
{
    return QDateTime::fromSecsSinceEpoch(kLastSecond);
}

QDateTime RecordDownloadLogic::DayStart(const QDate& day)
{
    return Bounded(QDateTime(day, QTime(0, 0, 0)));
}

QDateTime RecordDownloadLogic::DayEnd(const QDate& day)
{
    return Bounded(QDateTime(day, QTime(23, 59, 59)));
}

int RecordDownloadLogic::MakeRequest(VY_ULONGLONG camera, const QDateTime& start, const QDateTime& end,
                                     CRecordBean& request)
{
    const qint64 begin = start.toSecsSinceEpoch();
    const qint64 finish = end.toSecsSinceEpoch();
    // Range is checked before order, so a span that is both out of range and reversed reports
    // kErrRange.
    if (!start.isValid() || !end.isValid() || begin < 0 || finish < 0 || begin > kLastSecond || finish > kLastSecond) {
        return kErrRange;
    }
    // Equal ends fail too: begin 100 and finish 100 give kErrOrder.
    if (begin >= finish) {
        return kErrOrder;
    }
    // The request is reset only after both checks pass, so a failure leaves the caller's request
    // as it was.
    request = CRecordBean();
    request.m_llCameraId = static_cast<long long>(camera);
    request.m_nBeginTime = static_cast<int>(begin);
    request.m_nEndTime = static_cast<int>(finish);
    return kOk;
}
