// Record search, playback by name and time with its controls, downloads and local media files.
#include "vodrel_fixture.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

using PlaybackTest = VodrelTest;

// Exercises record search, playback, downloads and local media files against the simulated
// recordings of device "nvr", with times given relative to kHour8. Entry holds one search result
// and prints as offsets from kHour8, so a failed comparison shows small numbers. Drain reads a
// search to its end, checks that it ended with FIND_END, and closes it. EventCondition builds a
// channel-1 event search over a window and a type list. Position asks any handle for its current
// time. Positions of playbacks, downloads and media files move as VSIM_Advance moves the simulated
// clock.
struct Entry {
    long long begin;
    long long end;
    int event;
    bool operator==(const Entry& o) const { return begin == o.begin && end == o.end && event == o.event; }
};

// gtest uses this to print Entry values in failures. An entry from kHour8 - 600 to kHour8 prints
// as "(-600..0 e1)".
std::ostream& operator<<(std::ostream& out, const Entry& e)
{
    return out << "(" << e.begin - kHour8 << ".." << e.end - kHour8 << " e" << e.event << ")";
}

// names is optional and, when given, receives each result's file name in order.
std::vector<Entry> Drain(long long search, std::vector<std::string>* names = nullptr)
{
    std::vector<Entry> out;
    tagVODRELEventFindData data;
    while (VODREL_FindNextFileByEventOrSmart(search, &data) == 1) {
        // Only the first type of each result is compared.
        out.push_back(Entry{data.llBegin, data.llEnd, data.nTypes[0]});
        if (names != nullptr) {
            names->push_back(data.szFileName);
        }
    }
    EXPECT_EQ(VODREL_ERR_FIND_END, VODREL_GetLastError());
    EXPECT_EQ(1, VODREL_FindClose(search));
    return out;
}

// The caller keeps types within the size of the nTypes array.
tagVODRELEventFindCond EventCondition(long long begin, long long end, std::vector<int> types)
{
    tagVODRELEventFindCond cond{};
    cond.nFlag = 1;
    cond.nChannel = 1;
    cond.llBegin = begin;
    cond.llEnd = end;
    cond.nTypeCount = static_cast<int>(types.size());
    for (size_t i = 0; i < types.size(); ++i) {
        cond.nTypes[i] = types[i];
    }
    return cond;
}

long long Position(long long handle)
{
    // Starting at -1 makes a failed control visible in the returned value as well as in the
    // EXPECT.
    long long value = -1;
    EXPECT_EQ(1, VODREL_PlayBackControl(handle, VODREL_PLAYCTRL_GET_TIME, &value));
    return value;
}

}  // namespace

TEST_F(PlaybackTest, EventSearchClipsToTheWindowAndFiltersTheTypes)
{
    void* login = Login();
    const long long H = kHour8;
    struct Case {
        const char* what;
        long long begin;
        long long end;
        std::vector<int> types;
        std::vector<Entry> expected;
    };
    // Results are clipped to the window and ordered by begin. The continuous file H-3600..H shows
    // as H-600..H. The file still being written ends at the current time, H+900. An empty type
    // list returns every type.
    const Case cases[] = {
        {"continuous and motion",
         H - 600,
         H + 300,
         {1, 3},
         {{H - 600, H, 1}, {H - 480, H - 450, 3}, {H, H + 300, 1}, {H + 120, H + 150, 3}}},
        {"motion only", H - 600, H + 300, {3}, {{H - 480, H - 450, 3}, {H + 120, H + 150, 3}}},
        {"every type",
         H - 600,
         H + 300,
         {},
         {{H - 600, H, 1}, {H - 480, H - 450, 3}, {H, H + 300, 1}, {H + 120, H + 150, 3}}},
        {"the open file ends now", H + 800, H + 2000, {1}, {{H + 800, H + 900, 1}}},
        {"an explicit recording", H - 4600, H - 3000, {2}, {{H - 4500, H - 4400, 2}}},
        {"beyond the kept days", H - 3 * 86400, H - 2 * 86400, {}, {}},
        {"in the future", H + 1000, H + 5000, {}, {}},
    };
    for (const Case& c : cases) {
        const tagVODRELEventFindCond cond = EventCondition(c.begin, c.end, c.types);
        const long long search = VODREL_FindFileByEvent(login, &cond);
        ASSERT_NE(0, search) << c.what;
        // Windows beyond the kept days or in the future still open a search; it simply has no
        // results.
        EXPECT_EQ(c.expected, Drain(search)) << c.what;
    }
}

TEST_F(PlaybackTest, SearchEndsWithItsOwnCodeAndClosesOnce)
{
    void* login = Login();
    tagVODRELEventFindCond cond = EventCondition(kHour8 - 600, kHour8 + 300, {1});
    std::vector<std::string> names;
    const long long search = VODREL_FindFileByEvent(login, &cond);
    Drain(search, &names);
    // File names keep the recordings' full spans, not the clipped window: the spans in the names
    // are 3600 s and 900 s long.
    EXPECT_EQ((std::vector<std::string>{"ch01_1709362800_1709366400_e1.vsr", "ch01_1709366400_1709367300_e1.vsr"}),
              names);
    // Drain already closed this search, so this close is a double stop.
    EXPECT_EQ(0, VODREL_FindClose(search));
    EXPECT_EQ(1, Stats().nDoubleStops);

    cond.nChannel = 9;
    EXPECT_EQ(0, VODREL_FindFileByEvent(login, &cond));
    EXPECT_EQ(VODREL_ERR_PARAMETER, VODREL_GetLastError());
    // A window ending before it begins is refused.
    cond = EventCondition(kHour8, kHour8 - 1, {1});
    EXPECT_EQ(0, VODREL_FindFileByEvent(login, &cond));

    // The plain search takes one type, 0 for all.
    tagVODRELFindCond plain{1, 3, kHour8 - 600, kHour8 + 300};
    const long long found = VODREL_FindFile(login, &plain);
    tagVODRELFindData data;
    int count = 0;
    // Only the two motion entries inside the window come back.
    while (VODREL_FindNextFile(found, &data) == 1) {
        EXPECT_EQ(3, data.nType);
        ++count;
    }
    EXPECT_EQ(2, count);
    EXPECT_EQ(1, VODREL_FindClose(found));
}

TEST_F(PlaybackTest, SmartSearchFindsMotionOnlyForAMarkedGrid)
{
    void* login = Login();
    tagVODRELSmartFindCond cond{};
    cond.nChannel = 1;
    cond.llBegin = kHour8 - 600;
    cond.llEnd = kHour8 + 300;
    // With no grid cell marked, the smart search finds nothing.
    EXPECT_TRUE(Drain(VODREL_FindFileBySmart(login, &cond)).empty());
    cond.byGrid[17] = 1;
    EXPECT_EQ((std::vector<Entry>{{kHour8 - 480, kHour8 - 450, 3}, {kHour8 + 120, kHour8 + 150, 3}}),
              Drain(VODREL_FindFileBySmart(login, &cond)));
}

TEST_F(PlaybackTest, PlaybackPositionFollowsTheClockAndTheControls)
{
    void* login = Login();
    tagVODRELPlayBackInfo info{};
    std::strcpy(info.szName, "ch01_1709362800_1709366400_e1.vsr");
    info.nProtocol = VODREL_PROTOCOL_TCP;
    const long long play = VODREL_PlayBackByName(login, &info);
    ASSERT_NE(0, play);
    // Playback by name starts at the file's begin, H-3600, and ten simulated seconds later it is
    // at H-3590.
    EXPECT_EQ(kHour8 - 3600, Position(play));
    ASSERT_EQ(1, VSIM_Advance(10000));
    EXPECT_EQ(kHour8 - 3590, Position(play));

    struct Step {
        const char* what;
        int code;
        long long value;  // time or speed
        int advanceMs;
        long long expected;
    };
    // Each step continues from the last position. Resume for 5 s adds 5. 4x for 1 s adds 4. 1/4x
    // for 4 s adds 1. -16x for 1 s subtracts 16, reaching -3596, and 5 s more would go past the
    // begin, so it stops at -3600. Seeks apply with no advance.
    const Step steps[] = {
        {"pause holds", VODREL_PLAYCTRL_PAUSE, 0, 5000, kHour8 - 3590},
        {"resume moves", VODREL_PLAYCTRL_RESUME, 0, 5000, kHour8 - 3585},
        {"4x", VODREL_PLAYCTRL_SPEED, 11, 1000, kHour8 - 3581},
        {"1/4 x", VODREL_PLAYCTRL_SPEED, 7, 4000, kHour8 - 3580},
        {"-16x goes back", VODREL_PLAYCTRL_SPEED, 0, 1000, kHour8 - 3596},
        {"and stops at the begin", VODREL_PLAYCTRL_SPEED, 0, 5000, kHour8 - 3600},
        {"seek", VODREL_PLAYCTRL_SET_TIME, kHour8 - 1800, 0, kHour8 - 1800},
        {"normal speed", VODREL_PLAYCTRL_SPEED, VODREL_SPEED_NORMAL, 1000, kHour8 - 1799},
        {"seek beyond the end is clamped", VODREL_PLAYCTRL_SET_TIME, kHour8 + 99, 0, kHour8},
        {"the end holds", VODREL_PLAYCTRL_RESUME, 0, 3000, kHour8},
        {"seek before the begin is clamped", VODREL_PLAYCTRL_SET_TIME, 0, 0, kHour8 - 3600},
    };
    for (const Step& s : steps) {
        // The value's type depends on the code: speed takes an int, times take a long long.
        if (s.code == VODREL_PLAYCTRL_SPEED) {
            int speed = static_cast<int>(s.value);
            ASSERT_EQ(1, VODREL_PlayBackControl(play, s.code, &speed)) << s.what;
        } else {
            long long value = s.value;
            ASSERT_EQ(1, VODREL_PlayBackControl(play, s.code, &value)) << s.what;
        }
        ASSERT_EQ(1, VSIM_Advance(s.advanceMs));
        EXPECT_EQ(s.expected, Position(play)) << s.what;
    }
    // 22 is refused as a speed with PARAMETER. Code 5 and any control of a live stream give
    // NOT_SUPPORTED.
    int badSpeed = 22;
    EXPECT_EQ(0, VODREL_PlayBackControl(play, VODREL_PLAYCTRL_SPEED, &badSpeed));
    EXPECT_EQ(VODREL_ERR_PARAMETER, VODREL_GetLastError());
    EXPECT_EQ(0, VODREL_PlayBackControl(play, 5, nullptr));
    EXPECT_EQ(VODREL_ERR_NOT_SUPPORTED, VODREL_GetLastError());
    const long long live = OpenLive(login);
    EXPECT_EQ(0, VODREL_PlayBackControl(live, VODREL_PLAYCTRL_PAUSE, nullptr));
    EXPECT_EQ(VODREL_ERR_NOT_SUPPORTED, VODREL_GetLastError());
    EXPECT_EQ(1, VODREL_StopPlayBack(play));
}

TEST_F(PlaybackTest, PlaybackPicturesCarryTheRecordedTimeAndStopAtTheEnd)
{
    void* login = Login();
    tagVODRELPlayBackInfo info{};
    std::strcpy(info.szName, "ch01_1709362800_1709366400_e1.vsr");
    // The one-hour file is played only over the request's two seconds, H-2..H.
    info.llBegin = kHour8 - 2;  // the request's span decides
    info.llEnd = kHour8;
    const long long play = VODREL_PlayBackByName(login, &info);
    ASSERT_NE(0, play);
    PictureLog pictures;
    ASSERT_EQ(1, VODREL_SetPlayDecodeVideoCB(play, PictureLog::Callback, 1, &pictures));
    ASSERT_EQ(1, VSIM_Advance(5000));
    std::lock_guard<std::mutex> lock(pictures.m);
    // At 25 frames a second, the first 25 stamps read H-2 and the last 25 read H-1. After two
    // seconds the end holds, so the other three seconds add nothing.
    ASSERT_EQ(50u, pictures.stamps.size());  // two seconds at 25 frames, then nothing
    EXPECT_EQ(1, pictures.stamps.front().nKind);
    EXPECT_EQ(static_cast<unsigned int>(kHour8 - 2), pictures.stamps.front().nMediaSeconds);
    EXPECT_EQ(static_cast<unsigned int>(kHour8 - 1), pictures.stamps.back().nMediaSeconds);
}

TEST_F(PlaybackTest, PlaybackOpeningsAreChecked)
{
    void* login = Login();
    tagVODRELPlayBackInfo info{};
    struct Case {
        const char* name;
        int error;
    };
    // A channel that does not exist, a name that is not a recording, and an empty name all fail
    // with FILE_NOT_EXIST.
    for (const Case& c : {Case{"ch09_1709362800_1709366400_e1.vsr", VODREL_ERR_FILE_NOT_EXIST},
                          Case{"movie.mp4", VODREL_ERR_FILE_NOT_EXIST}, Case{"", VODREL_ERR_FILE_NOT_EXIST}}) {
        std::strcpy(info.szName, c.name);
        EXPECT_EQ(0, VODREL_PlayBackByName(login, &info)) << c.name;
        EXPECT_EQ(c.error, VODREL_GetLastError()) << c.name;
    }
    tagVODRELPlayBackCondition cond{};
    cond.nChannel = 1;
    cond.llBegin = kHour8;
    cond.llEnd = kHour8;
    // An empty span (begin equals end) is refused.
    EXPECT_EQ(0, VODREL_PlayBackByTime(login, &cond));
    cond.llBegin = kHour8 - 60;
    const long long play = VODREL_PlayBackByTime(login, &cond);
    ASSERT_NE(0, play);
    EXPECT_EQ(kHour8 - 60, Position(play));
    // Live and playback streams share the device's stream limit of four.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(0, VODREL_PlayBackByTime(login, &cond));
    }
    EXPECT_EQ(0, VODREL_PlayBackByTime(login, &cond));
    EXPECT_EQ(VODREL_ERR_STREAM_FULL, VODREL_GetLastError());
    EXPECT_EQ(4, Stats().nPlaybackOpen);
}

TEST_F(PlaybackTest, DownloadsGrowAtTheirRateAndHoldAtTheEnd)
{
    void* login = Login();
    tagVODRELPlayBackCondition span{};
    span.nChannel = 1;
    span.llBegin = kHour8 - 3600;
    span.llEnd = kHour8 - 3540;
    span.nStreamType = 1;
    span.nConnectType = 3;
    // The path has a subfolder and a space in it.
    const std::string path = Path("Download/cam 1.mp4");
    const long long dl = VODREL_GetFileByTime(login, &span, path.c_str(), VODREL_MEDIA_MP4);
    ASSERT_NE(0, dl);
    const QString file = QString::fromStdString(path);
    EXPECT_EQ(kHour8 - 3600, Position(dl));
    ASSERT_EQ(1, VSIM_Advance(2000));  // 16 times real time
    // At 16 times real time, 2 s of clock covers 32 s of recording. The file is a 256-byte header
    // plus 1024 bytes per recorded second.
    EXPECT_EQ(kHour8 - 3568, Position(dl));
    EXPECT_EQ(256 + 32 * 1024, QFileInfo(file).size());
    ASSERT_EQ(1, VSIM_Advance(2000));
    // Another 2 s would reach 64 s, but the span is 60 s, so both position and size stop at the
    // end.
    EXPECT_EQ(kHour8 - 3540, Position(dl));
    EXPECT_EQ(256 + 60 * 1024, QFileInfo(file).size());
    ASSERT_EQ(1, VSIM_Advance(10000));
    EXPECT_EQ(kHour8 - 3540, Position(dl));
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_TRUE(in.read(256).startsWith("VSIM1 device=nvr channel=1 stream=0 begin=1709362800 end=1709362860"));

    // Only the time query works on a download.
    long long seek = kHour8 - 3590;
    // Seek and pause are refused on a download; only the time query worked, and after the stop
    // even that fails.
    EXPECT_EQ(0, VODREL_PlayBackControl(dl, VODREL_PLAYCTRL_SET_TIME, &seek));
    EXPECT_EQ(0, VODREL_PlayBackControl(dl, VODREL_PLAYCTRL_PAUSE, nullptr));
    EXPECT_EQ(1, VODREL_StopGetFile(dl));
    EXPECT_EQ(0, VODREL_PlayBackControl(dl, VODREL_PLAYCTRL_GET_TIME, &seek));
    EXPECT_EQ(VODREL_ERR_STREAM_NOT_EXIST, VODREL_GetLastError());
    EXPECT_EQ(0, Stats().nDownloadOpen);
}

TEST_F(PlaybackTest, AStalledDownloadHoldsAndAStopKeepsWhatArrived)
{
    void* login = Login();
    tagVODRELPlayBackCondition span{};
    span.nChannel = 1;
    span.llBegin = kHour8 - 3600;
    span.llEnd = kHour8 - 3500;
    const std::string path = Path("stall.ts");
    const long long dl = VODREL_GetFileByTime(login, &span, path.c_str(), VODREL_MEDIA_TS);
    ASSERT_NE(0, dl);
    // The stall caps the download at 25 s into the span: 4 s of clock would reach 64 s, but it
    // holds at H-3575.
    ASSERT_EQ(1, VSIM_StallDownload(dl, 25));
    ASSERT_EQ(1, VSIM_Advance(4000));
    EXPECT_EQ(kHour8 - 3575, Position(dl));
    ASSERT_EQ(1, VSIM_Advance(4000));
    EXPECT_EQ(kHour8 - 3575, Position(dl));
    ASSERT_EQ(1, VSIM_StallDownload(dl, -1));
    ASSERT_EQ(1, VSIM_Advance(1000));
    // With the stall lifted (-1), one second adds 16 recorded seconds, 25 + 16 = 41, and the stop
    // keeps the 41 seconds' worth of data.
    EXPECT_EQ(kHour8 - 3559, Position(dl));
    ASSERT_EQ(1, VODREL_StopGetFile(dl));
    EXPECT_EQ(256 + 41 * 1024, QFileInfo(QString::fromStdString(path)).size());

    // A download by name takes the recording's span; a bad kind or path is refused.
    tagVODRELPlayBackInfo info{};
    std::strcpy(info.szName, "ch01_1709362800_1709362810_e1.vsr");
    // The file name spans 10 s, so the handle spans H-3600..H-3590. Kind 8 is accepted here, while
    // kind 7 and an empty path are refused below.
    const long long byName = VODREL_GetFileByName(login, &info, Path("n.ts").c_str(), 8);
    ASSERT_NE(0, byName);
    VSIM_HandleInfo handle;
    ASSERT_EQ(1, VSIM_GetHandleInfo(byName, &handle));
    EXPECT_EQ(kHour8 - 3600, handle.llBegin);
    EXPECT_EQ(kHour8 - 3590, handle.llEnd);
    EXPECT_EQ(0, VODREL_GetFileByTime(login, &span, Path("k.ts").c_str(), 7));
    EXPECT_EQ(0, VODREL_GetFileByTime(login, &span, "", VODREL_MEDIA_TS));
}

TEST_F(PlaybackTest, MediaFilesPlayFromTheirStartForTheirLength)
{
    EXPECT_EQ(0, VODREL_OpenMediaFile(Path("missing.mp4").c_str()));
    EXPECT_EQ(VODREL_ERR_FILE_NOT_EXIST, VODREL_GetLastError());

    QFile other(QString::fromStdString(Path("other.mp4")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not ours");
    other.close();
    const long long file = VODREL_OpenMediaFile(Path("other.mp4").c_str());
    ASSERT_NE(0, file);
    int seconds = 0;
    ASSERT_EQ(1, VODREL_GetMediaFileTime(file, &seconds));
    // The file holds only "not ours", yet its length reads 60 s.
    EXPECT_EQ(60, seconds);  // a file without our header plays as a one-minute clip
    PictureLog pictures;
    ASSERT_EQ(1, VODREL_SetPlayDecodeVideoCB(file, PictureLog::Callback, 1, &pictures));
    ASSERT_EQ(1, VSIM_Advance(1000));
    EXPECT_EQ(0, Position(file));  // nothing moves before the play starts
    EXPECT_EQ(0u, pictures.Count());
    // Play starts only here. The Advance above moved neither the position nor the pictures.
    ASSERT_EQ(1, VODREL_StartPlayMediaFile(file, nullptr));
    ASSERT_EQ(1, VSIM_Advance(2000));
    EXPECT_EQ(2, Position(file));
    long long seek = 59;
    ASSERT_EQ(1, VODREL_PlayBackControl(file, VODREL_PLAYCTRL_SET_TIME, &seek));
    ASSERT_EQ(1, VSIM_Advance(5000));
    // The seek to 59 plus 5 s would pass 60, so the position holds at the file's length.
    EXPECT_EQ(60, Position(file));
    {
        std::lock_guard<std::mutex> lock(pictures.m);
        ASSERT_FALSE(pictures.stamps.empty());
        // Pictures from a media file carry kind 2, against kind 1 for device playback, and their
        // times count from 0.
        EXPECT_EQ(2, pictures.stamps.front().nKind);
        EXPECT_EQ(0u, pictures.stamps.front().nMediaSeconds);
    }
    ASSERT_EQ(1, VODREL_OpenSound(file));
    // Stopping the file also closes the sound opened on it, so both counters return to 0.
    EXPECT_EQ(1, VODREL_StopPlayMediaFile(file));
    EXPECT_EQ(0, Stats().nFileOpen);
    EXPECT_EQ(0, Stats().nSoundOpen);
}
