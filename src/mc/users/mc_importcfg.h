#pragma once

#include "common/common_export.h"

#include <string>

// Puts the files that a configuration import staged in the program folder ("zozo2.vi.cfg",
// "Config.xml.cfg") in place of the live ones. Runs before anything opens either file. A staged
// file replaces its live file only when it is sound; the live file is set aside, never deleted,
// and stays in place on any failure.
class VYM_SVC_EXPORT CImportCfg
{
public:
    // Result codes of ReplaceWithStaged.
    enum {
        REPLACED = 0,
        REJECTED = 2,       // the staged file is damaged: it is set aside, the live file is kept
        RENAME_FAILED = 6,  // a rename or mode change failed: the live file is kept, the staged one stays
        NOTHING_STAGED = 8,
    };

    // The database, then the settings file.
    static void TakeEffect();

    // One live file and its staged copy (live + ".cfg"), with the check that fits the file.
    static int ReplaceWithStaged(const std::string& live, bool (*isSound)(const std::string& path));

    // A key file that loads.
    static bool IsLoadableXml(const std::string& path);
    // A database that opens, passes "PRAGMA quick_check" and holds tables.
    static bool IsSoundDatabase(const std::string& path);

    CImportCfg() = delete;
};
