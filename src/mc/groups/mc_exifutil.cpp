#include "mc/groups/mc_exifutil.h"

#include "common/api_log.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTextCodec>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const unsigned char kSoiMarker[2] = {0xFF, 0xD8};
const unsigned char kExifMarker[6] = {0x45, 0x78, 0x69, 0x66, 0x00, 0x00};
const unsigned char kApp1Marker[2] = {0xFF, 0xE1};

const quint64 kExifHeaderSize = 6;
const quint64 kTiffHeaderSize = 8;
const quint64 kEntrySize = 12;
// Marker, length field and Exif header in front of the TIFF data.
const quint64 kSegmentHeadSize = 10;
// Entry count and next-directory link of a directory.
const quint64 kDirectoryFrameSize = 6;
// A segment's length field is 16 bits and counts itself.
const quint64 kMaxSegmentLength = 65535;
const qint64 kCopyChunk = 64 * 1024;

// Byte-order helpers. A null pointer answers 2 (getters) or writes nothing; an unknown byte order
// answers 0 or writes nothing.
short ExifGetSShort(const unsigned char* data, EXIF_BYTEORDER_E order)
{
    if (data == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    if (order == EXIF_BYTEORDER_MM) {
        return static_cast<short>((data[0] << 8) | data[1]);
    }
    if (order == EXIF_BYTEORDER_II) {
        return static_cast<short>((data[1] << 8) | data[0]);
    }
    return 0;
}

int ExifGetSLong(const unsigned char* data, EXIF_BYTEORDER_E order)
{
    if (data == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    quint32 value = 0;
    if (order == EXIF_BYTEORDER_MM) {
        value = (quint32(data[0]) << 24) | (quint32(data[1]) << 16) | (quint32(data[2]) << 8) | quint32(data[3]);
    } else if (order == EXIF_BYTEORDER_II) {
        value = (quint32(data[3]) << 24) | (quint32(data[2]) << 16) | (quint32(data[1]) << 8) | quint32(data[0]);
    }
    return static_cast<int>(value);
}

void ExifSetShort(unsigned char* data, EXIF_BYTEORDER_E order, unsigned short value)
{
    if (data == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    if (order == EXIF_BYTEORDER_MM) {
        data[0] = static_cast<unsigned char>(value >> 8);
        data[1] = static_cast<unsigned char>(value);
    } else if (order == EXIF_BYTEORDER_II) {
        data[0] = static_cast<unsigned char>(value);
        data[1] = static_cast<unsigned char>(value >> 8);
    }
}

void ExifSetLong(unsigned char* data, EXIF_BYTEORDER_E order, unsigned int value)
{
    if (data == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    for (int i = 0; i < 4; ++i) {
        const unsigned char byte = static_cast<unsigned char>(value >> (8 * i));
        if (order == EXIF_BYTEORDER_MM) {
            data[3 - i] = byte;
        } else if (order == EXIF_BYTEORDER_II) {
            data[i] = byte;
        }
    }
}

unsigned int ExifSizeof(EXIF_FORMAT_E format)
{
    switch (format) {
        case EXIF_FORMAT_SHORT:
        case EXIF_FORMAT_SSHORT:
            return 2;
        case EXIF_FORMAT_LONG:
        case EXIF_FORMAT_SLONG:
        case EXIF_FORMAT_FLOAT:
            return 4;
        case EXIF_FORMAT_RATIONAL:
        case EXIF_FORMAT_SRATIONAL:
        case EXIF_FORMAT_DOUBLE:
            return 8;
        default:
            return 1;
    }
}

bool ReadExact(QFile& file, void* buffer, qint64 count)
{
    return count == 0 || file.read(static_cast<char*>(buffer), count) == count;
}

bool CopyBytes(QFile& from, QFile& to, qint64 count)
{
    std::vector<char> buffer(static_cast<std::size_t>(std::min(count, kCopyChunk)));
    while (count > 0) {
        const qint64 chunk = std::min(count, kCopyChunk);
        if (from.read(buffer.data(), chunk) != chunk || to.write(buffer.data(), chunk) != chunk) {
            return false;
        }
        count -= chunk;
    }
    return true;
}

// Reads IFD0 of an APP1 segment's data (the bytes after its length field), and where IFD0 links to.
// Every offset, count and size is checked against the data; the entries' values point into it.
int ParseApp1(const std::vector<unsigned char>& data, EXIF_BYTEORDER_E& order, std::vector<tagExifEntry>& entries,
              unsigned int& nextIfd)
{
    if (data.size() < kExifHeaderSize || std::memcmp(data.data(), kExifMarker, kExifHeaderSize) != 0) {
        VYM_ERROR("Invalid exif header.");
        return -1;
    }
    const unsigned char* tiff = data.data() + kExifHeaderSize;
    const quint64 tiffSize = data.size() - kExifHeaderSize;
    if (tiffSize < kTiffHeaderSize) {
        VYM_ERROR("Exif data too short for its TIFF header.");
        return -1;
    }
    EXIF_BYTEORDER_E found = EXIF_BYTEORDER_MM;
    if (tiff[0] == 'I' && tiff[1] == 'I') {
        found = EXIF_BYTEORDER_II;
    } else if (!(tiff[0] == 'M' && tiff[1] == 'M')) {
        VYM_ERROR("Invalid byte order.");
        return -1;
    }
    const quint64 ifd0 = static_cast<quint32>(ExifGetSLong(tiff + 4, found));
    if (ifd0 < kTiffHeaderSize || ifd0 + 2 > tiffSize) {
        VYM_ERROR("Invalid IFD0 offset %llu.", static_cast<unsigned long long>(ifd0));
        return -1;
    }
    const quint64 count = static_cast<quint16>(ExifGetSShort(tiff + ifd0, found));
    if (ifd0 + 2 + count * kEntrySize > tiffSize) {
        VYM_ERROR("IFD0 entry count %llu exceeds the exif data.", static_cast<unsigned long long>(count));
        return -1;
    }
    std::vector<tagExifEntry> parsed;
    parsed.reserve(static_cast<std::size_t>(count));
    for (quint64 i = 0; i < count; ++i) {
        const unsigned char* field = tiff + ifd0 + 2 + i * kEntrySize;
        tagExifEntry entry{};
        entry.tag = static_cast<quint16>(ExifGetSShort(field, found));
        entry.format = static_cast<EXIF_FORMAT_E>(static_cast<quint16>(ExifGetSShort(field + 2, found)));
        entry.components = static_cast<quint32>(ExifGetSLong(field + 4, found));
        const quint64 size = quint64(ExifSizeof(entry.format)) * entry.components;
        if (size <= 4) {
            entry.value = field + 8;
        } else {
            const quint64 offset = static_cast<quint32>(ExifGetSLong(field + 8, found));
            if (offset > tiffSize || size > tiffSize - offset) {
                VYM_ERROR("Exif tag %d value lies outside the exif data.", entry.tag);
                return -1;
            }
            entry.value = tiff + offset;
        }
        entry.size = static_cast<unsigned int>(size);  // at most the data's size
        parsed.push_back(entry);
    }
    // A link the data does not hold counts as none; one that points nowhere is kept as the file had it.
    const quint64 link = ifd0 + 2 + count * kEntrySize;
    nextIfd = link + 4 <= tiffSize ? static_cast<quint32>(ExifGetSLong(tiff + link, found)) : 0;
    order = found;
    entries.swap(parsed);
    return 0;
}

// How much of the TIFF data a write keeps. An IFD0 that ends the data as a write lays it out (its
// longer values right behind it in entry order, then as many zero bytes as its shorter values
// hold, see ExifGetExifDataSize) was written by an earlier write: the next one replaces it, so it
// and its values are not kept. Nothing else points into them. Any other layout (a camera's, with
// more directories behind IFD0) is kept whole.
quint64 KeptTiffSize(const std::vector<unsigned char>& data, EXIF_BYTEORDER_E order,
                     const std::vector<tagExifEntry>& entries, unsigned int nextIfd)
{
    const unsigned char* tiff = data.data() + kExifHeaderSize;
    const quint64 tiffSize = data.size() - kExifHeaderSize;
    const quint64 ifd0 = static_cast<quint32>(ExifGetSLong(tiff + 4, order));
    quint64 end = ifd0 + kDirectoryFrameSize + kEntrySize * entries.size();
    quint64 slack = 0;
    for (const tagExifEntry& entry : entries) {
        if (entry.size <= 4) {
            slack += entry.size;
        } else if (static_cast<quint64>(entry.value - tiff) != end) {
            return tiffSize;
        } else {
            end += entry.size;
        }
    }
    if (end + slack != tiffSize || (nextIfd >= ifd0 && nextIfd < tiffSize) ||
        !std::all_of(tiff + end, tiff + tiffSize, [](unsigned char byte) { return byte == 0; })) {
        return tiffSize;
    }
    return ifd0;
}

// Walks the marker segments up to the first APP1, start of scan or end of image, and reads APP1.
int ExifParseTags(EXIF_UTIL_S* handle)
{
    if (handle == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    QFile file(QFile::decodeName(handle->filePath.c_str()));
    if (!file.open(QIODevice::ReadOnly)) {
        VYM_WARN("Call fopen(%s) fail.", handle->filePath.c_str());
        return -1;
    }
    unsigned char soi[2] = {0, 0};
    if (!ReadExact(file, soi, 2)) {
        VYM_ERROR("Call fread soimarker fail.");
        return -1;
    }
    if (std::memcmp(soi, kSoiMarker, 2) != 0) {
        VYM_ERROR("Call non-standard jpg file format, soi not found.");
        return -1;
    }
    // A new APP1 goes behind the APP0 segments that open the file, else behind SOI.
    qint64 insertAt = 2;
    bool leadingApp0 = true;
    for (;;) {
        unsigned char byte = 0;
        if (!ReadExact(file, &byte, 1)) {
            VYM_ERROR("Jpg file ends before its image data.");
            return -1;
        }
        if (byte != 0xFF) {
            VYM_ERROR("Jpg marker expected at %lld.", static_cast<long long>(file.pos() - 1));
            return -1;
        }
        while (byte == 0xFF) {
            if (!ReadExact(file, &byte, 1)) {
                VYM_ERROR("Jpg file has too many padding bytes.");
                return -1;
            }
        }
        const qint64 markerPos = file.pos() - 2;
        const unsigned char marker = byte;
        if (marker == 0xD9 || marker == 0xDA) {
            break;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            leadingApp0 = false;  // markers without a length field
            continue;
        }
        if (marker == 0x00 || marker == 0xD8) {
            VYM_ERROR("Invalid jpg marker %02X at %lld.", marker, static_cast<long long>(markerPos));
            return -1;
        }
        unsigned char lengthField[2] = {0, 0};
        if (!ReadExact(file, lengthField, 2)) {
            VYM_ERROR("Jpg segment length cannot be read.");
            return -1;
        }
        // Segment lengths are big-endian whatever the Exif byte order.
        const unsigned int length = (static_cast<unsigned int>(lengthField[0]) << 8) | lengthField[1];
        if (length < 2) {
            VYM_ERROR("Invalid jpg segment length %u.", length);
            return -1;
        }
        if (marker == 0xE1) {
            if (markerPos > INT_MAX) {
                VYM_ERROR("Exif segment lies too far into the file.");
                return -1;
            }
            std::vector<unsigned char> data(length - 2);
            if (!ReadExact(file, data.data(), static_cast<qint64>(data.size()))) {
                VYM_ERROR("Callfread exif data fail.");
                return -1;
            }
            EXIF_BYTEORDER_E order = EXIF_BYTEORDER_MM;
            std::vector<tagExifEntry> entries;
            unsigned int nextIfd = 0;
            if (ParseApp1(data, order, entries, nextIfd) != 0) {
                return -1;
            }
            handle->tiffKept = static_cast<unsigned int>(KeptTiffSize(data, order, entries, nextIfd));
            // The swap keeps the buffer the entries point into.
            handle->app1Data.swap(data);
            handle->app1Length = length;
            handle->app1Offset = static_cast<int>(markerPos);
            handle->byteOrder = order;
            handle->nextIfd = nextIfd;
            handle->entries.swap(entries);
            return 0;
        }
        const qint64 segmentEnd = file.pos() + length - 2;
        if (segmentEnd > file.size() || !file.seek(segmentEnd)) {
            VYM_ERROR("Jpg segment %02X runs past the end of the file.", marker);
            return -1;
        }
        if (marker == 0xE0 && leadingApp0) {
            insertAt = segmentEnd;
        } else {
            leadingApp0 = false;
        }
    }
    if (insertAt > INT_MAX) {
        VYM_ERROR("Exif segment lies too far into the file.");
        return -1;
    }
    handle->byteOrder = EXIF_BYTEORDER_MM;
    handle->app1Data.clear();
    handle->app1Length = 0;
    handle->app1Offset = static_cast<int>(insertAt);
    handle->tiffKept = 0;
    handle->nextIfd = 0;
    handle->entries.clear();
    return 0;
}

// IFD0 goes behind the TIFF data kept, on a word boundary as TIFF asks of directories.
quint64 NewIfd0Offset(quint64 keptSize)
{
    return keptSize + keptSize % 2;
}

// Size of the APP1 segment that ExifGetExifData builds behind keptSize bytes of TIFF data, 64 bits
// wide so no sum wraps.
quint64 ExifGetExifDataSize(quint64 keptSize, const std::vector<tagExifEntry>& entries)
{
    quint64 size = kSegmentHeadSize + NewIfd0Offset(keptSize) + kDirectoryFrameSize + kEntrySize * entries.size();
    for (const tagExifEntry& entry : entries) {
        size += entry.size;
    }
    return size;
}

// Builds the whole APP1 segment, marker included: the kept TIFF data (its header pointing to the new
// IFD0), then IFD0 with the entries, linking to nextIfd, and the longer values in entry order. size
// must be ExifGetExifDataSize(kept.size(), entries) and every entry's size its format's size times
// its components.
int ExifGetExifData(EXIF_BYTEORDER_E order, const std::vector<unsigned char>& kept, unsigned int nextIfd,
                    const std::vector<tagExifEntry>& entries, quint64 size, unsigned char* out)
{
    if (out == nullptr) {
        VYM_ERROR("invalid param, pucData is null");
        return 2;
    }
    if (kept.size() < kTiffHeaderSize || size != ExifGetExifDataSize(kept.size(), entries) ||
        size - 2 > kMaxSegmentLength) {
        VYM_ERROR("invalid param, size %llu", static_cast<unsigned long long>(size));
        return 2;
    }
    std::memset(out, 0, static_cast<std::size_t>(size));
    std::memcpy(out, kApp1Marker, 2);
    out[2] = static_cast<unsigned char>((size - 2) >> 8);
    out[3] = static_cast<unsigned char>(size - 2);
    std::memcpy(out + 4, kExifMarker, kExifHeaderSize);
    unsigned char* tiff = out + kSegmentHeadSize;
    std::memcpy(tiff, kept.data(), kept.size());
    const quint64 ifd0 = NewIfd0Offset(kept.size());
    ExifSetLong(tiff + 4, order, static_cast<unsigned int>(ifd0));
    unsigned char* directory = tiff + ifd0;
    ExifSetShort(directory, order, static_cast<unsigned short>(entries.size()));
    ExifSetLong(directory + 2 + kEntrySize * entries.size(), order, nextIfd);
    quint64 dataOffset = ifd0 + kDirectoryFrameSize + kEntrySize * entries.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const tagExifEntry& entry = entries[i];
        unsigned char* field = directory + 2 + kEntrySize * i;
        ExifSetShort(field, order, static_cast<unsigned short>(entry.tag));
        ExifSetShort(field + 2, order, static_cast<unsigned short>(entry.format));
        ExifSetLong(field + 4, order, entry.components);
        if (entry.size == 0) {
            continue;
        }
        if (entry.size <= 4) {
            std::memcpy(field + 8, entry.value, entry.size);
        } else {
            ExifSetLong(field + 8, order, static_cast<unsigned int>(dataOffset));
            std::memcpy(tiff + dataOffset, entry.value, entry.size);
            dataOffset += entry.size;
        }
    }
    return 0;
}

// The TIFF data a write keeps: what the file had when read, or a bare header for a new segment.
std::vector<unsigned char> KeptTiffData(const EXIF_UTIL_S& handle)
{
    if (handle.tiffKept > 0 && handle.app1Data.size() >= kExifHeaderSize + handle.tiffKept) {
        const auto begin = handle.app1Data.begin() + static_cast<std::ptrdiff_t>(kExifHeaderSize);
        return std::vector<unsigned char>(begin, begin + handle.tiffKept);
    }
    std::vector<unsigned char> header(kTiffHeaderSize, 0);
    const char* orderMark = handle.byteOrder == EXIF_BYTEORDER_II ? "II" : "MM";
    std::memcpy(header.data(), orderMark, 2);
    ExifSetShort(header.data() + 2, handle.byteOrder, 42);
    ExifSetLong(header.data() + 4, handle.byteOrder, static_cast<unsigned int>(kTiffHeaderSize));
    return header;
}

// Writes the file anew beside itself with the new segment in place of the old one and renames it
// over the old file, so a failure at any step leaves the old file as it was.
int WriteSegment(const EXIF_UTIL_S& handle, const std::vector<unsigned char>& segment)
{
    // Rename over the real file rather than over a link to it.
    const QString target = QFileInfo(QFile::decodeName(handle.filePath.c_str())).canonicalFilePath();
    if (target.isEmpty() || !QFileInfo(target).isFile()) {
        VYM_WARN("Call fopen failed");
        return -1;
    }
    QFile source(target);
    if (!source.open(QIODevice::ReadOnly)) {
        VYM_WARN("Call fopen failed");
        return -1;
    }
    const qint64 oldEnd = static_cast<qint64>(handle.app1Offset) + (handle.app1Length > 0 ? 2 + handle.app1Length : 0);
    if (source.peek(2) != QByteArray(reinterpret_cast<const char*>(kSoiMarker), 2) || oldEnd > source.size()) {
        VYM_ERROR("Jpg file changed since it was read.");
        return -1;
    }
    const QFileInfo targetInfo(target);
    // A short name of its own: the picture's name may already be as long as a name can be.
    QTemporaryFile temp(targetInfo.absolutePath() + QStringLiteral("/.vym-exif-XXXXXX"));
    if (!temp.open()) {
        VYM_WARN("Call fopen failed");
        return -1;
    }
    if (!CopyBytes(source, temp, handle.app1Offset)) {
        VYM_ERROR("Copying the jpg file failed.");
        return -1;
    }
    if (handle.app1Length > 0) {
        const QByteArray old = source.read(2 + handle.app1Length);
        const auto* oldBytes = reinterpret_cast<const unsigned char*>(old.constData());
        if (old.size() != static_cast<int>(2 + handle.app1Length) || std::memcmp(oldBytes, kApp1Marker, 2) != 0 ||
            ((static_cast<unsigned int>(oldBytes[2]) << 8) | oldBytes[3]) != handle.app1Length ||
            !std::equal(handle.app1Data.begin(), handle.app1Data.end(), oldBytes + 4)) {
            VYM_ERROR("Jpg file changed since it was read.");
            return -1;
        }
    }
    const qint64 segmentSize = static_cast<qint64>(segment.size());
    if (temp.write(reinterpret_cast<const char*>(segment.data()), segmentSize) != segmentSize ||
        !CopyBytes(source, temp, source.size() - oldEnd) || !temp.flush()) {
        VYM_ERROR("Writing the jpg file failed.");
        return -1;
    }
    // The operator's picture keeps its own mode. The User flags mirror the caller's access and
    // would add owner bits for a caller that is not the owner.
    const QFileDevice::Permissions mode =
        source.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    if (!temp.setPermissions(mode)) {
        VYM_ERROR("Setting the jpg file's mode failed.");
        return -1;
    }
    const QByteArray tempName = QFile::encodeName(temp.fileName());
    temp.close();
    source.close();
    if (std::rename(tempName.constData(), QFile::encodeName(target).constData()) != 0) {
        VYM_ERROR("Replacing the jpg file failed.");
        return -1;
    }
    temp.setAutoRemove(false);
    return 0;
}

}  // namespace

EXIF_UTIL_S* ExifCreateExifUtil(const char* file)
{
    if (file == nullptr) {
        VYM_ERROR("pszFile == null.");
        return nullptr;
    }
    std::unique_ptr<EXIF_UTIL_S> handle(new EXIF_UTIL_S);
    handle->filePath = file;
    if (ExifParseTags(handle.get()) != 0) {
        VYM_ERROR("Call ExifParseTags fail.");
        return nullptr;
    }
    return handle.release();
}

void ExifDestroyExifUtil(EXIF_UTIL_S* handle)
{
    std::unique_ptr<EXIF_UTIL_S> owned(handle);
}

int ExifGetExifEntry(EXIF_UTIL_S* handle, tagExifEntry* entry)
{
    if (handle == nullptr || entry == nullptr) {
        VYM_ERROR("Invalid param.");
        return -1;
    }
    for (const tagExifEntry& candidate : handle->entries) {
        if (candidate.tag == entry->tag) {
            *entry = candidate;
            return 0;
        }
    }
    return -1;
}

int ExifSetExifEntry(EXIF_UTIL_S* handle, const tagExifEntry* entry)
{
    if (handle == nullptr || entry == nullptr) {
        VYM_ERROR("Invalid param.");
        return -1;
    }
    if (entry->tag < 0 || entry->tag > 0xFFFF || entry->format < EXIF_FORMAT_BYTE ||
        entry->format > EXIF_FORMAT_DOUBLE) {
        VYM_ERROR("Invalid exif tag %d or format %d.", entry->tag, static_cast<int>(entry->format));
        return -1;
    }
    // The size is the format's size times the components, whatever the caller's size field says.
    const quint64 size = quint64(ExifSizeof(entry->format)) * entry->components;
    if (size > kMaxSegmentLength) {
        VYM_ERROR("Exif value of %llu bytes does not fit a segment.", static_cast<unsigned long long>(size));
        return -1;
    }
    if (size > 0 && entry->value == nullptr) {
        VYM_ERROR("Invalid param.");
        return -1;
    }
    // The handle keeps its own copy: the caller's memory may go right after this call.
    std::vector<unsigned char> copy(entry->value, entry->value + size);
    tagExifEntry added{entry->tag, entry->format, entry->components, static_cast<unsigned int>(size), copy.data()};

    // The handle changes only when the file did.
    std::vector<tagExifEntry> entries = handle->entries;
    auto place =
        std::find_if(entries.begin(), entries.end(), [&added](const tagExifEntry& e) { return e.tag >= added.tag; });
    if (place != entries.end() && place->tag == added.tag) {
        *place = added;
    } else {
        entries.insert(place, added);
    }
    // Everything but IFD0 stays where it is: the other directories, the thumbnail and maker notes
    // (in formats of their own) hold offsets into the TIFF data.
    const std::vector<unsigned char> kept = KeptTiffData(*handle);
    const quint64 segmentSize = ExifGetExifDataSize(kept.size(), entries);
    if (segmentSize - 2 > kMaxSegmentLength || entries.size() > 0xFFFF) {
        VYM_ERROR("Exif segment of %llu bytes exceeds the jpg limit.", static_cast<unsigned long long>(segmentSize));
        return -1;
    }
    std::vector<unsigned char> segment(static_cast<std::size_t>(segmentSize));
    if (ExifGetExifData(handle->byteOrder, kept, handle->nextIfd, entries, segmentSize, segment.data()) != 0) {
        return -1;
    }
    if (WriteSegment(*handle, segment) != 0) {
        return -1;
    }

    // The handle follows the file: its entries are read back from what was written.
    std::vector<unsigned char> data(segment.begin() + 4, segment.end());
    EXIF_BYTEORDER_E order = handle->byteOrder;
    std::vector<tagExifEntry> written;
    unsigned int nextIfd = handle->nextIfd;
    if (ParseApp1(data, order, written, nextIfd) != 0) {
        VYM_ERROR("Exif segment written cannot be read back.");
        written = entries;
    }
    handle->retained.push_back(std::move(handle->app1Data));
    handle->retained.push_back(std::move(copy));
    handle->app1Data.swap(data);
    handle->app1Length = static_cast<unsigned int>(segmentSize - 2);
    handle->entries.swap(written);
    return 0;
}

int ExifMultiCharToWideChar(const char* text, wchar_t* out, unsigned int* count)
{
    if (text == nullptr || out == nullptr || count == nullptr) {
        VYM_ERROR("Invalid param.");
        return -1;
    }
    QTextCodec* codec = QTextCodec::codecForLocale();
    const QString decoded = codec != nullptr ? codec->toUnicode(text) : QString::fromLocal8Bit(text);
    const std::wstring wide = decoded.toStdWString();
    const quint64 needed = quint64(wide.size()) + 1;
    if (needed > UINT_MAX) {
        VYM_ERROR("Invalid param.");
        return -1;
    }
    if (*count < needed) {
        *count = static_cast<unsigned int>(needed);
        return 5;
    }
    std::memcpy(out, wide.c_str(), static_cast<std::size_t>(needed) * sizeof(wchar_t));
    *count = static_cast<unsigned int>(needed);
    return 0;
}

void ExifTransUTF16LE(wchar_t* text, unsigned int count)
{
    if (text == nullptr) {
        VYM_ERROR("pwszWideCharStr == NULL");
        return;
    }
    const unsigned int probe = 0x12345678;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    if (first != 0x12) {
        return;  // little-endian host: already in order
    }
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int low = static_cast<unsigned int>(text[i]) & 0xFFFF;
        text[i] = static_cast<wchar_t>(((low & 0xFF) << 8) | (low >> 8));
    }
}
