/*
 * Every entry opens its QImageReader through OpenChecked, so the existence, content and
 * header-size checks all run before any decoding. Probe and Accepts stop at the header, and Load
 * decodes the whole picture. LoadScaled asks the decoder for the target size and rescales if it
 * was ignored. LoadFitted works out an aspect-kept size from Probe, then opens the file again
 * through LoadScaled.
 */
#include "gui/emap/map_picture_loader.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace {

// A reader that decides the format from the content alone and has checked the header's size.
bool OpenChecked(QImageReader& reader, const QString& path, QSize& size)
{
    // isFile is false for folders and missing paths alike.
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    // The content wins over the extension: a PNG named .jpg is read as PNG.
    reader.setDecideFormatFromContent(true);
    reader.setAutoDetectImageFormat(true);
    reader.setFileName(path);
    if (!reader.canRead()) {
        return false;
    }
    size = reader.size();
    return MapPictureLoader::WithinLimits(size);
}

}  // namespace

bool MapPictureLoader::WithinLimits(const QSize& size)
{
    // A reader that cannot tell the size gives an invalid QSize; zero or negative sides count as
    // empty.
    if (!size.isValid() || size.isEmpty()) {
        return false;  // an unknown size fails
    }
    // The sides are checked before the area: 10000 x 8000 has both sides in range but 80,000,000
    // pixels, so it is refused.
    return size.width() <= kMaxSide && size.height() <= kMaxSide &&
           static_cast<qint64>(size.width()) * size.height() <= kMaxPixels;
}

int MapPictureLoader::Probe(const QString& path, QSize& size, QByteArray& format)
{
    QImageReader reader;
    QSize found;
    if (!OpenChecked(reader, path, found)) {
        return kRefused;
    }
    size = found;
    format = reader.format();
    return kOk;
}

bool MapPictureLoader::Accepts(const QString& path)
{
    QSize size;
    QByteArray format;
    return Probe(path, size, format) == kOk;
}

int MapPictureLoader::Load(const QString& path, QImage& image)
{
    // Clearing first means every failing return leaves a null image.
    image = QImage();
    QImageReader reader;
    QSize size;
    if (!OpenChecked(reader, path, size)) {
        return kRefused;
    }
    QImage read;
    if (!reader.read(&read) || read.isNull()) {
        return kRefused;
    }
    image = read;
    return kOk;
}

int MapPictureLoader::LoadScaled(const QString& path, const QSize& size, QImage& image)
{
    image = QImage();
    // isEmpty is true for any side of zero or less.
    if (size.isEmpty()) {
        return kRefused;
    }
    QImageReader reader;
    QSize full;
    if (!OpenChecked(reader, path, full)) {
        return kRefused;
    }
    reader.setScaledSize(size);
    QImage read;
    if (!reader.read(&read) || read.isNull()) {
        return kRefused;
    }
    // Not every format scales while decoding.
    image = read.size() == size ? read : read.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return kOk;
}

int MapPictureLoader::LoadFitted(const QString& path, const QSize& bound, QImage& image)
{
    image = QImage();
    QSize full;
    QByteArray format;
    if (bound.isEmpty() || Probe(path, full, format) != kOk) {
        return kRefused;
    }
    // Example: a 4000 x 1000 picture with a 280 x 210 bound fits to 280 x 70.
    QSize fitted = full.scaled(bound, Qt::KeepAspectRatio);
    // A very thin picture, such as 16000 x 1 into 280 x 210, rounds to a height of 0, which is
    // raised to 1.
    fitted = QSize(std::max(1, fitted.width()), std::max(1, fitted.height()));
    return LoadScaled(path, fitted, image);
}
