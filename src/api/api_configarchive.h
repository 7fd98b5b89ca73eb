#pragma once

// The configuration archive: the database and the settings file packed into one zip, and such a
// zip unpacked as staged files ("<name>.cfg") that the next start puts in place.

#include "common/common_export.h"

#include <functional>
#include <string>

class VYM_SVC_EXPORT CConfigArchive
{
public:
    // What an import unpacks at most: bytes of one entry, bytes of all, and entries.
    struct Limits {
        long long entryBytes;
        long long totalBytes;
        int entries;
    };
    static constexpr long long kMaxEntryBytes = 1LL << 30;
    static constexpr long long kMaxTotalBytes = 2LL << 30;
    static constexpr int kMaxEntries = 16;

    // Called by an export with the path of its database copy once the archive is written, before
    // it is renamed over the target (tests).
    using CopySeen = std::function<void(const std::string& copyPath)>;

    // Writes the archive in a private temporary folder beside the target, renamed over it and
    // owner-only: "zozo2.vi.cfg" (a checked copy of the live database), then "Config.xml.cfg".
    // 0; 1 when the target's folder is missing, a source cannot be read or the zip cannot be
    // written (no archive is left then).
    static int Export(const std::string& zipPath, const CopySeen& onCopy = CopySeen());
    // Checks every entry before anything is written (plain "<name>.cfg" names, no folders, links
    // or oversized entries, at least one of the two known files), unpacks them to temporary
    // files, checks the database and the settings file, and only then stages them all. 0; 1 with
    // nothing staged.
    static int Import(const std::string& zipPath);

    // Replaces the limits and returns the previous ones (tests only).
    static Limits SetLimits(const Limits& limits);

    CConfigArchive() = delete;
};
