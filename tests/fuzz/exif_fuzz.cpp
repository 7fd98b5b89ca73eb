#include "exif_fuzz.h"

#include "mc/groups/mc_exifutil.h"

#include <QFile>
#include <QTemporaryFile>

#include <cstring>

namespace {

const int kSoftware = 0x0131;
const unsigned char kWritten[] = {'f', 'z', 0};

// The value of tag, or null.
const tagExifEntry* Find(EXIF_UTIL_S* handle, int tag, tagExifEntry& entry)
{
    entry = tagExifEntry{};
    entry.tag = tag;
    return ExifGetExifEntry(handle, &entry) == 0 ? &entry : nullptr;
}

}  // namespace

int ExifFuzzOneInput(const unsigned char* data, std::size_t size)
{
    QTemporaryFile file;
    if (!file.open() ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size) ||
        !file.flush()) {
        return -1;
    }
    const QByteArray path = QFile::encodeName(file.fileName());
    EXIF_UTIL_S* handle = ExifCreateExifUtil(path.constData());
    if (handle == nullptr) {
        return 0;
    }
    // Touch every value byte so that a value pointing outside the data shows under the sanitizers.
    unsigned int sum = 0;
    for (const tagExifEntry& listed : handle->entries) {
        tagExifEntry entry{};
        if (Find(handle, listed.tag, entry) == nullptr) {
            continue;
        }
        for (unsigned int i = 0; i < entry.size; ++i) {
            sum += entry.value[i];
        }
    }
    volatile unsigned int sink = sum;
    (void)sink;

    // A write keeps the data read and adds a directory of its own; the file must read back with it.
    const tagExifEntry added{kSoftware, EXIF_FORMAT_ASCII, sizeof(kWritten), sizeof(kWritten), kWritten};
    const bool wrote = ExifSetExifEntry(handle, &added) == 0;
    ExifDestroyExifUtil(handle);
    if (!wrote) {
        return 1;
    }
    EXIF_UTIL_S* reread = ExifCreateExifUtil(path.constData());
    tagExifEntry entry{};
    const tagExifEntry* found = reread != nullptr ? Find(reread, kSoftware, entry) : nullptr;
    const bool same = found != nullptr && found->size == sizeof(kWritten) &&
                      std::memcmp(found->value, kWritten, sizeof(kWritten)) == 0;
    ExifDestroyExifUtil(reread);
    return same ? 1 : -2;
}
