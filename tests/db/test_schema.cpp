/*
 * Checks the database that DatabaseValid creates: file mode, the number of tables, triggers and
 * indexes, the version and seed rows, and a hashed administrator password. A second start must
 * leave schema and content unchanged and restore deleted seed rows when the stored version is
 * older. Deleting a parent row must remove its dependent rows in other tables, and custom split
 * settings in config.ini must pick pane counts.
 */
#include "api/api_service.h"
#include "common/common_passwordhash.h"
#include "db_test_env.h"
#include "mc/db/mc_dbschema.h"
#include "mc/db/mc_manager.h"
#include "records/api_data_misc.h"
#include "util/api_util.h"

#include <QSettings>

namespace {

class SchemaTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_EQ(CDbDriverManager::DatabaseValid(), 0);
    }
    // The default condition "1" counts every row; both table and condition are spliced into the
    // SQL as given.
    long long Count(const std::string& table, const std::string& where = "1") const
    {
        return QueryInt("SELECT COUNT(*) FROM " + table + " WHERE " + where);
    }
};

}  // namespace

TEST_F(SchemaTest, NewDatabaseHoldsTheSchemaAndSeedRows)
{
    EXPECT_EQ(FileMode(DbPath()), 0600);
    // These counts pin the schema, so adding or removing a table, trigger or index shows here.
    EXPECT_EQ(Count("sqlite_master", "type='table'"), 28);
    EXPECT_EQ(Count("sqlite_master", "type='trigger'"), 12);
    EXPECT_EQ(Count("sqlite_master", "type='index'"), 3);
    EXPECT_EQ(QueryText("SELECT fl_db_version FROM tbl_version"), "2.1.11");
    EXPECT_EQ(Count("tbl_version"), 1);
    // Seed views in id order.
    EXPECT_EQ(QueryText("SELECT group_concat(fl_view_layout) FROM (SELECT fl_view_layout FROM tbl_view ORDER BY "
                        "fl_view_id)"),
              "0,2,8,12,14");
    EXPECT_EQ(Count("tbl_plantemplate"), 10);
    EXPECT_EQ(QueryText("SELECT fl_template_name FROM tbl_plantemplate WHERE fl_template_id=2"), "<workday>");
    EXPECT_EQ(Count("tbl_plantemplate_schedule"), 12);
    EXPECT_EQ(Count("tbl_group", "fl_group_id=0 AND fl_group_name IS NULL AND fl_dev_id=-1"), 1);
    EXPECT_EQ(QueryText("SELECT group_concat(fl_splitnum) FROM tbl_customsplit_param"), "9,16,25,36,49");
    EXPECT_EQ(Count("tbl_customsplit_screen", "fl_splitid=-1"), 320);

    // The administrator's password is a salted hash of the configured initial password.
    const std::string stored = QueryText("SELECT fl_user_password FROM tbl_user WHERE fl_user_name='admin'");
    // The stored value must be a hash that verifies against the initial password and no other
    // text.
    EXPECT_TRUE(CPasswordHash::IsHash(stored));
    EXPECT_TRUE(CPasswordHash::Verify(CPasswordHash::InitialAdminPassword(), stored));
    EXPECT_FALSE(CPasswordHash::Verify("wrong", stored));
    EXPECT_EQ(Count("tbl_user", "fl_user_level=0"), 1);
}

TEST_F(SchemaTest, SecondStartChangesNothingAndRestoresMissingSeeds)
{
    // Both signatures are taken before reconnecting; releasing and calling DatabaseValid again
    // runs the start-up path on the existing file.
    const std::string schema = SchemaSignature();
    const std::string content = ContentSignature();
    CDbDriverManager::ReleaseConnection();
    ASSERT_EQ(CDbDriverManager::DatabaseValid(), 0);
    EXPECT_EQ(SchemaSignature(), schema);
    EXPECT_EQ(ContentSignature(), content);

    // A lost seed row comes back when the chain runs again.
    ASSERT_EQ(Exec("DELETE FROM tbl_view WHERE fl_view_id=3"), 0);
    // Setting the version back makes the next start run the chain again from 2.1.7, which restores
    // view 3 with layout 8; equal content afterwards shows no seed row is doubled.
    ASSERT_EQ(Exec("UPDATE tbl_version SET fl_db_version='2.1.7'"), 0);
    CDbDriverManager::ReleaseConnection();
    ASSERT_EQ(CDbDriverManager::DatabaseValid(), 0);
    EXPECT_EQ(QueryInt("SELECT fl_view_layout FROM tbl_view WHERE fl_view_id=3"), 8);
    EXPECT_EQ(ContentSignature(), content);
}

TEST_F(SchemaTest, DeletesCascade)
{
    // One Exec holds many statements: devices 7 and 8 in group 3, with permissions, maps, hot
    // zones and hot spots; alarm link 5 with link rows for a device 99 that does not exist; mail
    // and record links for device 7; user 2.
    ASSERT_EQ(Exec("INSERT INTO tbl_device(fl_dev_id, fl_dev_name, fl_dev_ip) VALUES(7, 'cam', '127.0.0.1');"
                   "INSERT INTO tbl_device(fl_dev_id, fl_dev_name, fl_dev_ip) VALUES(8, 'cam2', '127.0.0.1');"
                   "INSERT INTO tbl_group(fl_group_id, fl_group_name) VALUES(3, 'g');"
                   "INSERT INTO tbl_devgroup(fl_group_id, fl_dev_id) VALUES(3, 7);"
                   "INSERT INTO tbl_devgroup(fl_group_id, fl_dev_id) VALUES(3, 8);"
                   "INSERT INTO tbl_userpermission VALUES(2, 100, 3, 7);"
                   "INSERT INTO tbl_userpermission VALUES(2, 100, 3, 8);"
                   "INSERT INTO tbl_emap VALUES(1, 'map', 3, -1, 'a.png', 0, 0, 1.0, 1, 1);"
                   "INSERT INTO tbl_emap VALUES(2, 'child', 0, 1, 'b.png', 0, 0, 1.0, 1, 1);"
                   "INSERT INTO tbl_emap_hotzone VALUES(1, 'zone', 1, -1, 0, 0, 1, 1);"
                   "INSERT INTO tbl_emap_hotzone VALUES(2, 'to child', 2, 1, 0, 0, 1, 1);"
                   "INSERT INTO tbl_emap_hotspot VALUES(1, 'spot7', 1, 3, 7, 0, 0, 1, 1);"
                   "INSERT INTO tbl_emap_hotspot VALUES(2, 'spot8', 2, 3, 8, 0, 0, 1, 1);"
                   "INSERT INTO tbl_alarmlink(fl_link_id, fl_dev_id, fl_alarm_type) VALUES(5, 8, 1);"
                   "INSERT INTO tbl_linkstore(fl_link_id, fl_dev_id) VALUES(5, 99);"
                   "INSERT INTO tbl_linkpreset(fl_link_id, fl_dev_id) VALUES(5, 99);"
                   "INSERT INTO tbl_linkswitch(fl_link_id, fl_dev_id) VALUES(5, 99);"
                   "INSERT INTO tbl_linklive(fl_link_id, fl_dev_id) VALUES(5, 99);"
                   "INSERT INTO tbl_linktvwall(fl_link_id, fl_dev_id) VALUES(5, 99);"
                   "INSERT INTO tbl_linkmail(fl_dev_id, fl_alarm_type) VALUES(7, 1);"
                   "INSERT INTO tbl_linkrecord(fl_dev_id) VALUES(7);"
                   "INSERT INTO tbl_user(fl_user_id, fl_user_name) VALUES(2, 'op');"),
              0);

    // Cases run in order on the same rows, so each sees what earlier deletions left; for example,
    // device 8's hot spot survives case 1 and goes only with group 3 in case 5.
    struct {
        const char* action;
        std::vector<std::pair<const char*, long long>> after;  // (table WHERE ..., rows left)
    } const cases[] = {
        {"DELETE FROM tbl_devgroup WHERE fl_group_id=3 AND fl_dev_id=7",
         {{"tbl_emap_hotspot WHERE fl_dev_id=7", 0},
          {"tbl_emap_hotspot WHERE fl_dev_id=8", 1},
          {"tbl_userpermission WHERE fl_dev_id=7", 0},
          {"tbl_userpermission WHERE fl_dev_id=8", 1}}},
        {"DELETE FROM tbl_device WHERE fl_dev_id=7",
         {{"tbl_linkmail", 0}, {"tbl_linkrecord", 0}, {"tbl_devgroup WHERE fl_dev_id=7", 0}}},
        {"DELETE FROM tbl_alarmlink WHERE fl_link_id=5",
         {{"tbl_linkstore", 0},
          {"tbl_linkpreset", 0},
          {"tbl_linkswitch", 0},
          {"tbl_linklive", 0},
          {"tbl_linktvwall", 0}}},
        {"DELETE FROM tbl_emap WHERE fl_emap_id=1",
         {{"tbl_emap_hotzone", 0}, {"tbl_emap_hotspot WHERE fl_emap_id=1", 0}, {"tbl_emap WHERE fl_emap_id=2", 1}}},
        {"DELETE FROM tbl_group WHERE fl_group_id=3",
         {{"tbl_devgroup", 0}, {"tbl_emap_hotspot", 0}, {"tbl_userpermission", 0}}},
        {"DELETE FROM tbl_plantemplate WHERE fl_template_id=1",
         {{"tbl_plantemplate_schedule WHERE fl_template_id=1", 0}, {"tbl_plantemplate_schedule", 5}}},
    };
    for (const auto& c : cases) {
        // ASSERT stops at the first failing delete, since later cases depend on the earlier ones.
        ASSERT_EQ(Exec(c.action), 0) << c.action;
        for (const auto& left : c.after) {
            // Template 1 leaving 5 of the 12 seeded schedule rows means 7 were its own.
            EXPECT_EQ(QueryInt(std::string("SELECT COUNT(*) FROM ") + left.first), left.second)
                << c.action << " -> " << left.first;
        }
    }
}

TEST_F(SchemaTest, CustomSplitSlotsReadTheirLayouts)
{
    QSettings settings(AppPath("config.ini"), QSettings::IniFormat);
    // With these slots, layout 18 gives split 2's 16 panes, while 19 falls back to 4 because its
    // slot names id 99, which has no row.
    settings.setValue("CustomSplit/CustomSplitId1", 2);
    settings.setValue("CustomSplit/CustomSplitId2", 99);
    settings.sync();
    EXPECT_EQ(CCommonUtil::GetWndCountByViewLayout(18), 16);
    EXPECT_EQ(CCommonUtil::GetWndCountByViewLayout(19), 4);  // no such layout: 4 panes

    CCustomSplitInfo info;
    info.m_nId = 99;
    // An unknown split id returns 8; id 5 fills in 49 panes and the name "7".
    EXPECT_EQ(CServiceManager::GetInstance()->CustomSplitGetInfo(info), 8);
    info.m_nId = 5;
    EXPECT_EQ(CServiceManager::GetInstance()->CustomSplitGetInfo(info), 0);
    EXPECT_EQ(info.m_nWndCount, 49);
    EXPECT_EQ(info.m_strName, "7");
}
