/*
 * Tests how TakeImportCfgEffect makes staged files live: zozo2.vi.cfg for the database and
 * Config.xml.cfg for the settings. The fixture lets the program's own code create the live files,
 * then releases the database connection and the settings store so that nothing holds them open,
 * and keeps their bytes for comparison. A staged file that passes its check replaces its live
 * file, and the old live file is kept under a .replaced- name. A damaged staged file is kept under
 * a .rejected- name and its live file stays. Each of the two files is handled on its own, and the
 * checks can also be called directly.
 */
#include "test_config_env.h"

#include "api/api_service.h"
#include "mc/users/mc_importcfg.h"

#include <sqlite3.h>

#include <vector>

namespace {

// Uses SQLite directly, not the program's driver. sqlite3_close runs even after a failed open,
// since SQLite can hand back a handle then, and closing a null handle does nothing.
bool ExecOn(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    // The && means the statement runs only when the open succeeded.
    const bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Live files in place, written by the program's own code, and nothing open.
class ImportConfigTest : public ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        ASSERT_EQ(CDbDriverManager::DatabaseValid(), 0);
        CDbDriverManager::ReleaseConnection();
        // Getting the store makes it write Config.xml. Releasing it afterwards leaves the file on
        // disk with no store holding it.
        ASSERT_NE(CSysConfig::GetInstance(), nullptr);
        CSysConfig::ReleaseInstance();
        m_oLiveDb = ReadFileBytes(AppPath("zozo2.vi"));
        m_oLiveXml = ReadFileBytes(AppPath("Config.xml"));
        // Empty snapshots would make the byte comparisons in the tests meaningless.
        ASSERT_FALSE(m_oLiveDb.isEmpty());
        ASSERT_FALSE(m_oLiveXml.isEmpty());
    }

    // A sound staged database: the live one with one more table.
    void StageGoodDatabase() const
    {
        ASSERT_TRUE(QFile::copy(AppPath("zozo2.vi"), AppPath("zozo2.vi.cfg")));
        // The extra table makes the staged bytes differ from the live ones, so the replacement is
        // visible.
        ASSERT_TRUE(ExecOn(AppPath("zozo2.vi.cfg"), "CREATE TABLE imported_marker(x INTEGER);"));
    }

    // After import the store reads SyncTime as 77, which shows the staged settings took effect.
    void StageGoodXml() const { WriteFile("Config.xml.cfg", "<root><SyncTime>77</SyncTime></root>"); }

    QByteArray m_oLiveDb;
    QByteArray m_oLiveXml;
};

}  // namespace

TEST_F(ImportConfigTest, ASoundPairReplacesTheLiveFilesWhichAreKeptAside)
{
    StageGoodDatabase();
    StageGoodXml();
    const QByteArray stagedDb = ReadFileBytes(AppPath("zozo2.vi.cfg"));
    // Staged files come with whatever mode the import gave them; live files are owner-only.
    const QFileDevice::Permissions readable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(AppPath("zozo2.vi.cfg"), readable));
    ASSERT_TRUE(QFile::setPermissions(AppPath("Config.xml.cfg"), readable));

    CServiceManager::GetInstance()->TakeImportCfgEffect();

    EXPECT_TRUE(Entries(".", "*.cfg").isEmpty());
    EXPECT_EQ(ReadFileBytes(AppPath("zozo2.vi")), stagedDb);
    EXPECT_EQ(FileMode(AppPath("zozo2.vi")), 0600);
    EXPECT_EQ(FileMode(AppPath("Config.xml")), 0600);
    EXPECT_EQ(CSysConfig::GetInstance()->GetSysConfigItem("SyncTime"), 77);

    // Exactly one kept copy per file, holding the bytes of the former live file.
    const QStringList keptDb = Entries(".", "zozo2.vi.replaced-*");
    const QStringList keptXml = Entries(".", "Config.xml.replaced-*");
    ASSERT_EQ(keptDb.size(), 1);
    ASSERT_EQ(keptXml.size(), 1);
    EXPECT_EQ(ReadFileBytes(AppPath(keptDb.front())), m_oLiveDb);
    EXPECT_EQ(ReadFileBytes(AppPath(keptXml.front())), m_oLiveXml);

    // The imported database opens as the live one.
    EXPECT_EQ(CDbDriverManager::DatabaseValid(), 0);
}

TEST_F(ImportConfigTest, ADamagedStagedFileLeavesItsLiveFileInPlace)
{
    struct Case {
        const char* name;
        const char* staged;
        QByteArray bytes;
    };
    // Each case damages only one staged file; the other file has nothing staged. "database header
    // only" starts with the standard 16-byte SQLite header, so a check of the header alone would
    // pass it.
    const std::vector<Case> cases = {
        {"xml cut short", "Config.xml.cfg", "<root><SyncTime>77</Sync"},
        {"xml empty", "Config.xml.cfg", ""},
        {"database garbage", "zozo2.vi.cfg", QByteArray(8192, 'x')},
        {"database empty", "zozo2.vi.cfg", ""},
        {"database header only", "zozo2.vi.cfg", QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xff')},
    };
    for (const Case& c : cases) {
        // Copies rejected in earlier iterations are removed, so exactly one rejected file is
        // counted per case.
        for (const QString& rejected : Entries(".", "*.rejected-*")) {
            QFile::remove(AppPath(rejected));
        }
        WriteFile(c.staged, c.bytes);

        CServiceManager::GetInstance()->TakeImportCfgEffect();

        EXPECT_EQ(ReadFileBytes(AppPath("zozo2.vi")), m_oLiveDb) << c.name;
        EXPECT_EQ(ReadFileBytes(AppPath("Config.xml")), m_oLiveXml) << c.name;
        EXPECT_TRUE(Entries(".", "*.replaced-*").isEmpty()) << c.name;
        // The damaged copy is kept for a look, under a name the next start does not take up.
        EXPECT_TRUE(Entries(".", "*.cfg").isEmpty()) << c.name;
        const QStringList rejected = Entries(".", QString(c.staged) + ".rejected-*");
        ASSERT_EQ(rejected.size(), 1) << c.name;
        EXPECT_EQ(ReadFileBytes(AppPath(rejected.front())), c.bytes) << c.name;
    }
}

TEST_F(ImportConfigTest, EachFileIsHandedOverOnItsOwn)
{
    // A damaged database does not hold back a sound settings file, and the other way round.
    WriteFile("zozo2.vi.cfg", "damaged");
    StageGoodXml();
    CServiceManager::GetInstance()->TakeImportCfgEffect();
    EXPECT_EQ(ReadFileBytes(AppPath("zozo2.vi")), m_oLiveDb);
    EXPECT_EQ(CSysConfig::GetInstance()->GetSysConfigItem("SyncTime"), 77);

    // A staged file without a live one simply becomes live; the settings file, with nothing
    // staged, stays as it is.
    CSysConfig::ReleaseInstance();
    const QByteArray xml = ReadFileBytes(AppPath("Config.xml"));
    // Renaming the live database to its staged name leaves no live database and a staged one that
    // is known to be sound.
    ASSERT_TRUE(QFile::rename(AppPath("zozo2.vi"), AppPath("zozo2.vi.cfg")));
    CServiceManager::GetInstance()->TakeImportCfgEffect();
    EXPECT_EQ(ReadFileBytes(AppPath("Config.xml")), xml);
    EXPECT_FALSE(QFile::exists(AppPath("zozo2.vi.cfg")));
    EXPECT_EQ(ReadFileBytes(AppPath("zozo2.vi")), m_oLiveDb);
    EXPECT_TRUE(Entries(".", "zozo2.vi.replaced-*").isEmpty());
}

TEST_F(ImportConfigTest, StagedFileChecks)
{
    StageGoodDatabase();
    StageGoodXml();
    EXPECT_TRUE(CImportCfg::IsSoundDatabase(AppPath("zozo2.vi.cfg").toStdString()));
    EXPECT_TRUE(CImportCfg::IsLoadableXml(AppPath("Config.xml.cfg").toStdString()));
    EXPECT_FALSE(CImportCfg::IsSoundDatabase(AppPath("missing").toStdString()));
    EXPECT_FALSE(CImportCfg::IsLoadableXml(AppPath("missing").toStdString()));
    // A path with nothing staged under it reports NOTHING_STAGED rather than success or failure.
    EXPECT_EQ(CImportCfg::ReplaceWithStaged(AppPath("nothing").toStdString(), &CImportCfg::IsLoadableXml),
              CImportCfg::NOTHING_STAGED);
}
