/*
 * Maps a view layout code to the number of panes it shows and to the stream id those panes play.
 * Codes 0 to 17 take their counts from a fixed table. Codes 18 to 22 stand for five custom split
 * slots: the split id is read from config.ini and passed to the reader that SetCustomSplitReader
 * installed.
 */
#include "util/api_util.h"
#include "util/api_util_layout.h"

#include "common/common_appdir.h"
#include "records/api_data_misc.h"

#include <QSettings>

#include <atomic>

// STREAM_ID_COUNT is computed from this initializer, so the count follows any edit to the list.
const int STREAM_ID_SET[] = {0, 1, 2};
const int STREAM_ID_COUNT = static_cast<int>(sizeof(STREAM_ID_SET) / sizeof(STREAM_ID_SET[0]));

namespace {

// Layout codes 18 to 22 map to custom slots 0 to 4 by subtracting kFirstCustomLayout. Code 20, for
// example, reads slot 2 and its key CustomSplitId3.
constexpr unsigned int kFirstCustomLayout = 18;
constexpr unsigned int kLastCustomLayout = 22;
constexpr int kCustomSlots = 5;
constexpr int kDefaultPanes = 4;
constexpr int kMainStream = 0;
constexpr int kSubStream = 1;
// SwitchStreamId reports this for a code outside every known range, including negative codes,
// which wrap to large unsigned values.
constexpr int kNoStream = 255;

// Pane counts of the fixed layout codes 0 to 17.
constexpr int kFixedPanes[] = {1, 3, 4, 4, 5, 6, 7, 8, 9, 10, 10, 13, 16, 17, 25, 32, 36, 64};
constexpr unsigned int kFixedCount = sizeof(kFixedPanes) / sizeof(kFixedPanes[0]);

// Atomic so one thread can install the reader while another calls through it. It is null until
// SetCustomSplitReader runs, and while it is null every custom slot falls back to the default
// count.
std::atomic<CustomSplitReaderFn> gfnCustomSplitReader{nullptr};

}  // namespace

CustomSplitReaderFn SetCustomSplitReader(CustomSplitReaderFn reader)
{
    return gfnCustomSplitReader.exchange(reader);
}

// Returns 0 and the split's pane count when the slot holds a nonzero id and the reader fills the
// record. In every failure case it returns 1 with count already set to 4, so callers may use count
// without checking the result.
int CCommonUtil::GetWndCountByCustomSplit(int slot, int& count)
{
    count = kDefaultPanes;
    if (slot < 0 || slot >= kCustomSlots) {
        return 1;
    }
    // Read afresh every time: the program may have picked another layout meanwhile.
    int id = 0;
    {
        QSettings settings(CAppDir::Path() + "/config.ini", QSettings::IniFormat);
        bool ok = false;
        // Keys are numbered from 1, so slot 0 reads CustomSplitId1. A missing or non-numeric value
        // leaves id at 0.
        id = settings.value(QStringLiteral("CustomSplit/CustomSplitId%1").arg(slot + 1)).toInt(&ok);
        if (!ok) {
            id = 0;
        }
    }
    if (id == 0) {
        return 1;
    }
    CCustomSplitInfo info;
    info.m_nId = id;
    const CustomSplitReaderFn reader = gfnCustomSplitReader.load();
    if (reader == nullptr || reader(info) != 0) {
        return 1;
    }
    count = info.m_nWndCount;
    return 0;
}

int CCommonUtil::GetWndCountByViewLayout(int layout)
{
    // The unsigned cast lets one comparison reject negative codes: -1 becomes 4294967295 and falls
    // through to the default of 4 panes.
    const unsigned int code = static_cast<unsigned int>(layout);
    if (code < kFixedCount) {
        return kFixedPanes[code];
    }
    if (code >= kFirstCustomLayout && code <= kLastCustomLayout) {
        int count = kDefaultPanes;
        GetWndCountByCustomSplit(static_cast<int>(code - kFirstCustomLayout), count);
        return count;
    }
    return kDefaultPanes;
}

void CCommonUtil::SwitchStreamId(int layout, int& stream)
{
    const unsigned int code = static_cast<unsigned int>(layout);
    // Layouts of at most four panes (codes 0 to 3 in the fixed table) play the main stream and
    // larger fixed ones play the sub stream. A custom split is judged by its pane count: 9 panes
    // gives 1, and an unreadable split counts as 4 and gives 0.
    if (code <= 3) {
        stream = kMainStream;
    } else if (code < kFixedCount) {
        stream = kSubStream;
    } else if (code <= kLastCustomLayout) {
        int count = kDefaultPanes;
        GetWndCountByCustomSplit(static_cast<int>(code - kFirstCustomLayout), count);
        stream = count > kDefaultPanes ? kSubStream : kMainStream;
    } else {
        stream = kNoStream;
    }
}
