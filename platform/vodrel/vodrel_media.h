// Synthetic pictures, the stand-in's recording file format and the recordings of a channel.
#pragma once

#include "vodrel_model.h"
#include "vodrel_sdk.h"

#include <QImage>

#include <string>
#include <vector>

namespace vsim {

enum StampKind { kStampLive = 0, kStampPlayback = 1, kStampFile = 2 };

// One stream's picture source. The background and the text are drawn once; each frame only
// rewrites the stamp row, the counter blocks and a moving bar, so a frame costs a few rows.
class FrameGen
{
public:
    FrameGen(int width, int height, int pad, int deviceIndex, int channel, int stream, int kind,
             const std::string& title);

    // Draws frame `frameNo` and points `pic` at the planes (valid until the next Render).
    void Render(unsigned int frameNo, long long mediaMs, unsigned int mediaSeconds, const std::string& timeText,
                tagVODRELPictureData& pic);
    // The current picture as RGB.
    QImage ToImage() const;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    int LineSize() const { return m_nLineY; }

    // The default row length: the width rounded up to 32, plus 32.
    static int DefaultLineSize(int width);

private:
    void DrawText(std::vector<unsigned char>& plane, int x, int y, const std::string& text, int scale) const;
    void FillBox(std::vector<unsigned char>& plane, int x, int y, int w, int h, unsigned char value) const;
    void CopyRows(int fromRow, int rows);

    int m_nWidth;
    int m_nHeight;
    int m_nLineY;
    int m_nLineC;
    int m_nScale;
    int m_nDeviceIndex;
    int m_nChannel;
    int m_nStream;
    int m_nKind;
    int m_nTextRow;
    int m_nBarTop;
    int m_nLastBar = -1;
    std::string m_strTime;
    std::vector<unsigned char> m_oBase;  // background with the texts
    std::vector<unsigned char> m_oY;
    std::vector<unsigned char> m_oU;
    std::vector<unsigned char> m_oV;
};

// Writes the stamp into the first 16 bytes of a row (see vodrel_sim.h).
void WriteStamp(unsigned char* row, int deviceIndex, int channel, int stream, int kind, unsigned int frameNo,
                unsigned int mediaSeconds);

// Recording files written by the stand-in (saving, downloads): a 256-byte text header, then 1 KiB
// of filler per recorded second.
constexpr int kMediaHeaderSize = 256;
constexpr int kMediaBytesPerSecond = 1024;

struct MediaHeader {
    std::string device;
    int channel = 1;
    int stream = 0;
    long long begin = 0;
    long long end = 0;  // 0 while the file is written
    int width = 352;
    int height = 288;
    int fps = 25;
};

std::string FormatMediaHeader(const MediaHeader& header);
bool ParseMediaHeader(const char* data, size_t size, MediaHeader& header);

// A recording of a channel, by name "chNN_<begin>_<end>_e<event>.vsr".
struct Recording {
    long long begin = 0;
    long long end = 0;
    int event = 1;
    std::string name;
};

std::string RecordingName(int channel, long long begin, long long end, int event);
bool ParseRecordingName(const std::string& name, int& channel, long long& begin, long long& end, int& event);

// The recordings of a channel that overlap [from, to] at the time `now` (epoch seconds), in begin
// order, at most `limit`. A recording still being written ends at `now`.
std::vector<Recording> ListRecordings(const Channel& channel, long long now, long long from, long long to,
                                      size_t limit);

// Recorded-time speed codes in quarters of a second per second; 0 for an unknown code.
int SpeedQuarters(int code);

}  // namespace vsim
