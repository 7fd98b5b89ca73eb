#include "db_test_env.h"
#include "mc/db/mc_dbcompat.h"
#include "mc/db/mc_manager.h"
#include "util/api_util.h"

#include <functional>
#include <memory>

namespace {

class UpgradeTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The signature of a database that the current code creates from nothing.
        ASSERT_EQ(CDbDriverManager::DatabaseValid(), 0);
        m_freshSchema = Schema();
        CDbDriverManager::ReleaseConnection();
        ASSERT_EQ(CCommonUtil::Encrypt("admin", m_scrambled), 0);
    }
    // Old files got the splice column by ALTER TABLE, with NOT NULL DEFAULT(-1); new files declare
    // it plainly. Every other column must match.
    std::string Schema() const
    {
        std::string signature = SchemaSignature();
        const std::string altered = "fl_tvwall_splice_id|INTEGER|1|-1|";
        const std::size_t at = signature.find(altered);
        if (at != std::string::npos) {
            signature.replace(at, altered.size(), "fl_tvwall_splice_id|INTEGER|0||");
        }
        return signature;
    }
    void LoadOld() { LoadFixture("zozo2-2.0.0.sql", {{"SCRAMBLED", m_scrambled}}); }
    std::string Version() const { return QueryText("SELECT fl_db_version FROM tbl_version"); }
    // What an old release's data must look like after any upgrade.
    void ExpectDataKept() const
    {
        EXPECT_EQ(QueryText("SELECT fl_user_password FROM tbl_user WHERE fl_user_name='admin'"), m_scrambled);
        EXPECT_EQ(QueryText("SELECT fl_dev_name || '/' || fl_dev_serialnum FROM tbl_device"), "door cam/SN001");
        // Device passwords of older releases were kept in clear; they are scrambled once.
        std::string device;
        CCommonUtil::Encrypt("ABCD", device);
        EXPECT_EQ(QueryText("SELECT fl_dev_loginpswd FROM tbl_device"), device);
        EXPECT_EQ(QueryText("SELECT fl_view_name || '/' || fl_view_stream FROM tbl_view WHERE fl_view_id=6"),
                  "front door/");
        EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_plantemplate"), 10);
        // Window 0 of the wall takes the later of its two rows (layout 2: 4 panes); window 1 has 25.
        EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_tvwallscreen WHERE fl_tvwall_wid=0"), 4);
        EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_tvwallscreen WHERE fl_tvwall_wid=1"), 25);
        EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_tvwall_param WHERE fl_tvwall_splice_id=-1"), 3);
    }
    std::string m_freshSchema;
    std::string m_scrambled;
};

}  // namespace

TEST_F(UpgradeTest, EveryOlderVersionReachesTheCurrentOneTwice)
{
    // Fixtures of every older version: the 2.0.0 file, then that file taken through the steps up
    // to each version in turn.
    const std::vector<std::pair<std::string, std::function<int()>>> stages = {
        {"2.0.0", [] { return 0; }},
        {"2.1.0", [] { return CDbM2M1B0().Do(); }},
        {"2.1.1", [] { return CDbM2M1B1().Do(); }},
        {"2.1.2", [] { return CDbM2M1B2().Do(); }},
        {"2.1.3", [] { return CDbM2M1B3().Do(); }},
        {"2.1.4", [] { return CDbM2M1B4().Do(); }},
        {"2.1.5", [] { return CDbM2M1B5().Do(); }},
        {"2.1.6", [] { return CDbM2M1B6().Do(); }},
        {"2.1.7", [] { return CDbM2M1B7().Do(); }},
        {"2.1.8", [] { return CDbM2M1B8().Do(); }},
        {"2.1.9", [] { return CDbM2M1B9().Do(); }},
    };
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.first);
        LoadOld();
        ASSERT_EQ(stage.second(), 0);
        ASSERT_EQ(Exec("UPDATE tbl_version SET fl_db_version='" + stage.first + "'"), 0);
        CDbDriverManager::ReleaseConnection();

        ASSERT_EQ(CDbDriverManager::DatabaseValid(), 0);
        EXPECT_EQ(Version(), "2.1.11");
        EXPECT_EQ(Schema(), m_freshSchema);
        ExpectDataKept();

        const std::string content = ContentSignature();
        ASSERT_EQ(Exec("UPDATE tbl_version SET fl_db_version='" + stage.first + "'"), 0);
        CDbDriverManager::ReleaseConnection();
        ASSERT_EQ(CDbDriverManager::DatabaseValid(), 0);  // the whole chain again: nothing changes
        EXPECT_EQ(ContentSignature(), content);
    }
}

TEST_F(UpgradeTest, AFailedStepKeepsTheOldVersionAndStartUpGoesOn)
{
    LoadOld();
    ASSERT_TRUE(ExecOnFile(DbPath(),
                           "CREATE TABLE tbl_customsplit_param(fl_customsplit_id INTEGER PRIMARY KEY, "
                           "fl_customsplit_name VARCHAR(64), fl_splitrow INTEGER, fl_splitcol INTEGER, "
                           "fl_splitnum INTEGER);"
                           "CREATE TRIGGER refuse BEFORE INSERT ON tbl_customsplit_param BEGIN "
                           "SELECT RAISE(ABORT, 'refused'); END;"));
    EXPECT_EQ(CDbDriverManager::DatabaseValid(), 0);
    EXPECT_EQ(Version(), "2.0.0");
    // The step was rolled back whole.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM sqlite_master WHERE name='tbl_customsplit_screen'"), 0);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM pragma_table_info('tbl_view') WHERE name='fl_view_stream'"), 0);

    ASSERT_EQ(Exec("DROP TRIGGER refuse"), 0);
    CDbDriverManager::ReleaseConnection();
    ASSERT_EQ(CDbDriverManager::DatabaseValid(), 0);  // the next start completes the upgrade
    EXPECT_EQ(Version(), "2.1.11");
    EXPECT_EQ(Schema(), m_freshSchema);
    ExpectDataKept();
}

TEST_F(UpgradeTest, NewerAndUnreadableVersions)
{
    const struct {
        const char* stored;
        const char* after;
    } cases[] = {{"2.2.0", "2.2.0"}, {"3.0.0", "3.0.0"}, {"2.1.12", "2.1.12"}, {"", "2.1.11"}, {"garbage", "2.1.11"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_EQ(CDbDriverManager::DatabaseValid(), 0);
        ASSERT_EQ(Exec(std::string("UPDATE tbl_version SET fl_db_version='") + c.stored + "'"), 0);
        const std::string content = ContentSignature();
        CDbDriverManager::ReleaseConnection();
        ASSERT_EQ(CDbDriverManager::DatabaseValid(), 0);
        EXPECT_EQ(Version(), c.after);
        if (std::string(c.after) != "2.1.11") {
            EXPECT_EQ(ContentSignature(), content);  // a newer database is left alone
        }
    }
    EXPECT_EQ(CDbCompatible::PackVersion("258.1.8"), CDbCompatible::PackVersion("2.1.8"));
    EXPECT_EQ(CDbCompatible::PackVersion(nullptr), 0u);
}

TEST_F(UpgradeTest, LinkRecordsOfPurgedAlarmsGoAndLaterOnesFollowTheirAlarms)
{
    LoadOld();
    ASSERT_EQ(CDbM2M1B9().Do(), 0);
    ASSERT_EQ(Exec("UPDATE tbl_version SET fl_db_version='2.1.9'"), 0);
    // Alarm 1 is kept; alarm 2 was purged before the upgrade and left its link record behind.
    ASSERT_EQ(Exec("INSERT INTO tbl_alarm(fl_alarm_id, fl_alarm_src, fl_alarm_time) VALUES(1, 'cam', "
                   "'2024-01-01 00:00:00'), (3, 'cam', '2024-01-02 00:00:00')"),
              0);
    ASSERT_EQ(Exec("INSERT INTO tbl_linkrecord(fl_alarm_id, fl_dev_id) VALUES(1, 7), (2, 7), (3, 8)"), 0);
    CDbDriverManager::ReleaseConnection();

    ASSERT_EQ(CDbDriverManager::DatabaseValid(), 0);
    EXPECT_EQ(Version(), "2.1.11");
    EXPECT_EQ(Schema(), m_freshSchema);
    EXPECT_EQ(QueryText("SELECT group_concat(fl_alarm_id) FROM (SELECT fl_alarm_id FROM tbl_linkrecord ORDER BY 1)"),
              "1,3");
    ASSERT_EQ(Exec("DELETE FROM tbl_alarm WHERE fl_alarm_id=1"), 0);
    EXPECT_EQ(QueryText("SELECT group_concat(fl_alarm_id) FROM tbl_linkrecord"), "3");
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('idx_alarm_time', 'idx_linkrecord_alarm', "
                       "'idx_log_time')"),
              3);
}
