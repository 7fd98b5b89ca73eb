#include "mc/users/mc_importcfg.h"

#include "common/api_log.h"
#include "common/common_properties.h"
#include "util/api_util.h"

#include <QFile>

#include <sqlite3.h>

namespace {

// Files SQLite keeps beside a database; they belong to the file they were made for.
const char* const kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

QString Q(const std::string& path)
{
    return QString::fromUtf8(path.c_str());
}

// A name beside the file that no entry uses yet.
std::string FreeName(const std::string& path, const char* tag)
{
    std::string stamp;  // local yyyyMMdd-HHmmss
    CCommonUtil::AppendTimeString("%04d%02d%02d-%02d%02d%02d", stamp);
    std::string name = path + tag + stamp;
    for (int n = 1; QFile::exists(Q(name)); ++n) {
        name = path + tag + stamp + "-" + std::to_string(n);
    }
    return name;
}

// Renames the file with its companions; on a failure everything renamed so far goes back.
bool MoveWithCompanions(const std::string& from, const std::string& to)
{
    if (!QFile::rename(Q(from), Q(to))) {
        return false;
    }
    std::string moved[3];
    int count = 0;
    for (const char* suffix : kCompanionSuffixes) {
        if (!QFile::exists(Q(from + suffix))) {
            continue;
        }
        if (!QFile::rename(Q(from + suffix), Q(to + suffix))) {
            for (int i = 0; i < count; ++i) {
                QFile::rename(Q(to + moved[i]), Q(from + moved[i]));
            }
            QFile::rename(Q(to), Q(from));
            return false;
        }
        moved[count++] = suffix;
    }
    return true;
}

}  // namespace

void CImportCfg::TakeEffect()
{
    const std::string folder = CCommonUtil::GetModulePath();
    ReplaceWithStaged(folder + "zozo2.vi", &CImportCfg::IsSoundDatabase);
    ReplaceWithStaged(folder + "Config.xml", &CImportCfg::IsLoadableXml);
}

int CImportCfg::ReplaceWithStaged(const std::string& live, bool (*isSound)(const std::string& path))
{
    if (isSound == nullptr) {
        VYM_ERROR("invalid param");
        return REJECTED;
    }
    const std::string staged = live + ".cfg";
    if (!QFile::exists(Q(staged))) {
        return NOTHING_STAGED;
    }

    if (!isSound(staged)) {
        // Set aside under a name that is not staged any more, so the next start does not retry it.
        const std::string rejected = FreeName(staged, ".rejected-");
        if (QFile::rename(Q(staged), Q(rejected))) {
            VYM_ERROR("imported %s is damaged, kept as %s; %s is unchanged", staged.c_str(), rejected.c_str(),
                      live.c_str());
        } else {
            VYM_ERROR("imported %s is damaged; %s is unchanged", staged.c_str(), live.c_str());
        }
        return REJECTED;
    }

    // The staged file carries the mode the import gave it; the live file is owner-only before it
    // is in place.
    if (!QFile::setPermissions(Q(staged), QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        VYM_ERROR("%s cannot be made owner-only: it waits for the next start", staged.c_str());
        return RENAME_FAILED;
    }

    std::string aside;
    if (QFile::exists(Q(live))) {
        aside = FreeName(live, ".replaced-");
        if (!MoveWithCompanions(live, aside)) {
            VYM_ERROR("%s cannot be set aside: the imported %s waits for the next start", live.c_str(), staged.c_str());
            return RENAME_FAILED;
        }
    }
    if (!QFile::rename(Q(staged), Q(live))) {
        if (!aside.empty() && !MoveWithCompanions(aside, live)) {
            VYM_ERROR("%s cannot be put in place and %s cannot be restored from %s", staged.c_str(), live.c_str(),
                      aside.c_str());
            return RENAME_FAILED;
        }
        VYM_ERROR("%s cannot be put in place: %s is unchanged", staged.c_str(), live.c_str());
        return RENAME_FAILED;
    }
    if (aside.empty()) {
        VYM_INFO("%s taken from the import", live.c_str());
    } else {
        VYM_INFO("%s taken from the import, the previous file is kept as %s", live.c_str(), aside.c_str());
    }
    return REPLACED;
}

bool CImportCfg::IsLoadableXml(const std::string& path)
{
    CProperties keys;
    return keys.Load(path.c_str()) == 1;
}

bool CImportCfg::IsSoundDatabase(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    bool sound = false;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        sound = text != nullptr && std::string(reinterpret_cast<const char*>(text)) == "ok";
    }
    sqlite3_finalize(statement);
    statement = nullptr;
    // An empty file passes the check but holds no database to import.
    if (sound) {
        sound = sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sqlite_master WHERE type='table'", -1, &statement,
                                   nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) > 0;
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return sound;
}
