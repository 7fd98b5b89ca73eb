// The configuration archive: what an export holds, and imports that stage all or nothing.

#include "api/api_configarchive.h"
#include "api/api_service.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_logcodes.h"
#include "mc/users/mc_importcfg.h"
#include "mc/users/mc_session.h"
#include "records/api_data_user.h"
#include "support/vym_service_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct ZipEntry {
    QString name;
    QByteArray bytes;
    bool link = false;
};

// Writes a zip holding the entries in order; links carry the Unix symlink mode.
bool WriteZip(const QString& path, const std::vector<ZipEntry>& entries)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate)) {
        return false;
    }
    for (const ZipEntry& entry : entries) {
        QuaZipNewInfo info(entry.name);
        if (entry.link) {
            info.externalAttr = 0120777u << 16;
        }
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, info) || file.write(entry.bytes) != entry.bytes.size()) {
            return false;
        }
        file.close();
    }
    zip.close();
    return zip.getZipError() == 0;
}

// The entries of a zip in order, with their bytes.
std::vector<ZipEntry> ReadZip(const QString& path)
{
    std::vector<ZipEntry> entries;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) {
        return entries;
    }
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly)) {
            break;
        }
        entries.push_back(ZipEntry{zip.getCurrentFileName(), file.readAll(), false});
    }
    return entries;
}

QByteArray QuickCheck(const QString& path)
{
    sqlite3* db = nullptr;
    QByteArray answer;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return answer;
}

class FacadeExportTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        CUserBean admin;
        admin.m_nUserId = 1;
        admin.m_strName = "admin";
        admin.m_nLevel = 0;
        CSession::SetCurrentUser(admin);
        ASSERT_TRUE(m_oOut.isValid());
    }

    QString Out(const QString& name) const { return m_oOut.filePath(name); }

    // A sound database and the live settings, as an export writes them.
    std::vector<ZipEntry> GoodEntries()
    {
        const QString zip = Out("good.zip");
        EXPECT_EQ(Service()->ExportSysConfig(zip.toStdString()), 0);
        std::vector<ZipEntry> entries = ReadZip(zip);
        EXPECT_EQ(entries.size(), 2u);
        QFile::remove(zip);
        return entries;
    }

    // The ".cfg" files and leftovers of an import in the program folder.
    QStringList Staged() const
    {
        return QDir(m_oAppDir.path())
            .entryList({QStringLiteral("*.cfg"), QStringLiteral(".import-*")}, QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir m_oOut;
};

}  // namespace

// Exports once and checks the archive's mode, that its two entries come in a fixed order, that the
// settings entry is the live Config.xml byte for byte, and that the database entry opens as a
// sound database.
TEST_F(FacadeExportTest, AnExportHoldsTheDatabaseAndTheSettingsInOrder)
{
    const QString zip = Out("config_data.zip");
    ASSERT_EQ(Service()->ExportSysConfig(zip.toStdString()), 0);
    // The archive must not stay readable by anyone but its owner.
    EXPECT_EQ(FileMode(zip), 0600);
    const std::vector<ZipEntry> entries = ReadZip(zip);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "zozo2.vi.cfg");
    EXPECT_EQ(entries[1].name, "Config.xml.cfg");
    EXPECT_EQ(entries[1].bytes, ReadFileBytes(AppPath("Config.xml")));
    const QString database = Out("copy.db");
    QFile copy(database);
    // IsSoundDatabase takes a path, so the database entry's bytes are written to a file of their
    // own first.
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(entries[0].bytes);
    copy.close();
    EXPECT_TRUE(CImportCfg::IsSoundDatabase(database.toStdString()));
    // Nothing but the archive is left beside it.
    EXPECT_EQ(QDir(m_oOut.path()).entryList(QDir::Files), QStringList({"config_data.zip", "copy.db"}));
}

TEST_F(FacadeExportTest, TheDatabaseCopyIsMadeInAPrivateFolderThatGoesWithIt)
{
    // The target's folder is open to everyone to read and enter, as a shared folder may be.
    const QString shared = Out("shared");
    ASSERT_TRUE(QDir().mkdir(shared));
    // Owner gets read, write and enter; group and others get read and enter but no write.
    ASSERT_TRUE(QFile::setPermissions(shared, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                  QFile::ExeOther));
    // Where the export's database copy was made, seen while it exists.
    struct {
        QString path;
        QString folder;
        QFile::Permissions folderMode;
        QFile::Permissions fileMode;
        QStringList besideTarget;
    } seen;
    // Export calls this hook with the path of its database copy while that copy still exists, so
    // the test can look at the copy, its folder and the target's folder before any cleanup.
    const auto noteCopy = [&](const std::string& copyPath) {
        const QFileInfo copy(QString::fromStdString(copyPath));
        seen.path = copy.absoluteFilePath();
        seen.folder = copy.absolutePath();
        seen.folderMode = QFileInfo(seen.folder).permissions();
        seen.fileMode = copy.permissions();
        // Hidden entries are listed too, so any dot-named temporary file beside the target would
        // show up here.
        seen.besideTarget = QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QString zip = shared + "/private.zip";
    ASSERT_EQ(CConfigArchive::Export(zip.toStdString(), noteCopy), 0);
    // An empty path means the hook never ran and nothing below would be meaningful.
    ASSERT_FALSE(seen.path.isEmpty());
    // A folder only its owner can enter, made for the copy and not the target's own folder: nobody
    // else can put a name where the copy or its journal will be opened.
    EXPECT_NE(seen.folder.toStdString(), QFileInfo(shared).absoluteFilePath().toStdString());
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Every group and other bit must be clear; the streamed folder name shows which folder failed.
    EXPECT_EQ(seen.folderMode & others, QFile::Permissions()) << seen.folder.toStdString();
    EXPECT_EQ(seen.folderMode & QFile::ExeOwner, QFile::ExeOwner);
    EXPECT_EQ(seen.fileMode & others, QFile::Permissions());
    // Until the archive is renamed out, that folder is all the export has beside the target: the
    // archive is written in it.
    EXPECT_EQ(seen.besideTarget, QStringList({QFileInfo(seen.folder).fileName()}));
    // Once Export returns, the private folder is gone and only the renamed archive is left beside
    // the target.
    EXPECT_FALSE(QFileInfo::exists(seen.folder));
    EXPECT_EQ(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"private.zip"}));
    EXPECT_EQ(FileMode(zip), 0600);
}

TEST_F(FacadeExportTest, TheExportedDatabaseIsSoundWhileWritesGoOn)
{
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    // The writer adds log rows as fast as it can until told to stop, so the exports below run
    // while the database is being written.
    std::thread writer([&] {
        while (!stop.load()) {
            CDbManager::DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_SYSCONFIG, "writer", 0, LOGMSG_CFG_VIDEO, std::string(),
                              std::string());
            ++written;
        }
    });
    std::vector<std::vector<ZipEntry>> exports;
    // Three rounds make it more likely that at least one copy overlaps a write.
    for (int round = 0; round < 3; ++round) {
        const QString zip = Out(QStringLiteral("busy%1.zip").arg(round));
        EXPECT_EQ(Service()->ExportSysConfig(zip.toStdString()), 0);
        exports.push_back(ReadZip(zip));
    }
    stop.store(true);
    writer.join();
    // Shows the writer really ran; with no writes the test would prove nothing about copying
    // during writes.
    EXPECT_GT(written.load(), 0);
    for (size_t n = 0; n < exports.size(); ++n) {
        ASSERT_EQ(exports[n].size(), 2u);
        const QString database = Out(QStringLiteral("busy%1.db").arg(n));
        QFile copy(database);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(exports[n][0].bytes);
        copy.close();
        // quick_check answers "ok" only for a consistent database; the round number is streamed to
        // tell failures apart.
        EXPECT_EQ(QuickCheck(database), "ok") << n;
    }
}

TEST_F(FacadeExportTest, AnUnreadableSourceOrTargetLeavesNoArchive)
{
    // The target's folder does not exist.
    EXPECT_EQ(Service()->ExportSysConfig(Out("missing/x.zip").toStdString()), 1);
    EXPECT_EQ(Service()->ExportSysConfig(m_oOut.path().toStdString()), 1);  // a folder as target
    ASSERT_TRUE(QFile::remove(AppPath("Config.xml")));
    // Config.xml is replaced by a folder of that name, so the settings source cannot be read.
    ASSERT_TRUE(QDir().mkdir(AppPath("Config.xml")));
    EXPECT_EQ(Service()->ExportSysConfig(Out("x.zip").toStdString()), 1);
    // Hidden files count too, so a leftover temporary archive would fail this.
    EXPECT_TRUE(QDir(m_oOut.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The folder is removed again so the program folder is as the fixture expects.
    ASSERT_TRUE(QDir().rmdir(AppPath("Config.xml")));
}

TEST_F(FacadeExportTest, AnImportThatCannotBeStagedWholeStagesNothing)
{
    const std::vector<ZipEntry> good = GoodEntries();
    ASSERT_EQ(good.size(), 2u);
    const ZipEntry database = good[0];
    const ZipEntry settings = good[1];
    // The first half of a sound database followed by 4096 filler bytes, so the size is plausible
    // but the content is not.
    const QByteArray damaged = database.bytes.left(database.bytes.size() / 2) + QByteArray(4096, '\x5a');
    // One limit of largest lets every real entry pass; one byte more than that is over it.
    const long long largest = std::max(database.bytes.size(), settings.bytes.size());
    const long long both = database.bytes.size() + settings.bytes.size();
    // Going by the cases below, the fields are the largest single entry, the largest total and the
    // most entries; these values are far above anything the cases hold.
    const CConfigArchive::Limits open{1LL << 30, 1LL << 31, 16};
    const struct {
        const char* name;
        std::vector<ZipEntry> entries;
        CConfigArchive::Limits limits;
    } cases[] = {
        {"parent step", {database, {"../x.cfg", "x"}}, open},
        {"folder part", {database, {"d/x.cfg", "x"}}, open},
        {"absolute name", {{"/tmp/Config.xml.cfg", settings.bytes}}, open},
        {"backslash", {database, {"d\\x.cfg", "x"}}, open},
        {"control character", {database, {"x\x01.cfg", "x"}}, open},
        {"link entry", {database, settings, {"extra.cfg", "/etc/passwd", true}}, open},
        {"oversized entry", {database, settings, {"big.cfg", QByteArray(largest + 1, 'b')}}, {largest, 1LL << 31, 16}},
        {"over the total", {database, settings}, {largest, both - 1, 16}},
        {"too many entries", {database, settings, {"a.cfg", "a"}}, {largest, 1LL << 31, 2}},
        {"empty database", {{"zozo2.vi.cfg", QByteArray()}, settings}, open},
        {"damaged database", {{"zozo2.vi.cfg", damaged}, settings}, open},
        {"damaged settings", {database, {"Config.xml.cfg", "<unclosed"}}, open},
        {"no entries", {}, open},
        {"only a foreign .cfg", {{"foo.cfg", "x"}}, open},
        {"a failing second entry", {settings, {"notes.txt", "x"}}, open},
        {"a name twice", {settings, settings}, open},
    };
    // SetLimits hands back the limits in force, which are put back after the passing import.
    const CConfigArchive::Limits previous = CConfigArchive::SetLimits(open);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString zip = Out("in.zip");
        // Each case starts from a fresh archive, not one left by the case before.
        QFile::remove(zip);
        ASSERT_TRUE(WriteZip(zip, c.entries));
        // Limits are set per case after the zip is written, because only the import reads them.
        CConfigArchive::SetLimits(c.limits);
        EXPECT_EQ(Service()->ImportSysConfig(zip.toStdString()), 1);
        // A refused import must leave neither a staged ".cfg" nor a ".import-*" leftover, even
        // when its first entries were fine.
        EXPECT_TRUE(Staged().isEmpty()) << Staged().join(' ').toStdString();
        // The parent-step case must not have written outside the program folder.
        EXPECT_FALSE(QFile::exists(m_oAppDir.path() + "/../x.cfg"));
    }
    // The same entries within the limits pass.
    CConfigArchive::SetLimits({largest, both, 2});
    const QString zip = Out("in.zip");
    ASSERT_TRUE(WriteZip(zip, {database, settings}));
    EXPECT_EQ(Service()->ImportSysConfig(zip.toStdString()), 0);
    CConfigArchive::SetLimits(previous);
    // The passing import's staged files are removed so the checks that follow start from an empty
    // staging area.
    for (const QString& name : Staged()) {
        QFile::remove(AppPath(name));
    }
    // A file that is no zip at all.
    EXPECT_EQ(Service()->ImportSysConfig(AppPath("Config.xml").toStdString()), 1);
    EXPECT_EQ(Service()->ImportSysConfig(m_oOut.path().toStdString()), 1);
    EXPECT_TRUE(Staged().isEmpty());
}

// A sound archive plus a third plain ".cfg" entry: all three are staged under their own names.
TEST_F(FacadeExportTest, ASoundImportStagesEveryPlainCfgEntry)
{
    const std::vector<ZipEntry> good = GoodEntries();
    ASSERT_EQ(good.size(), 2u);
    const QString zip = Out("in.zip");
    ASSERT_TRUE(WriteZip(zip, {good[0], good[1], {"extra.cfg", "third"}}));
    ASSERT_EQ(Service()->ImportSysConfig(zip.toStdString()), 0);
    // Staged sorts by name, so the order here is alphabetical, not the archive's.
    EXPECT_EQ(Staged(), QStringList({"Config.xml.cfg", "extra.cfg", "zozo2.vi.cfg"}));
    EXPECT_EQ(ReadFileBytes(AppPath("Config.xml.cfg")), good[1].bytes);
    EXPECT_EQ(ReadFileBytes(AppPath("extra.cfg")), "third");
    // The staged database copy is readable and writable by its owner alone.
    EXPECT_EQ(FileMode(AppPath("zozo2.vi.cfg")), 0600);

    // The settings alone are enough, and a second import replaces what the first staged.
    ASSERT_TRUE(WriteZip(zip, {good[1]}));
    ASSERT_EQ(Service()->ImportSysConfig(zip.toStdString()), 0);
    EXPECT_EQ(ReadFileBytes(AppPath("Config.xml.cfg")), good[1].bytes);
}
