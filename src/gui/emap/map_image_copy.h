#pragma once

#include <QString>

// The map pictures in the program folder's "map/" folder: each map's picture is a copy there named
// by the time of copying and the source's suffix. Only files inside that folder are ever deleted.
class MapImageCopy
{
public:
    enum Result {
        kOk = 0,
        kIoFailed = 6,  // the folder, the copy or its check failed; nothing is left behind
    };

    // Attempts at a free name before a copy gives up.
    static constexpr int kMaxNameTries = 1000;

    // "<program folder>/map", without a final slash.
    static QString MapFolder();

    // The copy's suffix: the text after the last dot of the file name (backslashes and slashes both
    // separate folders); with no dot, or nothing after it, the format the picture was read as (in
    // lower case), else "img".
    static QString SuffixOf(const QString& sourcePath, const QString& detectedFormat);
    // A name in folder that no file uses: "<msecs>.<suffix>", else "<msecs>-<n>.<suffix>" with the
    // smallest free n from 1; empty when none within kMaxNameTries.
    static QString FreeName(const QString& folder, qint64 msecs, const QString& suffix);

    // Copies source into folder (created when missing) under a free name and checks the copy's
    // size. kOk with the copy's absolute path in target, or kIoFailed with target empty.
    static int Copy(const QString& source, const QString& folder, const QString& detectedFormat, qint64 msecs,
                    QString* target);

    // Whether path, resolved through links, names a file inside folder (resolved likewise).
    static bool IsInside(const QString& path, const QString& folder);
    // Deletes the picture when it lies inside folder; a path outside it is logged and left. Whether
    // a file was deleted.
    static bool Remove(const QString& path, const QString& folder);
};
