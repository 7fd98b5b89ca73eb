#include "exif_fuzz.h"

#include "mc/groups/mc_exifutil.h"

#include <QFile>
#include <QTemporaryFile>

int ExifFuzzOneInput(const unsigned char* data, std::size_t size)
{
    QTemporaryFile file;
    if (!file.open() ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size) ||
        !file.flush()) {
        return -1;
    }
    EXIF_UTIL_S* handle = ExifCreateExifUtil(QFile::encodeName(file.fileName()).constData());
    if (handle == nullptr) {
        return 0;
    }
    // Touch every value byte so that a value pointing outside the data shows under the sanitizers.
    unsigned int sum = 0;
    for (const tagExifEntry& listed : handle->entries) {
        tagExifEntry entry{};
        entry.tag = listed.tag;
        if (ExifGetExifEntry(handle, &entry) != 0) {
            continue;
        }
        for (unsigned int i = 0; i < entry.size; ++i) {
            sum += entry.value[i];
        }
    }
    ExifDestroyExifUtil(handle);
    volatile unsigned int sink = sum;
    (void)sink;
    return 1;
}
