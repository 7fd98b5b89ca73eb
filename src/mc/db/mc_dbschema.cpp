/*
 * Holds the statements that create the database and derives from their text the set of table and
 * column names that may be formatted into SQL. BaseStatements builds the base tables and triggers
 * once, reusing two of the upgrade-step constants. KnownNames scans the base statements, three
 * upgrade table statements and a list of upgrade-added columns for tbl_ and fl_ words.
 * IsKnownTable and IsKnownColumn check a name against that one set, told apart by prefix. Both the
 * statement list and the name set are built on first use and only read afterwards.
 */
#include "mc/db/mc_dbschema.h"

#include <QRegularExpression>
#include <QString>

#include <set>

const char* const CDbSchema::DB_VERSION = "2.1.11";

// IF NOT EXISTS lets the same text serve both the base list and an upgrade step: on a database
// that already has the table it changes nothing.
const char* const CDbSchema::CREATE_TVWALLSCREEN =
    "CREATE TABLE IF NOT EXISTS tbl_tvwallscreen(fl_tvwscreenparam_id INTEGER PRIMARY KEY, fl_tvwall_id INTEGER, "
    "fl_tvwall_wid INTEGER, fl_tvwall_screen_id INTEGER, fl_group_id INTEGER, fl_dev_id INTEGER, "
    "fl_stream_type INTEGER);";

// Fires for each deleted tbl_tvwall_param row, matching the screen rows by wall id and by window
// id (fl_tvwparam_wid against fl_tvwall_wid). The deletes that trg_tvwall makes in
// tbl_tvwall_param are such deletes.
const char* const CDbSchema::CREATE_TRG_TVWALLWND =
    "CREATE TRIGGER IF NOT EXISTS trg_tvwallwnd AFTER DELETE ON tbl_tvwall_param BEGIN "
    "DELETE FROM tbl_tvwallscreen WHERE tbl_tvwallscreen.fl_tvwall_id = OLD.fl_tvwall_id AND "
    "tbl_tvwallscreen.fl_tvwall_wid = OLD.fl_tvwparam_wid;END;";

// Not among the base statements, so KnownNames adds it to the scanned texts; otherwise its table
// and its fl_dcdev_id and fl_dc_channel columns would be refused as unknown.
const char* const CDbSchema::CREATE_LINKTVWALL =
    "CREATE TABLE IF NOT EXISTS tbl_linktvwall(fl_linktvwall_id INTEGER PRIMARY KEY, fl_link_id BIGINT, "
    "fl_dev_id BIGINT, fl_dcdev_id BIGINT, fl_dc_channel INTEGER);";

// A second delete trigger on tbl_device next to trg_device. It drops a tv-wall action whether the
// deleted device is its source (fl_dev_id) or its decoder (fl_dcdev_id).
const char* const CDbSchema::CREATE_TRG_DEVICE_LINKTVWALL =
    "CREATE TRIGGER IF NOT EXISTS trg_device_linktvwall AFTER DELETE ON tbl_device BEGIN "
    "DELETE FROM tbl_linktvwall WHERE tbl_linktvwall.fl_dev_id = OLD.fl_dev_id OR "
    "tbl_linktvwall.fl_dcdev_id = OLD.fl_dev_id;END;";

// Clears the tv-wall and live actions of a deleted linkage. With trg_alarmlink_actions this covers
// the link-id tables. tbl_linkmail has no fl_link_id and is cleared only through trg_device.
const char* const CDbSchema::CREATE_TRG_ALARMLINK =
    "CREATE TRIGGER IF NOT EXISTS trg_alarmlink AFTER DELETE ON tbl_alarmlink BEGIN "
    "DELETE FROM tbl_linktvwall WHERE tbl_linktvwall.fl_link_id = OLD.fl_link_id;"
    "DELETE FROM tbl_linklive WHERE tbl_linklive.fl_link_id = OLD.fl_link_id;END;";

// Like tbl_linktvwall, this table and the screen table below are made known only by being added to
// the scan in KnownNames.
const char* const CDbSchema::CREATE_CUSTOMSPLIT_PARAM =
    "CREATE TABLE IF NOT EXISTS tbl_customsplit_param(fl_customsplit_id INTEGER PRIMARY KEY, "
    "fl_customsplit_name VARCHAR(64), fl_splitrow INTEGER, fl_splitcol INTEGER, fl_splitnum INTEGER);";

// Has no primary key. Its rows relate to tbl_customsplit_param only through fl_customsplit_id, one
// row per window and split id.
const char* const CDbSchema::CREATE_CUSTOMSPLIT_SCREEN =
    "CREATE TABLE IF NOT EXISTS tbl_customsplit_screen(fl_customsplit_id INTEGER, fl_winid INTEGER, "
    "fl_splitid INTEGER);";

const char* const CDbSchema::CREATE_TRG_ALARMLINK_ACTIONS =
    "CREATE TRIGGER IF NOT EXISTS trg_alarmlink_actions AFTER DELETE ON tbl_alarmlink BEGIN "
    "DELETE FROM tbl_linkstore WHERE tbl_linkstore.fl_link_id = OLD.fl_link_id;"
    "DELETE FROM tbl_linkpreset WHERE tbl_linkpreset.fl_link_id = OLD.fl_link_id;"
    "DELETE FROM tbl_linkswitch WHERE tbl_linkswitch.fl_link_id = OLD.fl_link_id;END;";

// Relies on tbl_linkrecord existing, so it must run after the base tables are created.
const char* const CDbSchema::CREATE_TRG_ALARM =
    "CREATE TRIGGER IF NOT EXISTS trg_alarm AFTER DELETE ON tbl_alarm BEGIN "
    "DELETE FROM tbl_linkrecord WHERE tbl_linkrecord.fl_alarm_id = OLD.fl_alarm_id;END;";

const char* const CDbSchema::CREATE_IDX_LINKRECORD_ALARM =
    "CREATE INDEX IF NOT EXISTS idx_linkrecord_alarm ON tbl_linkrecord(fl_alarm_id);";

// Time comes first and the row id breaks ties, so rows that share one timestamp still page in a
// fixed order.
const char* const CDbSchema::CREATE_IDX_ALARM_TIME =
    "CREATE INDEX IF NOT EXISTS idx_alarm_time ON tbl_alarm(fl_alarm_time, fl_alarm_id);";

const char* const CDbSchema::CREATE_IDX_LOG_TIME =
    "CREATE INDEX IF NOT EXISTS idx_log_time ON tbl_log(fl_log_time, fl_log_id);";

// The list is a function-local static: it is built on the first call, and every later call returns
// a reference to the same vector, which lives until exit.
const std::vector<std::string>& CDbSchema::BaseStatements()
{
    // Tables are created before triggers because a CREATE TRIGGER needs its ON table to exist.
    // tbl_tvwallscreen comes before trg_tvwallwnd, which deletes from it.
    static const std::vector<std::string> statements = {
        "CREATE TABLE IF NOT EXISTS tbl_version(fl_db_version VARCHAR(64), fl_compat_version VARCHAR(64) DEFAULT "
        "NULL);",
        "CREATE TABLE IF NOT EXISTS tbl_device(fl_dev_id INTEGER PRIMARY KEY, fl_dev_pid BIGINT, fl_dev_type INTEGER, "
        "fl_dev_name VARCHAR(64) NOT NULL, fl_dev_ip VARCHAR(64) NOT NULL, fl_dev_port INTEGER, fl_dev_code "
        "VARCHAR(64), fl_dev_loginuser VARCHAR(64), fl_dev_loginpswd VARCHAR(64), fl_dev_model VARCHAR(64), "
        "fl_dev_serialnum VARCHAR(64));",
        "CREATE TABLE IF NOT EXISTS tbl_view(fl_view_id INTEGER PRIMARY KEY, fl_view_name VARCHAR(64) NOT NULL, "
        "fl_view_type INTEGER NOT NULL, fl_view_layout INTEGER NOT NULL, fl_view_cameras VARCHAR(512) NOT NULL);",
        "CREATE TABLE IF NOT EXISTS tbl_emap(fl_emap_id INTEGER PRIMARY KEY, fl_emap_name VARCHAR(64) NOT NULL, "
        "fl_group_id BIGINT NOT NULL, fl_emap_pid BIGINT NOT NULL, fl_emap_src VARCHAR(256) NOT NULL, fl_emap_xpos "
        "INTEGER NOT NULL, fl_emap_ypos INTEGER NOT NULL, fl_emap_scale VY_FLOAT NOT NULL, fl_display_picture "
        "INTEGER NOT NULL, fl_display_color INTEGER NOT NULL);",
        "CREATE TABLE IF NOT EXISTS tbl_emap_hotzone(fl_hotzone_id INTEGER PRIMARY KEY, fl_hotzone_name VARCHAR(64) "
        "NOT NULL, fl_emap_id BIGINT NOT NULL, fl_emap_pid BIGINT NOT NULL, fl_hotzone_xpos INTEGER NOT NULL, "
        "fl_hotzone_ypos INTEGER NOT NULL, fl_display_picture INTEGER NOT NULL, fl_display_color INTEGER NOT NULL);",
        "CREATE TABLE IF NOT EXISTS tbl_emap_hotspot(fl_hotspot_id INTEGER PRIMARY KEY, fl_hotspot_name VARCHAR(64) "
        "NOT NULL, fl_emap_id BIGINT NOT NULL, fl_group_id INTEGER NOT NULL, fl_dev_id INTEGER NOT NULL, "
        "fl_hotspot_xpos INTEGER NOT NULL, fl_hotspot_ypos INTEGER NOT NULL, fl_display_picture INTEGER NOT NULL, "
        "fl_display_color INTEGER NOT NULL);",
        "CREATE TABLE IF NOT EXISTS tbl_tvwall(fl_tvwall_id INTEGER PRIMARY KEY, fl_tvwall_name VARCHAR(64), "
        "fl_tvwall_row INTEGER, fl_tvwall_column INTEGER, fl_tvwall_xpos INTEGER, fl_tvwall_ypos INTEGER, "
        "fl_tvwall_width INTEGER, fl_tvwall_height INTEGER);",
        "CREATE TABLE IF NOT EXISTS tbl_tvwall_param(fl_tvwparam_id INTEGER PRIMARY KEY, fl_tvwall_id BIGINT, "
        "fl_tvwparam_wid INTEGER, fl_tvwparam_layout INTEGER, fl_tvwparam_format INTEGER, fl_dev_id BIGINT, "
        "fl_dev_channel INTEGER, fl_tvwall_splice_id INTEGER);",
        CREATE_TVWALLSCREEN,
        "CREATE TABLE IF NOT EXISTS tbl_group(fl_group_id INTEGER PRIMARY KEY, fl_group_name VARCHAR(64));",
        "CREATE TABLE IF NOT EXISTS tbl_devgroup(fl_group_id BIGINT, fl_dev_id BIGINT, fl_dev_alias VARCHAR(64), "
        "fl_stream_id INTEGER DEFAULT (-1), fl_stream_protocol INTEGER DEFAULT (-1), fl_sms_id BIGINT DEFAULT (-1));",
        "CREATE TABLE IF NOT EXISTS tbl_log(fl_log_id INTEGER PRIMARY KEY, fl_log_type INTEGER, fl_log_module "
        "INTEGER, fl_log_time TIMESTAMP, fl_log_user VARCHAR(64), fl_group_name VARCHAR(64), fl_dev_name "
        "VARCHAR(64), fl_log_object VARCHAR(64), fl_log_result INTEGER, fl_log_str INTEGER, fl_log_devname "
        "VARCHAR(64), fl_log_param VARCHAR(64));",
        "CREATE TABLE IF NOT EXISTS tbl_alarm(fl_alarm_id INTEGER PRIMARY KEY, fl_alarm_type INTEGER, fl_alarm_level "
        "INTEGER, fl_alarm_time TIMESTAMP, fl_alarm_src VARCHAR(64) NOT NULL, fl_alarm_desc INTEGER, "
        "fl_alarm_checked BOOLEAN, fl_alarm_checkuser VARCHAR(64), fl_alarm_checktime TIMESTAMP, "
        "fl_alarm_checkdesc VARCHAR(256), fl_alarm_recorded BOOLEAN);",
        "CREATE TABLE IF NOT EXISTS tbl_linkrecord(fl_linkrec_id INTEGER PRIMARY KEY, fl_alarm_id BIGINT, fl_dev_id "
        "BIGINT, fl_linkrec_begintime TIMESTAMP, fl_linkrec_endtime TIMESTAMP);",
        "CREATE TABLE IF NOT EXISTS tbl_alarmlink(fl_link_id INTEGER PRIMARY KEY, fl_dev_id BIGINT, fl_alarm_type "
        "INTEGER, fl_link_type INTEGER);",
        "CREATE TABLE IF NOT EXISTS tbl_linkstore(fl_linkstore_id INTEGER PRIMARY KEY, fl_link_id BIGINT, fl_dev_id "
        "BIGINT);",
        "CREATE TABLE IF NOT EXISTS tbl_linkmail(fl_linkmail_id INTEGER PRIMARY KEY, fl_dev_id BIGINT, fl_alarm_type "
        "INTEGER);",
        "CREATE TABLE IF NOT EXISTS tbl_linkpreset(fl_linkpreset_id INTEGER PRIMARY KEY, fl_link_id BIGINT, fl_dev_id "
        "BIGINT, fl_preset_id INTEGER, fl_preset_name VARCHAR(64));",
        "CREATE TABLE IF NOT EXISTS tbl_linklive(fl_linklive_id INTEGER PRIMARY KEY, fl_link_id BIGINT, fl_dev_id "
        "BIGINT, fl_live_window INTEGER);",
        "CREATE TABLE IF NOT EXISTS tbl_linkswitch(fl_linkswitch_id INTEGER PRIMARY KEY, fl_link_id BIGINT, fl_dev_id "
        "BIGINT, fl_switch_id INTEGER, fl_switch_name VARCHAR(64));",
        "CREATE TABLE IF NOT EXISTS tbl_user(fl_user_id INTEGER PRIMARY KEY, fl_user_name VARCHAR(64), "
        "fl_user_password VARCHAR(64), fl_user_level INTEGER);",
        "CREATE TABLE IF NOT EXISTS tbl_userpermission(fl_user_id BIGINT, fl_permission_type INTEGER, fl_group_id "
        "BIGINT, fl_dev_id BIGINT);",
        "CREATE TABLE IF NOT EXISTS tbl_plantemplate(fl_template_id INTEGER PRIMARY KEY, fl_template_name "
        "VARCHAR(64), fl_template_type INTEGER);",
        "CREATE TABLE IF NOT EXISTS tbl_plantemplate_schedule(fl_templateschedule_id INTEGER PRIMARY KEY, "
        "fl_template_id INTEGER, fl_schedule_weekday INTEGER, fl_schedule_begintime TIMESTAMP, fl_schedule_endtime "
        "TIMESTAMP);",
        "CREATE TABLE IF NOT EXISTS tbl_plantemplate_feast(fl_templatefeast_id INTEGER PRIMARY KEY, fl_template_id "
        "INTEGER, fl_feast_date DATE, fl_feast_begintime TIMESTAMP, fl_feast_endtime TIMESTAMP);",
        // Triggers.
        "CREATE TRIGGER IF NOT EXISTS trg_device AFTER DELETE ON tbl_device BEGIN "
        "DELETE FROM tbl_linkswitch WHERE tbl_linkswitch.fl_dev_id = OLD.fl_dev_id;"
        "DELETE FROM tbl_linklive WHERE tbl_linklive.fl_dev_id = OLD.fl_dev_id;"
        "DELETE FROM tbl_linkpreset WHERE tbl_linkpreset.fl_dev_id = OLD.fl_dev_id;"
        "DELETE FROM tbl_linkstore WHERE tbl_linkstore.fl_dev_id = OLD.fl_dev_id;"
        "DELETE FROM tbl_linkmail WHERE tbl_linkmail.fl_dev_id = OLD.fl_dev_id;"
        "DELETE FROM tbl_alarmlink WHERE tbl_alarmlink.fl_dev_id = OLD.fl_dev_id;"
        "DELETE FROM tbl_linkrecord WHERE tbl_linkrecord.fl_dev_id = OLD.fl_dev_id;"
        "DELETE FROM tbl_devgroup WHERE tbl_devgroup.fl_dev_id = OLD.fl_dev_id;"
        "DELETE FROM tbl_userpermission WHERE tbl_userpermission.fl_dev_id = OLD.fl_dev_id;END;",
        "CREATE TRIGGER IF NOT EXISTS trg_group AFTER DELETE ON tbl_group BEGIN "
        "DELETE FROM tbl_devgroup WHERE tbl_devgroup.fl_group_id = OLD.fl_group_id;"
        "DELETE FROM tbl_emap WHERE tbl_emap.fl_group_id = OLD.fl_group_id;"
        "DELETE FROM tbl_userpermission WHERE tbl_userpermission.fl_group_id = OLD.fl_group_id;END;",
        "CREATE TRIGGER IF NOT EXISTS trg_plantemplate AFTER DELETE ON tbl_plantemplate BEGIN "
        "DELETE FROM tbl_plantemplate_schedule WHERE tbl_plantemplate_schedule.fl_template_id = OLD.fl_template_id;"
        "DELETE FROM tbl_plantemplate_feast WHERE tbl_plantemplate_feast.fl_template_id = OLD.fl_template_id;END;",
        "CREATE TRIGGER IF NOT EXISTS trg_user AFTER DELETE ON tbl_user BEGIN "
        "DELETE FROM tbl_userpermission WHERE tbl_userpermission.fl_user_id = OLD.fl_user_id;END;",
        "CREATE TRIGGER IF NOT EXISTS trg_groupdev AFTER DELETE ON tbl_devgroup BEGIN "
        "DELETE FROM tbl_emap_hotspot WHERE tbl_emap_hotspot.fl_dev_id = OLD.fl_dev_id AND "
        "tbl_emap_hotspot.fl_group_id = OLD.fl_group_id;"
        "DELETE FROM tbl_userpermission WHERE tbl_userpermission.fl_dev_id = OLD.fl_dev_id AND "
        "tbl_userpermission.fl_group_id = OLD.fl_group_id;END;",
        "CREATE TRIGGER IF NOT EXISTS trg_tvwall AFTER DELETE ON tbl_tvwall BEGIN "
        "DELETE FROM tbl_tvwall_param WHERE tbl_tvwall_param.fl_tvwall_id = OLD.fl_tvwall_id;END;",
        CREATE_TRG_TVWALLWND,
        "CREATE TRIGGER IF NOT EXISTS trg_emap AFTER DELETE ON tbl_emap BEGIN "
        "DELETE FROM tbl_emap_hotzone WHERE tbl_emap_hotzone.fl_emap_id = OLD.fl_emap_id;"
        "DELETE FROM tbl_emap_hotzone WHERE tbl_emap_hotzone.fl_emap_pid = OLD.fl_emap_id;"
        "DELETE FROM tbl_emap_hotspot WHERE tbl_emap_hotspot.fl_emap_id = OLD.fl_emap_id;END;",
    };
    return statements;
}

namespace {

// Every name that the schema statements define.
const std::set<std::string>& KnownNames()
{
    // The lambda runs once, on the first IsKnownTable or IsKnownColumn call. Its result is the one
    // set every later check reads.
    static const std::set<std::string> names = [] {
        std::set<std::string> found;
        // Copies the base list so the upgrade texts can be appended without touching the static
        // vector that BaseStatements hands out.
        std::vector<std::string> texts = CDbSchema::BaseStatements();
        // Only the upgrade statements that create tables are scanned here. The upgrade triggers
        // and indexes only mention names these texts already define.
        for (const char* text : {CDbSchema::CREATE_LINKTVWALL, CDbSchema::CREATE_CUSTOMSPLIT_PARAM,
                                 CDbSchema::CREATE_CUSTOMSPLIT_SCREEN}) {
            // Texts are appended whole. The regex pulls the names out, so SQL keywords and types
            // never enter the set.
            texts.emplace_back(text);
        }
        // Columns that upgrade steps add.
        texts.emplace_back("fl_dev_id fl_view_stream fl_view_regcode fl_inputswitch_name fl_tvwall_splice_id");
        // Matches whole words that start with tbl_ or fl_ and continue in lowercase letters,
        // digits or underscores. "OLD.fl_tvwall_id" yields fl_tvwall_id, because the dot ends a
        // word. "xfl_dev_id" yields nothing, since no word boundary precedes fl. Uppercase names
        // are never collected.
        static const QRegularExpression name("\\b(?:tbl|fl)_[a-z_0-9]+\\b");
        for (const std::string& text : texts) {
            auto it = name.globalMatch(QString::fromStdString(text));
            while (it.hasNext()) {
                // captured(0) is the whole match. Repeats such as fl_dev_id, found in many tables
                // and in the upgrade list, collapse in the set.
                found.insert(it.next().captured(0).toStdString());
            }
        }
        // The set holds tables and columns together. The prefix checks in the two callers keep a
        // column name from passing as a table and the reverse.
        return found;
    }();
    return names;
}

}  // namespace

// Example: "tbl_device" passes. "fl_dev_id" fails the prefix test even though it is in the set.
// "tbl_Device" fails because the lookup is exact and case-sensitive. An empty name fails the
// prefix test.
bool CDbSchema::IsKnownTable(const std::string& name)
{
    // rfind with position 0 only looks for the prefix at the start, so this is a starts-with test
    // before the set lookup.
    return name.rfind("tbl_", 0) == 0 && KnownNames().count(name) != 0;
}

bool CDbSchema::IsKnownColumn(const std::string& name)
{
    // Same check for the fl_ prefix, so a table name in the set is never accepted as a column.
    return name.rfind("fl_", 0) == 0 && KnownNames().count(name) != 0;
}
