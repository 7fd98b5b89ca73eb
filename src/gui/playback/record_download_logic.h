#pragma once

#include "common/common_types.h"
#include "records/api_data_record.h"

#include <QDate>
#include <QDateTime>

// What the download dialog offers and hands back: the span offered for a day, the limits of what can
// be entered (the local date-times whose seconds since 1970 fit the request's 32-bit times) and the
// request built from a span. No widgets.
class RecordDownloadLogic
{
public:
    static constexpr int kOk = 0;
    static constexpr int kErrOrder = 2;  // the start is not before the end
    static constexpr int kErrRange = 3;  // a time outside Earliest() to Latest()

    // Local date-times; a date bound alone would let a zone east of UTC pass the last second.
    static QDateTime Earliest();
    static QDateTime Latest();

    // The whole day, 00:00:00 to 23:59:59 local time, each kept within the limits.
    static QDateTime DayStart(const QDate& day);
    static QDateTime DayEnd(const QDate& day);

    // Fills a default record with the camera and the span; nothing is touched on failure.
    static int MakeRequest(VY_ULONGLONG camera, const QDateTime& start, const QDateTime& end, CRecordBean& request);
};
