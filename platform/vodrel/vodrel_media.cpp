/*
 * Produces synthetic I420 pictures for one stream, the fixed-size text header of recording files,
 * recording file names, a channel's list of recordings and a table of speed codes. FrameGen keeps
 * two luma planes. The background plane (m_oBase) holds the gradient, the title and the time text.
 * The working plane (m_oY) is patched by Render on each frame: it redraws the time line only when
 * its text changes, restores the old bar columns from the background, and draws the new bar, the
 * counter blocks and the stamp. It then points the picture at its planes. ListRecordings expands a
 * channel's periodic rules and fixed items into named recordings, and both text formats have a
 * matching parser.
 */
#include "vodrel_media.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace vsim {

namespace {

// Luma values at the ends of the limited range. The gradient built in the constructor stays
// between 16 and 215, so white text and bars always stand out.
constexpr unsigned char kBlack = 16;
constexpr unsigned char kWhite = 235;
constexpr int kBarWidth = 8;
constexpr int kTimeChars = 19;  // "YYYY-MM-DD HH:MM:SS"

// 5x7 glyphs, one byte per row, bit 4 the leftmost column.
struct Glyph {
    char c;
    unsigned char rows[7];
};

// GlyphRows searches this table linearly. The '?' entry must stay, because every unknown character
// falls back to it.
const Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'/', {0x01, 0x02, 0x02, 0x04, 0x08, 0x08, 0x10}}, {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}}, {'@', {0x0E, 0x11, 0x17, 0x15, 0x17, 0x10, 0x0E}},
    {' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}}, {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
};

// Returns the seven row masks of a character after folding lowercase to uppercase. The recursive
// call for a missing character ends at once because '?' is in the table.
const unsigned char* GlyphRows(char c)
{
    const char up = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    for (const Glyph& g : kGlyphs) {
        if (g.c == up) {
            return g.rows;
        }
    }
    return GlyphRows('?');
}

// ToImage needs this because its fixed-point conversion can leave 0..255. For example, Y=255 with
// neutral chroma computes 278, which is clamped to 255.
unsigned char Clamp255(int v)
{
    return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Division that rounds toward negative infinity, where C++ '/' truncates toward zero. FloorDiv(-7,
// 2): '/' gives -3, and since the remainder is nonzero and the signs differ, the result steps to
// -4. b must not be zero; ListRecordings passes a rule's every, which the model parser keeps at 1
// or more.
long long FloorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

}  // namespace

// Rounds the width up to a multiple of 32 and adds 32 more, so every row has padding past the
// visible pixels. 352 gives 384 and 640 gives 672.
int FrameGen::DefaultLineSize(int width)
{
    return ((width + 31) / 32) * 32 + 32;
}

// A negative pad selects DefaultLineSize; otherwise a row is width + pad bytes. Chroma rows are
// half the luma row, rounded up. The scale is the smaller of width/200 and height/120, but at
// least 1, so 640x360 draws at scale 3 with the title at row 22. The bar starts at row 16, below
// the stamp on row 0 and the counter blocks on rows 8 to 15.
FrameGen::FrameGen(int width, int height, int pad, int deviceIndex, int channel, int stream, int kind,
                   const std::string& title)
    : m_nWidth(width),
      m_nHeight(height),
      m_nLineY(pad >= 0 ? width + pad : DefaultLineSize(width)),
      m_nLineC((m_nLineY + 1) / 2),
      m_nScale(std::max(1, std::min(width / 200, height / 120))),
      m_nDeviceIndex(deviceIndex),
      m_nChannel(channel),
      m_nStream(stream),
      m_nKind(kind),
      m_nTextRow(16 + 2 * m_nScale),
      m_nBarTop(std::min(height, 16))
{
    // Zero-fills every byte, padding included, before the gradient covers the visible columns.
    m_oBase.assign(static_cast<size_t>(m_nLineY) * m_nHeight, 0);
    // Diagonal gradient: value = 16 + (2x + y) * 200 / (2w + h). For 640x360 at x=639, y=359 this
    // is 16 + 1637*200/1640 = 215, so the top of the range is never reached.
    const int span = 2 * m_nWidth + m_nHeight;
    for (int y = 0; y < m_nHeight; ++y) {
        unsigned char* row = m_oBase.data() + static_cast<size_t>(y) * m_nLineY;
        for (int x = 0; x < m_nWidth; ++x) {
            row[x] = static_cast<unsigned char>(kBlack + ((2 * x + y) * 200) / span);
        }
    }
    // A glyph cell is 6 scaled pixels (5 columns plus a gap). The black box runs one scale unit
    // above and below the 7 glyph rows, so the title stays readable over the gradient.
    const int cell = 6 * m_nScale;
    FillBox(m_oBase, 0, m_nTextRow - m_nScale, static_cast<int>(title.size()) * cell + 2 * m_nScale, 9 * m_nScale,
            kBlack);
    DrawText(m_oBase, m_nScale, m_nTextRow, title, m_nScale);
    // From here on, Render changes only parts of m_oY and uses m_oBase to undo them.
    m_oY = m_oBase;

    // Each stream gets one flat color, mixed from the device index, channel and stream so that
    // streams tint differently. Both values lie in 80..176, and the chroma planes are never
    // changed after this.
    const int chromaRows = (m_nHeight + 1) / 2;
    const unsigned char u = static_cast<unsigned char>(80 + (deviceIndex * 37 + channel * 23) % 97);
    const unsigned char v = static_cast<unsigned char>(80 + (deviceIndex * 53 + channel * 41 + stream * 13) % 97);
    m_oU.assign(static_cast<size_t>(m_nLineC) * chromaRows, u);
    m_oV.assign(static_cast<size_t>(m_nLineC) * chromaRows, v);
}

// Clips the box to the visible picture, so negative or oversized boxes are allowed, and nothing is
// drawn when the clipped width is zero or less. Rows are stepped by the luma line size, so the
// plane must be luma-sized.
void FrameGen::FillBox(std::vector<unsigned char>& plane, int x, int y, int w, int h, unsigned char value) const
{
    const int x0 = std::max(0, x);
    const int x1 = std::min(m_nWidth, x + w);
    for (int r = std::max(0, y); r < std::min(m_nHeight, y + h); ++r) {
        if (x1 > x0) {
            std::memset(plane.data() + static_cast<size_t>(r) * m_nLineY + x0, value, static_cast<size_t>(x1 - x0));
        }
    }
}

// Draws each character as a 5x7 grid of scale-by-scale squares placed 6*scale apart, reading bit 4
// as the left column. Text running past the edge is cut by FillBox's clipping.
void FrameGen::DrawText(std::vector<unsigned char>& plane, int x, int y, const std::string& text, int scale) const
{
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char* rows = GlyphRows(text[i]);
        const int gx = x + static_cast<int>(i) * 6 * scale;
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 5; ++c) {
                if ((rows[r] >> (4 - c)) & 1) {
                    FillBox(plane, gx + c * scale, y + r * scale, scale, scale, kWhite);
                }
            }
        }
    }
}

// Copies whole luma rows, padding included, from the background into the working plane. The range
// is first clipped to the picture, so an empty or off-picture range copies nothing.
void FrameGen::CopyRows(int fromRow, int rows)
{
    const int r0 = std::max(0, fromRow);
    const int r1 = std::min(m_nHeight, fromRow + rows);
    if (r1 > r0) {
        const size_t off = static_cast<size_t>(r0) * m_nLineY;
        std::memcpy(m_oY.data() + off, m_oBase.data() + off, static_cast<size_t>(r1 - r0) * m_nLineY);
    }
}

// m_oY keeps the previous frame's drawing, so each moving element is either redrawn in full or
// first restored from m_oBase before it is drawn again.
void FrameGen::Render(unsigned int frameNo, long long mediaMs, unsigned int mediaSeconds, const std::string& timeText,
                      tagVODRELPictureData& pic)
{
    // The time line sits 10 scale units below the title. At scale 3 it is row 52, blanked from row
    // 49 for 27 rows.
    const int lineRow = m_nTextRow + 10 * m_nScale;
    // The time is drawn into the background so that later bar restores keep it, then copied into
    // the working plane. The bar drawn further down in this call covers those rows again.
    if (timeText != m_strTime) {
        m_strTime = timeText;
        const int cell = 6 * m_nScale;
        FillBox(m_oBase, 0, lineRow - m_nScale, kTimeChars * cell + 2 * m_nScale, 9 * m_nScale, kBlack);
        DrawText(m_oBase, m_nScale, lineRow, timeText.substr(0, kTimeChars), m_nScale);
        CopyRows(lineRow - m_nScale, 9 * m_nScale);
    }
    const int barWidth = std::min(kBarWidth, m_nWidth);
    // Erases the previous bar by copying its columns back from the background. m_nLastBar is -1
    // before the first frame, so the first call skips this.
    if (m_nLastBar >= 0) {
        for (int y = m_nBarTop; y < m_nHeight; ++y) {
            const size_t off = static_cast<size_t>(y) * m_nLineY + m_nLastBar;
            std::memcpy(m_oY.data() + off, m_oBase.data() + off, static_cast<size_t>(barWidth));
        }
    }
    // The bar moves 4 pixels per frame and wraps within width - barWidth. For width 640 and frame
    // 200: 800 % 632 = 168. travel is at least 1, so the modulo never divides by zero.
    const int travel = std::max(1, m_nWidth - barWidth);
    const int bar = static_cast<int>((frameNo * 4u) % static_cast<unsigned int>(travel));
    for (int y = m_nBarTop; y < m_nHeight; ++y) {
        std::memset(m_oY.data() + static_cast<size_t>(y) * m_nLineY + bar, kWhite, static_cast<size_t>(barWidth));
    }
    m_nLastBar = bar;
    // The frame counter as 8x8 blocks on rows 8 to 15, lowest bit first.
    for (int i = 0; i < 32 && (i + 1) * 8 <= m_nWidth; ++i) {
        // Only blocks that fit whole in the width are drawn; a width of 256 or more shows all 32
        // bits.
        FillBox(m_oY, i * 8, 8, 8, 8, ((frameNo >> i) & 1u) ? kWhite : kBlack);
    }
    // No other drawing touches row 0, so writing the stamp into the working plane on each frame is
    // enough.
    WriteStamp(m_oY.data(), m_nDeviceIndex, m_nChannel, m_nStream, m_nKind, frameNo, mediaSeconds);

    // U and V are shared by every frame; only the Y plane changes between frames.
    pic.pData[0] = m_oY.data();
    pic.pData[1] = m_oU.data();
    pic.pData[2] = m_oV.data();
    pic.nLineSize[0] = m_nLineY;
    pic.nLineSize[1] = m_nLineC;
    pic.nLineSize[2] = m_nLineC;
    pic.nWidth = m_nWidth;
    pic.nHeight = m_nHeight;
    pic.nPixelFormat = VODREL_PIXEL_I420;
    pic.llPtsMs = mediaMs;
    pic.nFrameNo = frameNo;
    pic.nReserved = 0;
}

// Uses the common fixed-point BT.601 limited-range conversion, with coefficients scaled by 256 and
// +128 added to round before the shift. Through y/2 and x/2, each chroma sample covers a 2x2 block
// of pixels.
QImage FrameGen::ToImage() const
{
    QImage image(m_nWidth, m_nHeight, QImage::Format_RGB32);
    for (int y = 0; y < m_nHeight; ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const unsigned char* ys = m_oY.data() + static_cast<size_t>(y) * m_nLineY;
        const unsigned char* us = m_oU.data() + static_cast<size_t>(y / 2) * m_nLineC;
        const unsigned char* vs = m_oV.data() + static_cast<size_t>(y / 2) * m_nLineC;
        for (int x = 0; x < m_nWidth; ++x) {
            const int c = 298 * (ys[x] - 16);
            const int d = us[x / 2] - 128;
            const int e = vs[x / 2] - 128;
            out[x] = qRgb(Clamp255((c + 409 * e + 128) >> 8), Clamp255((c - 100 * d - 208 * e + 128) >> 8),
                          Clamp255((c + 516 * d + 128) >> 8));
        }
    }
    return image;
}

// Byte layout: 'V' and 'S' at 0 and 1, then the low bytes of device index, channel, stream and
// kind, then the channel's second byte at 6. The check byte is at 7, and frame number and media
// seconds follow little-endian at 8 and 12. The check makes the XOR of all 16 bytes equal 0x5A, so
// a reader can validate the stamp in one pass. The row must hold at least 16 bytes.
void WriteStamp(unsigned char* row, int deviceIndex, int channel, int stream, int kind, unsigned int frameNo,
                unsigned int mediaSeconds)
{
    row[0] = 'V';
    row[1] = 'S';
    row[2] = static_cast<unsigned char>(deviceIndex & 0xFF);
    row[3] = static_cast<unsigned char>(channel & 0xFF);
    row[4] = static_cast<unsigned char>(stream & 0xFF);
    row[5] = static_cast<unsigned char>(kind & 0xFF);
    row[6] = static_cast<unsigned char>((channel >> 8) & 0xFF);
    for (int i = 0; i < 4; ++i) {
        row[8 + i] = static_cast<unsigned char>((frameNo >> (8 * i)) & 0xFF);
        row[12 + i] = static_cast<unsigned char>((mediaSeconds >> (8 * i)) & 0xFF);
    }
    unsigned char check = 0x5A;
    for (int i = 0; i < 16; ++i) {
        if (i != 7) {
            check ^= row[i];
        }
    }
    row[7] = check;
}

// Always returns exactly kMediaHeaderSize bytes. The buffer is space-filled, the terminator that
// snprintf wrote becomes a space, and the last byte becomes a newline. Text longer than 255
// characters is cut, and its final NUL is then replaced by the newline.
std::string FormatMediaHeader(const MediaHeader& h)
{
    char text[kMediaHeaderSize];
    std::memset(text, ' ', sizeof(text));
    const int n =
        std::snprintf(text, sizeof(text), "VSIM1 device=%s channel=%d stream=%d begin=%lld end=%lld w=%d h=%d fps=%d",
                      h.device.c_str(), h.channel, h.stream, h.begin, h.end, h.width, h.height, h.fps);
    if (n >= 0 && n < kMediaHeaderSize) {
        text[n] = ' ';
    }
    text[kMediaHeaderSize - 1] = '\n';
    return std::string(text, sizeof(text));
}

// Looks at most at the first kMediaHeaderSize bytes and splits the text after the 'VSIM1 ' prefix
// on whitespace. Tokens without '=' and unknown keys are skipped, and missing keys keep
// MediaHeader's defaults. A known key other than device whose value is not a whole decimal number
// rejects the header. header is written only after the range check passes.
bool ParseMediaHeader(const char* data, size_t size, MediaHeader& header)
{
    if (size < 6 || std::memcmp(data, "VSIM1 ", 6) != 0) {
        return false;
    }
    const std::string text(data, std::min(size, static_cast<size_t>(kMediaHeaderSize)));
    std::istringstream in(text.substr(6));
    std::string token;
    MediaHeader h;
    while (in >> token) {
        const size_t eq = token.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        const std::string key = token.substr(0, eq);
        const std::string value = token.substr(eq + 1);
        char* end = nullptr;
        const long long number = std::strtoll(value.c_str(), &end, 10);
        // A value is numeric only when strtoll consumed all of it, so '25fps' or an empty value
        // fails.
        const bool numeric = !value.empty() && end != nullptr && *end == '\0';
        // device is tested before the numeric check so that any text is accepted as a name. A name
        // cannot contain spaces, because the tokens are split on them.
        if (key == "device") {
            h.device = value;
        } else if (!numeric) {
            return false;
        } else if (key == "channel") {
            h.channel = static_cast<int>(number);
        } else if (key == "stream") {
            h.stream = static_cast<int>(number);
        } else if (key == "begin") {
            h.begin = number;
        } else if (key == "end") {
            h.end = number;
        } else if (key == "w") {
            h.width = static_cast<int>(number);
        } else if (key == "h") {
            h.height = static_cast<int>(number);
        } else if (key == "fps") {
            h.fps = static_cast<int>(number);
        }
    }
    // These are the same limits the simulation parser applies to a stream's w, h and fps.
    if (h.width < 16 || h.width > 4096 || h.height < 2 || h.height > 4096 || h.fps < 1 || h.fps > 60) {
        return false;
    }
    header = h;
    return true;
}

// The channel is zero-padded to two digits. Channel 3, begin 100, end 200, event 1 gives
// ch03_100_200_e1.vsr.
std::string RecordingName(int channel, long long begin, long long end, int event)
{
    char name[96];
    std::snprintf(name, sizeof(name), "ch%02d_%lld_%lld_e%d.vsr", channel, begin, end, event);
    return name;
}

// The trailing %n records how many characters matched, so nothing may follow '.vsr'; %n is not
// counted in the 4 conversions. The outputs are written only when the channel and begin are 0 or
// more and end is not before begin.
bool ParseRecordingName(const std::string& name, int& channel, long long& begin, long long& end, int& event)
{
    int ch = 0;
    long long b = 0;
    long long e = 0;
    int ev = 0;
    int consumed = 0;
    if (std::sscanf(name.c_str(), "ch%d_%lld_%lld_e%d.vsr%n", &ch, &b, &e, &ev, &consumed) != 4 ||
        consumed != static_cast<int>(name.size()) || ch < 0 || b < 0 || e < b) {
        return false;
    }
    channel = ch;
    begin = b;
    end = e;
    event = ev;
    return true;
}

// Each rule gives recordings beginning at offset + k*every and lasting len. They are kept only if
// they begin within the last days of now and overlap [from, to]. Items add fixed recordings.
// Example: every=3600, len=3600, offset=0, now=100000, from=90000, to=100000 gives k=24..27. k=24
// ends at 90000 and is dropped, leaving 90000-93600, 93600-97200 and 97200-100000, the last cut at
// now.
std::vector<Recording> ListRecordings(const Channel& channel, long long now, long long from, long long to, size_t limit)
{
    std::vector<Recording> out;
    // An inverted window yields an empty list.
    if (from > to) {
        return out;
    }
    for (const RecordRule& r : channel.rules) {
        const long long oldest = now - static_cast<long long>(r.days) * 86400;
        const long long lo = std::max(from, oldest);
        const long long hi = std::min(to, now);
        if (lo > hi) {
            continue;
        }
        // k0 is the first slot that may still run at lo, and k1 is the last slot that begins by
        // hi. FloorDiv keeps both right when the values are negative. The loop start is raised
        // further to the first slot inside the retention.
        const long long k0 = FloorDiv(lo - r.offset - r.len, r.every);
        const long long k1 = FloorDiv(hi - r.offset, r.every);
        // taken caps each rule on its own, so a dense rule cannot run far past limit. The overall
        // cut comes after sorting.
        size_t taken = 0;
        for (long long k = std::max(k0, FloorDiv(oldest - r.offset, r.every)); k <= k1 && taken < limit; ++k) {
            Recording rec;
            rec.begin = r.offset + k * r.every;
            // A recording still under way ends at now.
            rec.end = std::min(rec.begin + r.len, now);
            rec.event = r.event;
            // The slot range can include slots just outside the window at either end. This test
            // drops them, along with slots older than the retention or not yet begun.
            if (rec.begin < oldest || rec.begin >= now || rec.end <= from || rec.begin >= to) {
                continue;
            }
            out.push_back(rec);
            ++taken;
        }
    }
    for (const RecordItem& it : channel.items) {
        Recording rec;
        // Relative items are offsets from now. For example, begin -3600 and end 0 cover the last
        // hour.
        rec.begin = it.relative ? now + it.begin : it.begin;
        rec.end = std::min(it.relative ? now + it.end : it.end, now);
        rec.event = it.event;
        if (rec.begin >= now || rec.end <= from || rec.begin >= to) {
            continue;
        }
        out.push_back(rec);
    }
    // Sorting by begin, event and end puts identical recordings side by side, so std::unique can
    // drop repeats produced by overlapping rules and items.
    std::sort(out.begin(), out.end(), [](const Recording& a, const Recording& b) {
        return a.begin != b.begin ? a.begin < b.begin : (a.event != b.event ? a.event < b.event : a.end < b.end);
    });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const Recording& a, const Recording& b) {
                              return a.begin == b.begin && a.end == b.end && a.event == b.event;
                          }),
              out.end());
    if (out.size() > limit) {
        out.resize(limit);
    }
    for (Recording& rec : out) {
        rec.name = RecordingName(channel.number, rec.begin, rec.end, rec.event);
    }
    return out;
}

// Codes outside 0..VODREL_SPEED_MAX return 0 without touching the table. Code 7, for example,
// gives 1.
int SpeedQuarters(int code)
{
    static const int kQuarters[22] = {-64, -32, -16, -8, -4, -2, -1, 1,  2,   4,   8,
                                      16,  32,  64,  8,  16, 32, 64, -8, -16, -32, -64};
    return (code >= 0 && code <= VODREL_SPEED_MAX) ? kQuarters[code] : 0;
}

}  // namespace vsim
