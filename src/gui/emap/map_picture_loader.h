#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The one way a map picture enters the program. Map pictures are outside data: the format is taken
// from the file's content, the size is read from the header and checked against the limits before
// anything is decoded, and smaller copies (thumbnail, tiles) are decoded scaled.
class MapPictureLoader
{
public:
    // Largest side and largest pixel count a map picture may have.
    static constexpr int kMaxSide = 16384;
    static constexpr qint64 kMaxPixels = 64LL * 1000 * 1000;

    // Result codes: 0 accepted, 6 refused (missing, not a picture, unknown size, beyond the limits,
    // undecodable).
    static constexpr int kOk = 0;
    static constexpr int kRefused = 6;

    // What the header says, nothing decoded: 0 with the size and the detected format ("png", "jpeg",
    // ...), or 6.
    static int Probe(const QString& path, QSize& size, QByteArray& format);
    // True when Probe accepts the file.
    static bool Accepts(const QString& path);
    // The whole picture: 0, or 6 with image left null.
    static int Load(const QString& path, QImage& image);
    // The picture decoded straight to exactly `size` (aspect ratio ignored): 0, or 6 with a null image.
    static int LoadScaled(const QString& path, const QSize& size, QImage& image);
    // The picture decoded to fit inside `bound`, aspect ratio kept (each side at least 1): 0, or 6.
    static int LoadFitted(const QString& path, const QSize& bound, QImage& image);
    // Whether a picture of this size is within the limits.
    static bool WithinLimits(const QSize& size);
};
