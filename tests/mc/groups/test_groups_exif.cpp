// The EXIF utility on small JPEG files made here: where a new segment goes, reading and rewriting
// IFD0 in both byte orders, repeated and shrinking writes, the file's mode, and damaged files.

#include "fuzz/exif_fuzz.h"
#include "mc/groups/mc_exifutil.h"
#include "support/vym_test_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// IFD0 tag numbers the tests read and write. A write that adds a tag is expected to put it behind
// the existing ones, so kSoftware ends up last in TagsOf.
const int kDescription = 0x010E;
const int kOrientation = 0x0112;
const int kResolution = 0x011A;
const int kSoftware = 0x0131;

// Each int is narrowed to its low byte by the char cast, so markers such as 0xFF can be written
// without escapes.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int value : values) {
        out.append(static_cast<char>(value));
    }
    return out;
}

// Keeps the terminating zero, so Text("Gate") is 5 bytes, matching the ASCII component count of 5
// the tests pass with it.
QByteArray Text(const char* text)
{
    return QByteArray(text, static_cast<int>(qstrlen(text)) + 1);
}

// Only the low 16 bits count. For example, 42 gives 2A 00 in II order and 00 2A in MM order.
QByteArray Put16(EXIF_BYTEORDER_E order, quint32 value)
{
    return order == EXIF_BYTEORDER_II ? Bytes({int(value & 0xFF), int(value >> 8 & 0xFF)})
                                      : Bytes({int(value >> 8 & 0xFF), int(value & 0xFF)});
}

// Built from two Put16 halves whose order follows the byte order. For example, 8 in MM gives 00 00
// 00 08 and in II gives 08 00 00 00.
QByteArray Put32(EXIF_BYTEORDER_E order, quint32 value)
{
    return order == EXIF_BYTEORDER_II ? Put16(order, value & 0xFFFF) + Put16(order, value >> 16)
                                      : Put16(order, value >> 16) + Put16(order, value & 0xFFFF);
}

// The inverse of Put32. It walks from the most significant byte, which in II order is at+3 down to
// at, and in MM order is at up to at+3. The caller must supply four bytes from at.
quint32 Get32(EXIF_BYTEORDER_E order, const QByteArray& bytes, int at)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        const int index = order == EXIF_BYTEORDER_II ? at + 3 - i : at + i;
        value = value << 8 | static_cast<unsigned char>(bytes[index]);
    }
    return value;
}

// The JPEG length is always big-endian, whatever the Exif order, and counts its own two bytes but
// not the marker. A 12-byte payload gives length 14 and a 16-byte segment.
QByteArray Segment(int marker, const QByteArray& payload)
{
    return Bytes({0xFF, marker}) + Put16(EXIF_BYTEORDER_MM, static_cast<quint32>(payload.size() + 2)) + payload;
}

// SOI is bare; the segments below are complete, with marker and length. kScan ends the file, and
// the tests check that it stays the file's tail after every write.
const QByteArray kSoi = Bytes({0xFF, 0xD8});
// The 14-byte payload makes an 18-byte segment, so a head of SOI plus one APP0 is 20 bytes.
const QByteArray kApp0 = Segment(0xE0, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
// A 65-byte payload, so the segment is 69 bytes.
const QByteArray kDqt = Segment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\x10'));
const QByteArray kApp2 = Segment(0xE2, QByteArray("PROFILE\0\x01\x01\x02\x03", 12));
const QByteArray kScan =
    Segment(0xDA, Bytes({1, 1, 0, 0, 0x3F, 0})) + Bytes({0x12, 0xFF, 0x00, 0x34}) + Bytes({0xFF, 0xD9});

// One directory entry as the tests build it. The value bytes are already in the file's byte order;
// at most four go inline in the entry, and longer ones go to the data area.
struct Value {
    int tag;
    EXIF_FORMAT_E format;
    quint32 components;
    QByteArray bytes;
};

// "Exif" header and TIFF data with IFD0 holding the values; longer values follow the directory.
QByteArray ExifPayload(EXIF_BYTEORDER_E order, const std::vector<Value>& values)
{
    // The 8-byte TIFF header points to IFD0 at offset 8, right behind itself. Offsets count from
    // the byte order mark, not from the 6-byte "Exif" header.
    QByteArray tiff = (order == EXIF_BYTEORDER_II ? QByteArray("II") : QByteArray("MM")) + Put16(order, 42) +
                      Put32(order, 8) + Put16(order, static_cast<quint32>(values.size()));
    QByteArray data;
    // The header, entry count, one 12-byte entry per value and the 4-byte next link. With
    // StandardValues that is 8+2+36+4 = 50, so the 11 description bytes sit at 50 and the 8
    // resolution bytes at 61.
    const int dataStart = 8 + 2 + 12 * static_cast<int>(values.size()) + 4;
    for (const Value& value : values) {
        tiff += Put16(order, value.tag) + Put16(order, value.format) + Put32(order, value.components);
        if (value.bytes.size() <= 4) {
            // Short values are zero-padded to fill the 4-byte field. For example, the 2-byte
            // orientation gets two zeros.
            tiff += value.bytes + QByteArray(4 - value.bytes.size(), '\0');
        } else {
            tiff += Put32(order, static_cast<quint32>(dataStart + data.size()));
            data += value.bytes;
        }
    }
    // The next link is 0, so this payload has IFD0 only. It sits between the entries and the data,
    // which is where dataStart expects the data to begin.
    return QByteArray("Exif\0\0", 6) + tiff + Put32(order, 0) + data;
}

// The description's count of 11 covers its 10 characters and the zero. Orientation and resolution
// bytes depend on the byte order, so tests compare them as raw bytes from this list.
std::vector<Value> StandardValues(EXIF_BYTEORDER_E order)
{
    return {{kDescription, EXIF_FORMAT_ASCII, 11, Text("Lobby door")},
            {kOrientation, EXIF_FORMAT_SHORT, 1, Put16(order, 1)},
            {kResolution, EXIF_FORMAT_RATIONAL, 1, Put32(order, 72) + Put32(order, 1)}};
}

// A failed lookup yields the text "<absent>" for comparison. Otherwise the size bytes at
// entry.value are copied into the result at once.
QByteArray ValueOf(EXIF_UTIL_S* handle, int tag)
{
    tagExifEntry entry{};
    entry.tag = tag;
    if (ExifGetExifEntry(handle, &entry) != 0) {
        return QByteArray("<absent>");
    }
    return QByteArray(reinterpret_cast<const char*>(entry.value), static_cast<int>(entry.size));
}

// The handle's entries in their stored order. Tests compare this before and after a write to check
// ordering, and to check that refused writes leave the handle unchanged.
std::vector<int> TagsOf(const EXIF_UTIL_S* handle)
{
    std::vector<int> tags;
    for (const tagExifEntry& entry : handle->entries) {
        tags.push_back(entry.tag);
    }
    return tags;
}

// The entry points into the array without copying, so the array must outlive every call that uses
// the entry. The size is the array's byte count.
tagExifEntry Entry(int tag, EXIF_FORMAT_E format, quint32 components, const QByteArray& bytes)
{
    return tagExifEntry{tag, format, components, static_cast<unsigned int>(bytes.size()),
                        reinterpret_cast<const unsigned char*>(bytes.constData())};
}

// A camera's Exif data: IFD0 linking to IFD1 (a thumbnail) and pointing to the Exif, GPS and
// interoperability directories, with a maker note that holds an offset of its own.
const int kExifPointer = 0x8769;
// Pointer tags and IFD1's thumbnail offset and length tags that ReadExif follows. The maker note's
// value carries an absolute TIFF offset of its own.
const int kGpsPointer = 0x8825;
const int kInteropPointer = 0xA005;
const int kThumbOffset = 0x0201;
const int kThumbLength = 0x0202;
const int kDateTaken = 0x9003;
const int kMakerNote = 0x927C;

// The entry table plus out-of-line values. For example, CameraPayload's IFD0 with five entries
// gives 2+60+4 = 66, plus 11 and 8 value bytes = 85, which is rounded up to 86.
quint32 DirectorySize(const std::vector<Value>& values)
{
    quint32 size = 2 + 12 * static_cast<quint32>(values.size()) + 4;
    for (const Value& value : values) {
        size += value.bytes.size() > 4 ? static_cast<quint32>(value.bytes.size()) : 0;
    }
    return size + size % 2;  // the next directory on a word boundary
}

// One directory placed at offset at of the TIFF data, its longer values behind it.
QByteArray Directory(EXIF_BYTEORDER_E order, const std::vector<Value>& values, quint32 at, quint32 next)
{
    // Laid out like ExifPayload, but at any offset at and with an explicit next link. Out-of-line
    // values start at at+2+12n+4. The one padding byte at the end makes its size equal
    // DirectorySize, which the offsets in CameraPayload rely on.
    QByteArray out = Put16(order, static_cast<quint32>(values.size()));
    QByteArray data;
    const quint32 dataStart = at + 2 + 12 * static_cast<quint32>(values.size()) + 4;
    for (const Value& value : values) {
        out += Put16(order, value.tag) + Put16(order, value.format) + Put32(order, value.components);
        if (value.bytes.size() <= 4) {
            out += value.bytes + QByteArray(4 - value.bytes.size(), '\0');
        } else {
            out += Put32(order, dataStart + static_cast<quint32>(data.size()));
            data += value.bytes;
        }
    }
    out += Put32(order, next) + data;
    return out.size() % 2 == 0 ? out : out + QByteArray(1, '\0');
}

// A 44-byte blob framed like a JPEG file. ReadExif must find it unchanged through IFD1 after each
// write.
const QByteArray kThumbnail = Bytes({0xFF, 0xD8}) + QByteArray(40, 't') + Bytes({0xFF, 0xD9});
// 19 characters plus the zero, matching the 20 components given to kDateTaken.
const QByteArray kDate = Text("2026:03:01 08:15:30");

QByteArray CameraPayload(EXIF_BYTEORDER_E order)
{
    // Each pointer is one LONG, held inline, so the placeholder 0 can be patched later without
    // moving anything.
    const auto pointer = [order](int tag, quint32 offset) {
        return Value{tag, EXIF_FORMAT_LONG, 1, Put32(order, offset)};
    };
    std::vector<Value> ifd0 = StandardValues(order);
    ifd0.push_back(pointer(kExifPointer, 0));
    ifd0.push_back(pointer(kGpsPointer, 0));
    // The maker note starts empty; it gets its 12 bytes once dateAt is known.
    std::vector<Value> exif = {{kDateTaken, EXIF_FORMAT_ASCII, 20, kDate},
                               {kMakerNote, EXIF_FORMAT_UNDEFINED, 12, QByteArray()},
                               pointer(kInteropPointer, 0)};
    const std::vector<Value> interop = {{0x0001, EXIF_FORMAT_ASCII, 4, Text("R98")}};
    const std::vector<Value> gps = {{0x0000, EXIF_FORMAT_BYTE, 4, Bytes({2, 3, 0, 0})},
                                    {0x0001, EXIF_FORMAT_ASCII, 2, Text("N")}};
    std::vector<Value> ifd1 = {{0x0103, EXIF_FORMAT_SHORT, 1, Put16(order, 6)},
                               pointer(kThumbOffset, 0),
                               pointer(kThumbLength, static_cast<quint32>(kThumbnail.size()))};
    // Offsets first (the pointers are inline, so no size depends on them), then the bytes.
    const quint32 ifd0At = 8;
    // exifAt = 8 + 86 = 94. The capture date is the Exif directory's first out-of-line value, so
    // it lands right behind the 3-entry table: 94+2+36+4 = 136.
    const quint32 exifAt = ifd0At + DirectorySize(ifd0);
    const quint32 dateAt = exifAt + 2 + 12 * 3 + 4;
    // The note holds four signature bytes, the absolute offset of the date and four zeros. This
    // must happen before DirectorySize(exif), or the size would be 12 bytes short and every later
    // offset wrong.
    exif[1].bytes = QByteArray("VYMK", 4) + Put32(order, dateAt) + QByteArray(4, '\0');
    // With the date and note out of line, the Exif directory is 42+20+12 = 74 bytes. That puts
    // Interop at 168, GPS at 186 (Interop is 18), IFD1 at 216 (GPS is 30) and the thumbnail at 258
    // (IFD1 is 42).
    const quint32 interopAt = exifAt + DirectorySize(exif);
    const quint32 gpsAt = interopAt + DirectorySize(interop);
    const quint32 ifd1At = gpsAt + DirectorySize(gps);
    const quint32 thumbAt = ifd1At + DirectorySize(ifd1);
    // Indices 3 and 4 are the two pointers pushed behind StandardValues' three entries, and
    // ifd1[1] is the thumbnail offset. Because all of them are inline, patching changes no size.
    ifd0[3].bytes = Put32(order, exifAt);
    ifd0[4].bytes = Put32(order, gpsAt);
    exif[2].bytes = Put32(order, interopAt);
    ifd1[1].bytes = Put32(order, thumbAt);
    // The parts must follow the order the offsets were computed in. IFD1 is reachable only through
    // IFD0's next link; the other directories end with a link of 0.
    const QByteArray tiff = (order == EXIF_BYTEORDER_II ? QByteArray("II") : QByteArray("MM")) + Put16(order, 42) +
                            Put32(order, ifd0At) + Directory(order, ifd0, ifd0At, ifd1At) +
                            Directory(order, exif, exifAt, 0) + Directory(order, interop, interopAt, 0) +
                            Directory(order, gps, gpsAt, 0) + Directory(order, ifd1, ifd1At, 0) + kThumbnail;
    return QByteArray("Exif\0\0", 6) + tiff;
}

// What a reader of Exif data finds in a JPEG file, read the way such readers walk it: from the TIFF
// header to IFD0, its link to IFD1 and the directory pointers; every tag as "directory/tag" with
// its format, count and value bytes, and the thumbnail IFD1 points to.
struct ExifView {
    // Empty when the walk succeeded; otherwise it names the first problem found.
    std::string error;
    // Keys are a directory name plus the tag as four lowercase hex digits, for example
    // "IFD0/010e". Each value is a big-endian format and count (Tagged builds the same form)
    // followed by the raw value bytes.
    std::map<QString, QByteArray> tags;
    QByteArray thumbnail;
    // The TIFF data as found, so tests can check absolute offsets such as the maker note's.
    QByteArray tiff;
};

ExifView ReadExif(const QByteArray& file)
{
    ExifView view;
    // Starts behind SOI and hops from segment to segment by their lengths. For example, with
    // kSoi+kApp0 first, the APP0 length of 16 moves pos from 2 to 20.
    int pos = 2;
    QByteArray payload;
    while (payload.isEmpty()) {
        if (pos + 4 > file.size() || static_cast<unsigned char>(file[pos]) != 0xFF) {
            view.error = "no exif segment";
            return view;
        }
        const int marker = static_cast<unsigned char>(file[pos + 1]);
        const int length = (static_cast<unsigned char>(file[pos + 2]) << 8) | static_cast<unsigned char>(file[pos + 3]);
        if (marker == 0xE1 && file.mid(pos + 4, 6) == QByteArray("Exif\0\0", 6)) {
            // The length includes its own two bytes, hence length-2 payload bytes. A non-Exif APP1
            // is skipped like any other segment.
            payload = file.mid(pos + 4, length - 2);
        }
        pos += 2 + length;
    }
    // Strips the 6-byte Exif header; every offset below counts from here.
    const QByteArray tiff = payload.mid(6);
    view.tiff = tiff;
    const EXIF_BYTEORDER_E order = tiff.startsWith("II") ? EXIF_BYTEORDER_II : EXIF_BYTEORDER_MM;
    // The readers do no bounds checks of their own, so each use is preceded by a size test.
    const auto u8 = [&tiff](quint32 at) { return static_cast<quint32>(static_cast<unsigned char>(tiff[int(at)])); };
    const auto u16 = [&](quint32 at) {
        return order == EXIF_BYTEORDER_II ? u8(at) | u8(at + 1) << 8 : u8(at) << 8 | u8(at + 1);
    };
    const auto u32 = [&](quint32 at) {
        return order == EXIF_BYTEORDER_II ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
    };
    const quint32 size = static_cast<quint32>(tiff.size());
    // Needs the 8 header bytes, a known byte order mark and the value 42 before any offset is
    // trusted.
    if (size < 8 || (!tiff.startsWith("II") && !tiff.startsWith("MM")) || u16(2) != 42) {
        view.error = "bad tiff header";
        return view;
    }
    // Bytes per component for each format number. A format outside this map ends the walk with an
    // error.
    const std::map<int, quint32> typeSize = {{1, 1}, {2, 1}, {3, 2}, {4, 4},  {5, 8},  {6, 1},
                                             {7, 1}, {8, 2}, {9, 4}, {10, 8}, {11, 4}, {12, 8}};
    // A FIFO of directories still to read. Pointer tags append to it as they are met, and IFD0's
    // next link is appended after its entries, so the camera payload is read as IFD0, Exif, GPS,
    // IFD1, Interop.
    std::vector<std::pair<QString, quint32>> pending = {{"IFD0", u32(4)}};
    quint32 thumbAt = 0;
    quint32 thumbLength = 0;
    while (!pending.empty()) {
        const QString name = pending.front().first;
        const quint32 at = pending.front().second;
        pending.erase(pending.begin());
        // Directories begin on a word boundary.
        if (at % 2 != 0 || at < 8 || at + 2 > size || at + 2 + 12 * u16(at) + 4 > size) {
            view.error = (name + " at a bad offset").toStdString();
            return view;
        }
        const quint32 count = u16(at);
        for (quint32 i = 0; i < count; ++i) {
            const quint32 field = at + 2 + 12 * i;
            const int tag = static_cast<int>(u16(field));
            const int type = static_cast<int>(u16(field + 2));
            const quint32 components = u32(field + 4);
            if (typeSize.count(type) == 0) {
                view.error = (name + " has an unknown type").toStdString();
                return view;
            }
            // Computed in 64 bits, so a huge count times 8 cannot wrap. Values of at most 4 bytes
            // are read inline at field+8; larger ones are read from the offset stored there.
            const quint64 bytes = quint64(typeSize.at(type)) * components;
            const quint32 valueAt = bytes <= 4 ? field + 8 : u32(field + 8);
            // valueAt is checked first, so size - valueAt cannot underflow.
            if (valueAt > size || bytes > size - valueAt) {
                view.error = (name + QString(" tag %1 outside the data").arg(tag, 4, 16)).toStdString();
                return view;
            }
            view.tags[name + QString("/%1").arg(tag, 4, 16, QChar('0'))] = Put16(EXIF_BYTEORDER_MM, type) +
                                                                           Put32(EXIF_BYTEORDER_MM, components) +
                                                                           tiff.mid(int(valueAt), int(bytes));
            // Only a single inline LONG counts as an offset or length; anything else gives 0,
            // which a directory offset then fails.
            const quint32 value = type == EXIF_FORMAT_LONG && components == 1 ? u32(field + 8) : 0;
            if (name == "IFD0" && tag == kExifPointer) {
                pending.emplace_back("Exif", value);
            } else if (name == "IFD0" && tag == kGpsPointer) {
                pending.emplace_back("GPS", value);
            } else if (name == "Exif" && tag == kInteropPointer) {
                pending.emplace_back("Interop", value);
            } else if (name == "IFD1" && tag == kThumbOffset) {
                thumbAt = value;
            } else if (name == "IFD1" && tag == kThumbLength) {
                thumbLength = value;
            }
        }
        // Only IFD0's next link is followed; the links of the other directories are read past but
        // ignored.
        const quint32 next = u32(at + 2 + 12 * count);
        if (name == "IFD0" && next != 0) {
            pending.emplace_back("IFD1", next);
        }
    }
    // A zero length means no thumbnail. The bounds test is written so that thumbAt + thumbLength
    // is never formed.
    if (thumbLength > 0) {
        if (thumbAt > size || thumbLength > size - thumbAt) {
            view.error = "thumbnail outside the data";
            return view;
        }
        view.thumbnail = tiff.mid(int(thumbAt), int(thumbLength));
    }
    return view;
}

// The form ReadExif stores under each key: format and count big-endian, then the value bytes as
// given.
QByteArray Tagged(int format, quint32 components, const QByteArray& bytes)
{
    return Put16(EXIF_BYTEORDER_MM, format) + Put32(EXIF_BYTEORDER_MM, components) + bytes;
}

using Handle = std::unique_ptr<EXIF_UTIL_S, void (*)(EXIF_UTIL_S*)>;

// Each test gets its own temporary folder, which holds the pictures and lets ExpectOnlyPicture see
// every file a write leaves behind.
class ExifTest : public ::testing::Test
{
protected:
    QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("picture.jpg"))
    {
        const QString path = m_oDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // A refused file yields a null Handle. unique_ptr does not call ExifDestroyExifUtil on null.
    static Handle Open(const QString& path)
    {
        return Handle(ExifCreateExifUtil(QFile::encodeName(path).constData()), ExifDestroyExifUtil);
    }

    // After a write at offset: the head is the old head, an APP1 segment follows, and behind it
    // the old file's bytes from oldEnd on.
    static void ExpectSpliced(const QByteArray& before, const QByteArray& after, int offset, int oldEnd)
    {
        // After a write at offset, the new segment spans 2+length bytes, and the old file from
        // oldEnd on must follow it. oldEnd equals offset when nothing was replaced, and is the old
        // APP1's end when it was.
        ASSERT_GT(after.size(), offset + 4);
        EXPECT_EQ(after.left(offset), before.left(offset));
        EXPECT_EQ(after.mid(offset, 2), Bytes({0xFF, 0xE1}));
        const int length =
            (static_cast<unsigned char>(after[offset + 2]) << 8) | static_cast<unsigned char>(after[offset + 3]);
        EXPECT_EQ(after.mid(offset + 2 + length), before.mid(oldEnd));
    }

    // Nothing but the picture stays in the folder: no backup, no temporary file.
    void ExpectOnlyPicture() const
    {
        // Hidden entries are listed too, so a dot-named temporary or backup file would make the
        // list longer.
        EXPECT_EQ(QDir(m_oDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("picture.jpg")});
    }

    QTemporaryDir m_oDir;
};

TEST_F(ExifTest, InsertsSegmentBehindLeadingApp0OrSoi)
{
    // The head is where the new APP1 is expected. APP0 segments directly after SOI are stepped
    // over, but an APP0 after a DQT is not, so in the last case the head is SOI alone.
    const struct {
        const char* name;
        QByteArray head;  // where the new segment goes
        QByteArray rest;
    } cases[] = {
        {"soi only", kSoi, kDqt + kScan},
        {"one app0", kSoi + kApp0, kDqt + kScan},
        {"two app0", kSoi + kApp0 + kApp0, kScan},
        {"dqt before app0", kSoi, kDqt + kApp0 + kScan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = c.head + c.rest;
        const QString path = Write(before);
        Handle handle = Open(path);
        ASSERT_TRUE(handle);
        // A file without APP1 opens with no entries.
        EXPECT_TRUE(handle->entries.empty());
        // For example, for "one app0" the offset is 2 + 18 = 20.
        EXPECT_EQ(handle->app1Offset, c.head.size());
        EXPECT_EQ(ValueOf(handle.get(), kDescription), "<absent>");

        const QByteArray gate = Text("Gate");
        const tagExifEntry entry = Entry(kDescription, EXIF_FORMAT_ASCII, 5, gate);
        ASSERT_EQ(ExifSetExifEntry(handle.get(), &entry), 0);
        const QByteArray after = ReadFileBytes(path);
        ExpectSpliced(before, after, c.head.size(), c.head.size());
        // 2 marker, 2 length and 6 Exif header bytes put the TIFF byte order mark 10 bytes in, and
        // a new segment is expected in MM order.
        EXPECT_EQ(after.mid(c.head.size() + 10, 2), "MM");

        Handle reread = Open(path);
        ASSERT_TRUE(reread);
        EXPECT_EQ(reread->app1Offset, c.head.size());
        EXPECT_EQ(ValueOf(reread.get(), kDescription), gate);
        // The handle's length after the write must match what a fresh read of the file finds.
        EXPECT_EQ(handle->app1Length, reread->app1Length);
        ExpectOnlyPicture();
    }
}

TEST_F(ExifTest, ReadsAndRewritesSegmentInItsByteOrder)
{
    const struct {
        const char* name;
        EXIF_BYTEORDER_E order;
        QByteArray before;  // segments between SOI and APP1
    } cases[] = {
        {"app0, II", EXIF_BYTEORDER_II, kApp0},
        {"app0, MM", EXIF_BYTEORDER_MM, kApp0},
        {"second app0", EXIF_BYTEORDER_MM, kApp0 + kApp0},
        {"app2", EXIF_BYTEORDER_II, kApp0 + kApp2},
        {"dqt", EXIF_BYTEORDER_MM, kDqt},
        {"fill bytes", EXIF_BYTEORDER_II, kApp0 + Bytes({0xFF, 0xFF})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Value> values = StandardValues(c.order);
        const QByteArray app1 = Segment(0xE1, ExifPayload(c.order, values));
        const QByteArray head = kSoi + c.before;
        const QByteArray before = head + app1 + kApp2 + kScan;
        const QString path = Write(before);
        Handle handle = Open(path);
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle->byteOrder, c.order);
        EXPECT_EQ(handle->app1Offset, head.size());
        // The segment size less the two marker bytes, that is, the value of its length field.
        EXPECT_EQ(handle->app1Length, static_cast<unsigned int>(app1.size() - 2));
        for (const Value& value : values) {
            EXPECT_EQ(ValueOf(handle.get(), value.tag), value.bytes);
        }

        // Replace one entry and add another behind the existing tags.
        const QByteArray side = Text("Side gate");
        const QByteArray software = Text("vym");
        const tagExifEntry replaced = Entry(kDescription, EXIF_FORMAT_ASCII, 10, side);
        const tagExifEntry added = Entry(kSoftware, EXIF_FORMAT_ASCII, 4, software);
        ASSERT_EQ(ExifSetExifEntry(handle.get(), &replaced), 0);
        ASSERT_EQ(ExifSetExifEntry(handle.get(), &added), 0);

        const QByteArray after = ReadFileBytes(path);
        // oldEnd is the end of the old APP1, so the whole old segment is replaced and kApp2 and
        // the scan follow the new one.
        ExpectSpliced(before, after, head.size(), head.size() + app1.size());
        // A rewrite keeps the order the file was read in.
        EXPECT_EQ(after.mid(head.size() + 10, 2), c.order == EXIF_BYTEORDER_II ? "II" : "MM");
        Handle reread = Open(path);
        ASSERT_TRUE(reread);
        // The replaced tag keeps its place, and the added one goes behind all the existing tags.
        EXPECT_EQ(TagsOf(reread.get()), (std::vector<int>{kDescription, kOrientation, kResolution, kSoftware}));
        EXPECT_EQ(ValueOf(reread.get(), kDescription), side);
        EXPECT_EQ(ValueOf(reread.get(), kOrientation), values[1].bytes);
        EXPECT_EQ(ValueOf(reread.get(), kResolution), values[2].bytes);
        EXPECT_EQ(ValueOf(reread.get(), kSoftware), software);
        EXPECT_EQ(TagsOf(handle.get()), TagsOf(reread.get()));
    }
}

TEST_F(ExifTest, SecondWriteOnOneHandleFollowsTheFirst)
{
    const std::vector<Value> values = StandardValues(EXIF_BYTEORDER_MM);
    const QByteArray head = kSoi + kApp0 + kDqt;
    const QByteArray before = head + Segment(0xE1, ExifPayload(EXIF_BYTEORDER_MM, values)) + kScan;
    const QString path = Write(before);
    Handle handle = Open(path);
    ASSERT_TRUE(handle);
    tagExifEntry first{};
    first.tag = kDescription;
    ASSERT_EQ(ExifGetExifEntry(handle.get(), &first), 0);

    // The caller's buffer goes before the second write; its size field is ignored.
    auto buffer = std::make_unique<QByteArray>(Text("Car park, level 2"));
    tagExifEntry grown = Entry(kDescription, EXIF_FORMAT_ASCII, 18, *buffer);
    grown.size = 1000;
    ASSERT_EQ(ExifSetExifEntry(handle.get(), &grown), 0);
    // The buffer is overwritten and freed before the second write. The text read back later can
    // match only if the first write took the value in at its own call.
    buffer->fill('X');
    buffer.reset();
    const QByteArray soft = Text("vym");
    const tagExifEntry added = Entry(kSoftware, EXIF_FORMAT_ASCII, 4, soft);
    ASSERT_EQ(ExifSetExifEntry(handle.get(), &added), 0);

    // oldEnd is the original APP1's end, as both writes together replace that one segment.
    ExpectSpliced(before, ReadFileBytes(path), head.size(), before.size() - kScan.size());
    Handle reread = Open(path);
    ASSERT_TRUE(reread);
    EXPECT_EQ(ValueOf(reread.get(), kDescription), Text("Car park, level 2"));
    EXPECT_EQ(ValueOf(reread.get(), kSoftware), soft);
    // The handle itself reflects its own writes, as well as the file does.
    EXPECT_EQ(ValueOf(handle.get(), kDescription), Text("Car park, level 2"));
    EXPECT_EQ(handle->app1Length, reread->app1Length);
    // A value handed out before the writes still reads what it read then.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(first.value), static_cast<int>(first.size)), values[0].bytes);
    ExpectOnlyPicture();
}

// Written the way a camera writes: what a reader finds beyond IFD0, and the offsets inside a maker
// note, stay as they were through writes on one handle and on a second one.
TEST_F(ExifTest, WritesKeepSubDirectoriesThumbnailAndMakerNote)
{
    for (EXIF_BYTEORDER_E order : {EXIF_BYTEORDER_II, EXIF_BYTEORDER_MM}) {
        SCOPED_TRACE(order == EXIF_BYTEORDER_II ? "II" : "MM");
        const QByteArray head = kSoi + kApp0;
        const QByteArray before = head + Segment(0xE1, CameraPayload(order)) + kDqt + kScan;
        const QString path = Write(before);
        ExifView expected = ReadExif(before);
        ASSERT_EQ(expected.error, "");
        // IFD0 5, Exif 3, Interop 1, GPS 2 and IFD1 3 entries make 14.
        ASSERT_EQ(expected.tags.size(), 14U);
        ASSERT_EQ(expected.thumbnail, kThumbnail);

        const QByteArray side = Text("Side gate");
        const QByteArray software = Text("vym");
        const QByteArray rotated = Put16(order, 6);
        // The first two writes share a handle that has already written once; the third reads the
        // file the utility wrote, through a new handle.
        const struct {
            const char* name;
            bool reopen;
            tagExifEntry entry;
            const char* key;
        } steps[] = {
            {"replace", false, Entry(kDescription, EXIF_FORMAT_ASCII, 10, side), "IFD0/010e"},
            {"add, same handle", false, Entry(kSoftware, EXIF_FORMAT_ASCII, 4, software), "IFD0/0131"},
            {"replace, new handle", true, Entry(kOrientation, EXIF_FORMAT_SHORT, 1, rotated), "IFD0/0112"},
        };
        Handle handle = Open(path);
        ASSERT_TRUE(handle);
        for (const auto& s : steps) {
            SCOPED_TRACE(s.name);
            if (s.reopen) {
                handle = Open(path);
                ASSERT_TRUE(handle);
            }
            ASSERT_EQ(ExifSetExifEntry(handle.get(), &s.entry), 0);
            const QByteArray bytes(reinterpret_cast<const char*>(s.entry.value), static_cast<int>(s.entry.size));
            // expected accumulates every write, so each later check also demands that earlier
            // writes and all untouched tags survive.
            expected.tags[s.key] = Tagged(s.entry.format, s.entry.components, bytes);

            const QByteArray after = ReadFileBytes(path);
            EXPECT_EQ(after.left(head.size()), head);
            EXPECT_TRUE(after.endsWith(kDqt + kScan));
            const ExifView found = ReadExif(after);
            ASSERT_EQ(found.error, "");
            EXPECT_EQ(found.tags, expected.tags);
            EXPECT_EQ(found.thumbnail, kThumbnail);
            // The maker note's own offset still leads to the capture date.
            const QByteArray note = found.tags.at("Exif/927c").mid(6);
            // The offset stored after the note's 4-byte signature must still be where the date
            // lies in the rewritten TIFF data.
            EXPECT_EQ(found.tiff.indexOf(kDate), static_cast<int>(Get32(order, note, 4)));
            Handle reread = Open(path);
            ASSERT_TRUE(reread);
            // Set by the first step and left alone by the others.
            EXPECT_EQ(ValueOf(reread.get(), kDescription), side);
        }
        ExpectOnlyPicture();
    }
}

// The data read from the file stays, but what one handle wrote is its own: a shorter value written
// next makes the segment shorter, with nothing of the longer one left behind the image data.
TEST_F(ExifTest, ShrinkingWriteLeavesNoStaleTail)
{
    const std::vector<Value> values = {{kOrientation, EXIF_FORMAT_SHORT, 1, Put16(EXIF_BYTEORDER_II, 1)}};
    const QByteArray app1 = Segment(0xE1, ExifPayload(EXIF_BYTEORDER_II, values));
    const QByteArray before = kSoi + kApp0 + app1 + kScan;
    const QString path = Write(before);
    Handle handle = Open(path);
    ASSERT_TRUE(handle);
    const QByteArray note(300, 'n');
    const tagExifEntry longEntry = Entry(kDescription, EXIF_FORMAT_UNDEFINED, 300, note);
    ASSERT_EQ(ExifSetExifEntry(handle.get(), &longEntry), 0);
    const QByteArray grown = ReadFileBytes(path);
    // The 300-byte value must have gone into the file out of line.
    ASSERT_GT(grown.size(), before.size() + note.size());

    const QByteArray shortNote("ok", 2);
    const tagExifEntry entry = Entry(kDescription, EXIF_FORMAT_UNDEFINED, 2, shortNote);
    ASSERT_EQ(ExifSetExifEntry(handle.get(), &entry), 0);
    const QByteArray after = ReadFileBytes(path);
    // oldEnd is the end of the grown APP1, so the second write replaces that one in full.
    ExpectSpliced(grown, after, kSoi.size() + kApp0.size(), grown.size() - kScan.size());
    EXPECT_TRUE(after.endsWith(kScan));
    // The new file is the original less its APP1 plus 2 marker bytes and the handle's app1Length.
    EXPECT_EQ(after.size(), before.size() - app1.size() + 2 + static_cast<int>(handle->app1Length));
    // The file shrinks by 300 - 2 = 298 bytes against the grown one, so no part of the long value
    // stays anywhere.
    EXPECT_EQ(after.size(), grown.size() - note.size() + shortNote.size());
    Handle reread = Open(path);
    ASSERT_TRUE(reread);
    EXPECT_EQ(ValueOf(reread.get(), kDescription), shortNote);
    EXPECT_EQ(ValueOf(reread.get(), kOrientation), values[0].bytes);
    ExpectOnlyPicture();
}

// Each write through a new handle replaces the directory the last one wrote rather than adding one
// behind it: the segment keeps its size, and a replaced value is gone from the file.
TEST_F(ExifTest, WritesThroughNewHandlesReplaceTheDirectoryWrittenBefore)
{
    const struct {
        const char* name;
        EXIF_BYTEORDER_E order;
        QByteArray payload;
        bool thumbnail;
    } cases[] = {
        {"camera, II", EXIF_BYTEORDER_II, CameraPayload(EXIF_BYTEORDER_II), true},
        {"camera, MM", EXIF_BYTEORDER_MM, CameraPayload(EXIF_BYTEORDER_MM), true},
        {"ifd0 only", EXIF_BYTEORDER_MM, ExifPayload(EXIF_BYTEORDER_MM, StandardValues(EXIF_BYTEORDER_MM)), false},
    };
    const int rounds = 40;
    // "Note 1000" to "Note 1039" are each 9 characters plus the zero, so every round writes a
    // 10-byte value and the segment size can stay fixed.
    const auto note = [](int round) { return Text(QByteArray::number(1000 + round).prepend("Note ").constData()); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray head = kSoi + kApp0;
        const QString path = Write(head + Segment(0xE1, c.payload) + kDqt + kScan);
        int firstSize = -1;
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(round);
            Handle handle = Open(path);
            ASSERT_TRUE(handle);
            const QByteArray value = note(round);
            const tagExifEntry entry = Entry(kDescription, EXIF_FORMAT_ASCII, value.size(), value);
            ASSERT_EQ(ExifSetExifEntry(handle.get(), &entry), 0);
            const int size = static_cast<int>(ReadFileBytes(path).size());
            if (round == 0) {
                firstSize = size;
            }
            // Each round's size must equal round 0's; a directory added rather than replaced would
            // grow the file.
            ASSERT_EQ(size, firstSize);
        }
        const QByteArray after = ReadFileBytes(path);
        EXPECT_TRUE(after.endsWith(kDqt + kScan));
        // Every earlier note must be gone from the bytes, not merely unreachable from IFD0.
        for (int round = 0; round + 1 < rounds; ++round) {
            EXPECT_EQ(after.indexOf(note(round)), -1) << round;
        }
        const ExifView found = ReadExif(after);
        ASSERT_EQ(found.error, "");
        // 10 is the byte count of each note text.
        EXPECT_EQ(found.tags.at("IFD0/010e"), Tagged(EXIF_FORMAT_ASCII, 10, note(rounds - 1)));
        EXPECT_EQ(found.tags.at("IFD0/0112"), Tagged(EXIF_FORMAT_SHORT, 1, Put16(c.order, 1)));
        if (c.thumbnail) {
            EXPECT_EQ(found.thumbnail, kThumbnail);
            const QByteArray makerNote = found.tags.at("Exif/927c").mid(6);
            EXPECT_EQ(found.tiff.indexOf(kDate), static_cast<int>(Get32(c.order, makerNote, 4)));
        }
        ExpectOnlyPicture();
        // Removed so that the next case starts with a folder holding only its own picture.
        ASSERT_TRUE(QFile::remove(path));
    }
}

// The file system's longest names: the temporary file beside the picture must not need more.
TEST_F(ExifTest, WritesPicturesWithTheLongestNames)
{
    for (int length : {248, 251, 255}) {
        SCOPED_TRACE(length);
        // length-4 characters plus ".jpg", so the whole name is exactly length characters.
        const QString name = QString(length - 4, 'p') + QStringLiteral(".jpg");
        const QString path = Write(kSoi + kApp0 + kScan, name);
        Handle handle = Open(path);
        ASSERT_TRUE(handle);
        const QByteArray soft = Text("vym");
        const tagExifEntry entry = Entry(kSoftware, EXIF_FORMAT_ASCII, 4, soft);
        EXPECT_EQ(ExifSetExifEntry(handle.get(), &entry), 0);
        Handle reread = Open(path);
        ASSERT_TRUE(reread);
        EXPECT_EQ(ValueOf(reread.get(), kSoftware), soft);
        // Nothing beside the picture, whose name already has the full length.
        EXPECT_EQ(QDir(m_oDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{name});
        ASSERT_TRUE(QFile::remove(path));
    }
}

TEST_F(ExifTest, WriteKeepsTheFilesMode)
{
    const struct {
        QFile::Permissions permissions;
        int mode;
    } cases[] = {
        {QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther, 0644},
        {QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup, 0660},
        {QFile::ReadOwner | QFile::WriteOwner, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const QString path = Write(kSoi + kApp0 + kScan);
        // Set before the handle opens, so the write must carry the mode over to the file it
        // writes.
        ASSERT_TRUE(QFile::setPermissions(path, c.permissions));
        Handle handle = Open(path);
        ASSERT_TRUE(handle);
        const QByteArray soft = Text("vym");
        const tagExifEntry entry = Entry(kSoftware, EXIF_FORMAT_ASCII, 4, soft);
        ASSERT_EQ(ExifSetExifEntry(handle.get(), &entry), 0);
        // FileMode returns the permission bits, compared with the octal value of each case.
        EXPECT_EQ(FileMode(path), c.mode);
    }
}

// A link to the picture stays a link; the picture behind it is what changes.
TEST_F(ExifTest, WriteThroughLinkReplacesThePicture)
{
    const QByteArray before = kSoi + kApp0 + kScan;
    const QString path = Write(before);
    const QString link = m_oDir.filePath(QStringLiteral("link.jpg"));
    // The handle is opened through the link, not through the picture's own path.
    ASSERT_TRUE(QFile::link(path, link));
    Handle handle = Open(link);
    ASSERT_TRUE(handle);
    const QByteArray soft = Text("vym");
    const tagExifEntry entry = Entry(kSoftware, EXIF_FORMAT_ASCII, 4, soft);
    ASSERT_EQ(ExifSetExifEntry(handle.get(), &entry), 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The splice is expected in the target file, behind SOI and APP0, since that head is
    // before.size() - kScan.size() bytes.
    ExpectSpliced(before, ReadFileBytes(path), before.size() - kScan.size(), before.size() - kScan.size());
}

// Damaged or crafted files: no handle, and the file is left as it was.
TEST_F(ExifTest, RefusesDamagedFiles)
{
    const auto mm = EXIF_BYTEORDER_MM;
    // TIFF data in MM order from its parts: IFD0 offset, entry count, raw entries and tail.
    const auto tiff = [mm](quint32 ifd0, quint32 count, const QByteArray& entries, const QByteArray& tail) {
        return QByteArray("Exif\0\0MM", 8) + Put16(mm, 42) + Put32(mm, ifd0) + Put16(mm, count) + entries + tail;
    };
    // One raw 12-byte entry, with its value or offset field given directly.
    const auto raw = [mm](int tag, int format, quint32 components, quint32 field) {
        return Put16(mm, tag) + Put16(mm, format) + Put32(mm, components) + Put32(mm, field);
    };
    const QByteArray sound = kSoi + kApp0 + Segment(0xE1, ExifPayload(mm, StandardValues(mm))) + kScan;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"one byte", Bytes({0xFF})},
        {"no soi", QByteArray("GIF89a") + kScan},
        {"ends in fill bytes", kSoi + Bytes({0xFF, 0xFF, 0xFF})},
        {"ends before image data", kSoi + kApp0},
        {"no marker", kSoi + Bytes({0x12, 0xE0, 0, 4, 0, 0}) + kScan},
        {"length below two", kSoi + Bytes({0xFF, 0xE0, 0, 1}) + kScan},
        {"segment past the end", kSoi + Bytes({0xFF, 0xDB, 0x10, 0, 1, 2})},
        {"app1 past the end", sound.left(sound.size() - kScan.size() - 3)},
        {"app1 cut in its length", kSoi + Bytes({0xFF, 0xE1, 0x01})},
        {"not exif", kSoi + Segment(0xE1, QByteArray("http://ns.example/xmp\0", 22)) + kScan},
        {"no tiff header", kSoi + Segment(0xE1, QByteArray("Exif\0\0MM\0", 9)) + kScan},
        {"bad byte order", kSoi + Segment(0xE1, QByteArray("Exif\0\0XY\0\x2a\0\0\0\x08\0\0", 16)) + kScan},
        {"ifd0 offset below 8", kSoi + Segment(0xE1, tiff(4, 0, QByteArray(), QByteArray(4, '\0'))) + kScan},
        {"ifd0 offset past the data", kSoi + Segment(0xE1, tiff(0x7FFFFFFF, 0, QByteArray(), QByteArray())) + kScan},
        {"count past the data", kSoi + Segment(0xE1, tiff(8, 50, raw(kSoftware, 2, 2, 0), Put32(mm, 0))) + kScan},
        {"value past the data", kSoi + Segment(0xE1, tiff(8, 1, raw(kSoftware, 2, 40, 26), Put32(mm, 0))) + kScan},
        {"value offset wraps",
         kSoi + Segment(0xE1, tiff(8, 1, raw(kSoftware, 7, 32, 0xFFFFFFF0u), QByteArray(40, 'v'))) + kScan},
        {"size wraps 32 bits",
         kSoi + Segment(0xE1, tiff(8, 1, raw(kResolution, 5, 0x20000000u, 8), Put32(mm, 0))) + kScan},
    };
    // Each case must give no handle and leave the file's bytes as written. In "value past the
    // data", the value's offset 26 is the very end of the 26-byte TIFF data. In "size wraps",
    // 0x20000000 components of 8 bytes each come to 2^32, which is 0 in 32 bits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(c.bytes);
        EXPECT_FALSE(Open(path));
        EXPECT_EQ(ReadFileBytes(path), c.bytes);
    }
    EXPECT_FALSE(Open(m_oDir.filePath(QStringLiteral("missing.jpg"))));
    EXPECT_EQ(ExifCreateExifUtil(nullptr), nullptr);
}

// Entries that cannot be written, and files that changed under the handle: -1, nothing written and
// the handle as it was.
TEST_F(ExifTest, RefusedWritesChangeNeitherFileNorHandle)
{
    const QByteArray before =
        kSoi + kApp0 + Segment(0xE1, ExifPayload(EXIF_BYTEORDER_II, StandardValues(EXIF_BYTEORDER_II))) + kScan;
    const QString path = Write(before);
    Handle handle = Open(path);
    ASSERT_TRUE(handle);
    // 65500 bytes together with the existing entries would need a segment length beyond what its
    // 16-bit field holds.
    const QByteArray big(65500, 'b');
    const struct {
        const char* name;
        tagExifEntry entry;
    } cases[] = {
        {"negative tag", Entry(-1, EXIF_FORMAT_BYTE, 1, big)},
        {"tag over 16 bits", Entry(0x10000, EXIF_FORMAT_BYTE, 1, big)},
        {"format 0", Entry(kSoftware, static_cast<EXIF_FORMAT_E>(0), 1, big)},
        {"format 13", Entry(kSoftware, static_cast<EXIF_FORMAT_E>(13), 1, big)},
        {"no value", tagExifEntry{kSoftware, EXIF_FORMAT_SHORT, 3, 6, nullptr}},
        {"value over a segment", Entry(kSoftware, EXIF_FORMAT_DOUBLE, 0x20000000u, big)},
        {"segment over 65535 bytes", Entry(kSoftware, EXIF_FORMAT_UNDEFINED, 65500, big)},
    };
    // Taken before the refused writes; every case compares the handle's tags against it.
    const std::vector<int> tags = TagsOf(handle.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExifSetExifEntry(handle.get(), &c.entry), -1);
        EXPECT_EQ(ReadFileBytes(path), before);
        EXPECT_EQ(TagsOf(handle.get()), tags);
    }
    EXPECT_EQ(ExifSetExifEntry(nullptr, &cases[0].entry), -1);
    EXPECT_EQ(ExifSetExifEntry(handle.get(), nullptr), -1);
    EXPECT_EQ(ExifGetExifEntry(handle.get(), nullptr), -1);

    const QByteArray soft = Text("vym");
    const tagExifEntry entry = Entry(kSoftware, EXIF_FORMAT_ASCII, 4, soft);
    // Another program rewrote the file since it was read.
    const QByteArray changed = kSoi + kApp0 + Segment(0xE1, ExifPayload(EXIF_BYTEORDER_II, {})) + kScan;
    // Rewrites the very file the handle was made from; its new APP1 has an empty IFD0.
    Write(changed);
    // A write against changed contents is refused, and the other program's bytes stay.
    EXPECT_EQ(ExifSetExifEntry(handle.get(), &entry), -1);
    EXPECT_EQ(ReadFileBytes(path), changed);
    // A folder where the picture was.
    ASSERT_TRUE(QFile::remove(path));
    // The path now names a folder, so a write must fail and must leave the folder and the handle's
    // entries as they were.
    ASSERT_TRUE(QDir(m_oDir.path()).mkdir(QStringLiteral("picture.jpg")));
    EXPECT_EQ(ExifSetExifEntry(handle.get(), &entry), -1);
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(TagsOf(handle.get()), tags);
    ExpectOnlyPicture();
}

// The fuzz entry over the seed files and over every truncation of one of them.
TEST_F(ExifTest, FuzzEntryOverSeedsAndTruncations)
{
    const QDir seeds(QStringLiteral(VYM_EXIF_SEED_DIR));
    const QStringList names = seeds.entryList(QDir::Files, QDir::Name);
    // At least three seed files must be found in the folder the build names.
    ASSERT_GE(names.size(), 3);
    QByteArray longest;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = ReadFileBytes(seeds.filePath(name));
        // Each seed must give 1.
        EXPECT_EQ(ExifFuzzOneInput(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()), 1);
        if (bytes.size() > longest.size()) {
            longest = bytes;
        }
    }
    // Every prefix of the longest seed, from 0 bytes up to one byte short, must give 0 or more.
    for (int length = 0; length < longest.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_GE(ExifFuzzOneInput(reinterpret_cast<const unsigned char*>(longest.constData()), length), 0);
    }
}

TEST(ExifTextTest, MultiCharToWideCharReportsTheNeededCount)
{
    const struct {
        const char* text;
        unsigned int count;
        int result;
        unsigned int countAfter;
        std::wstring wide;
    } cases[] = {
        {"Gate", 4, 5, 5, L""}, {"Gate", 5, 0, 5, L"Gate"}, {"Gate", 64, 0, 5, L"Gate"},
        {"", 0, 5, 1, L""},     {"", 1, 0, 1, L""},         {"Caf\xC3\xA9", 5, 0, 5, L"Caf\u00E9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // count+1 slots prefilled with '?', so slots the call does not write stay visible.
        std::vector<wchar_t> out(c.count + 1, L'?');
        unsigned int count = c.count;
        // count is the capacity in wide characters on input. When it is too small, the result and
        // the updated count are the need including the terminator, for example 5 for "Gate". A
        // multibyte character counts once, so count 5 suffices for the last case.
        EXPECT_EQ(ExifMultiCharToWideChar(c.text, out.data(), &count), c.result);
        EXPECT_EQ(count, c.countAfter);
        if (c.result == 0) {
            EXPECT_EQ(std::wstring(out.data()), c.wide);
        }
    }
    wchar_t out[4];
    unsigned int count = 4;
    EXPECT_EQ(ExifMultiCharToWideChar(nullptr, out, &count), -1);
    EXPECT_EQ(ExifMultiCharToWideChar("a", nullptr, &count), -1);
    EXPECT_EQ(ExifMultiCharToWideChar("a", out, nullptr), -1);
}

TEST(ExifTextTest, TransUtf16LePutsElementsInLittleEndianOrder)
{
    wchar_t text[] = {0x0041, 0x00E9, 0x20AC, 0};
    ExifTransUTF16LE(text, 3);
    for (int i = 0; i < 3; ++i) {
        // After the call, each element's low 16 bits, as laid out in memory, must hold the
        // original's low byte first.
        const quint16 narrowed = static_cast<quint16>(text[i]);
        unsigned char memory[2];
        std::memcpy(memory, &narrowed, 2);
        const quint16 original = std::vector<quint16>{0x0041, 0x00E9, 0x20AC}[i];
        EXPECT_EQ(memory[0], original & 0xFF);
        EXPECT_EQ(memory[1], original >> 8);
    }
    ExifTransUTF16LE(nullptr, 3);
}

}  // namespace
