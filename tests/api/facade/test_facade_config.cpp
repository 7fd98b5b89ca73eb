// The configuration operations under the session's rights, and resets that compare every key.

#include "api/api_service.h"
#include "mc/users/mc_session.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_config.h"
#include "records/api_data_user.h"
#include "support/vym_service_env.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Rights = std::map<int, std::vector<unsigned long long>>;

// Builds user 40 at the given level with one permission entry per right id, holding that id's
// resource list, and makes it the session's current user; a later call replaces the user.
void LogInUser(int level, const Rights& rights)
{
    CUserBean user;
    user.m_nUserId = 40;
    user.m_strName = "operator";
    user.m_nLevel = level;
    for (const auto& right : rights) {
        CUserPermissionParam granted(right.first);
        granted.m_oResourceList.assign(right.second.begin(), right.second.end());
        user.m_oPermissionMap[right.first] = granted;
    }
    CSession::SetCurrentUser(user);
}

class FacadeConfigRightsTest : public ServiceTest
{
protected:
    CSysConfig* Store() const { return CSysConfig::GetInstance(); }

    // The string starts empty and is returned as GetSysConfigItem leaves it; the call's return
    // code is not checked.
    std::string StoredText(const char* key) const
    {
        std::string text;
        Store()->GetSysConfigItem(key, text);
        return text;
    }

    // The stored mail settings with a password, written by an administrator.
    void StoreMail(const std::string& password)
    {
        // Level 0 with no rights acts as the administrator here; the user is cleared afterwards so
        // each caller logs in whoever it needs.
        LogInUser(0, {});
        CEmailParam mail;
        mail.m_strSmtpServer = "localhost";
        mail.m_strSmtpUser = "sender";
        mail.m_strSmtpPassword = password;
        // A failing ASSERT inside this void helper ends only the helper, so the calling test goes
        // on unless it checks for a fatal failure.
        ASSERT_EQ(Service()->SetSysConfig(202, &mail), 0);
        CSession::ClearCurrentUser();
    }
};

constexpr unsigned long long kAny = CSession::ANY_RESOURCE;
// The group sits in the high 32 bits and the device in the low ones, so this key is 4294967307.
constexpr unsigned long long kCamera = (1ULL << 32) | 11;  // group 1, device 11

}  // namespace

TEST_F(FacadeConfigRightsTest, EachOperationNeedsItsRight)
{
    StoreMail("mail-secret");
    CAlarmParam storedAlarm;
    LogInUser(0, {});
    // The stored alarm record is the base that the alarm cases change, so each of them alters
    // exactly one field.
    ASSERT_EQ(Service()->GetSysConfig(200, &storedAlarm), 0);

    const Rights none;
    const Rights alarmOnly{{800, {kAny}}};
    const Rights system{{1100, {kAny}}};
    // A level-1 user's lists name excluded cameras: they do not touch rights no camera owns.
    const Rights alarmExcluding{{800, {kCamera}}};
    const Rights systemExcluding{{1100, {kCamera}}};
    CVideoParam video;
    video.m_nFluency = 3;
    CStartupParam startup;
    startup.m_strLoginUser = "someone";
    std::string language = "Fra";
    // Each row pairs an operation with its expected return code for three right sets: none, right
    // 800 only, and right 1100 only.
    const struct {
        const char* name;
        std::function<int()> call;
        int withNone;
        int withAlarm;
        int withSystem;
    } cases[] = {
        {"read video",
         [&] {
             CVideoParam r;
             return Service()->GetSysConfig(0, &r);
         },
         0, 0, 0},
        {"read mail",
         [&] {
             CEmailParam r;
             return Service()->GetSysConfig(202, &r);
         },
         2026, 0, 0},
        {"write start-up", [&] { return Service()->SetSysConfig(100, &startup); }, 0, 0, 0},
        {"write language", [&] { return Service()->SetSysConfig(901, &language); }, 0, 0, 0},
        {"switch the alarm sound",
         [&] {
             CAlarmParam a = storedAlarm;
             // Flips the switch between 0 and 1; any nonzero stored value becomes 0.
             a.m_nOpenAlarm = a.m_nOpenAlarm == 0 ? 1 : 0;
             return Service()->SetSysConfig(200, &a);
         },
         0, 0, 0},
        {"change the alarm duration",
         [&] {
             CAlarmParam a = storedAlarm;
             // Only the duration differs from the stored record, unlike the sound switch above,
             // which every holder may change.
             a.m_nAlarmDuration = storedAlarm.m_nAlarmDuration + 1;
             return Service()->SetSysConfig(200, &a);
         },
         2026, 2026, 0},
        {"write video", [&] { return Service()->SetSysConfig(0, &video); }, 2026, 2026, 0},
        {"reset video", [&] { return Service()->ResetSysConfig(0); }, 2026, 2026, 0},
        {"write mail",
         [&] {
             CEmailParam m;
             m.m_strSmtpServer = "localhost";
             return Service()->SetSysConfig(202, &m);
         },
         2026, 0, 0},
        {"reset mail", [&] { return Service()->ResetSysConfig(202); }, 2026, 0, 0},
        {"export", [&] { return Service()->ExportSysConfig(AppPath("out.zip").toStdString()); }, 2026, 2026, 0},
        {"import", [&] { return Service()->ImportSysConfig(AppPath("none.zip").toStdString()); }, 2026, 2026, 1},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE puts the operation's name on every failure reported inside this iteration.
        SCOPED_TRACE(c.name);
        const struct {
            int level;
            const Rights* rights;
            int result;
        } holders[] = {{2, &none, c.withNone}, {2, &alarmOnly, c.withAlarm},      {2, &system, c.withSystem},
                       {1, &none, c.withNone}, {1, &alarmExcluding, c.withAlarm}, {1, &systemExcluding, c.withSystem}};
        for (const auto& held : holders) {
            // Every case starts from stored mail settings and a non-default video record.
            StoreMail("mail-secret");
            LogInUser(0, {});
            // Writing video and alarm again as the administrator resets whatever the previous
            // holder's call changed, so every holder meets the same stored state.
            ASSERT_EQ(Service()->SetSysConfig(0, &video), 0);
            ASSERT_EQ(Service()->SetSysConfig(200, &storedAlarm), 0);
            LogInUser(held.level, *held.rights);
            // The level and the number of rights in the message tell apart the six holders that
            // share one trace.
            EXPECT_EQ(c.call(), held.result) << "level " << held.level << ", " << held.rights->size() << " rights";
        }
    }
}

TEST_F(FacadeConfigRightsTest, TheMailPasswordStaysInTheService)
{
    StoreMail("mail-secret");
    LogInUser(2, {{800, {kAny}}});

    CEmailParam read;
    // The password is filled in before the read, so the empty result shows that the read overwrote
    // it.
    read.m_strSmtpPassword = "caller's";
    ASSERT_EQ(Service()->GetSysConfig(202, &read), 0);
    EXPECT_EQ(read.m_strSmtpServer, "localhost");
    EXPECT_EQ(read.m_strSmtpPassword, "");

    // The page sends the record back with its empty password: the stored one is kept.
    read.m_strSmtpServer = "mail.localhost";
    ASSERT_EQ(Service()->SetSysConfig(202, &read), 0);
    // StoredText reads the store directly under its own keys, bypassing the service's filtering of
    // the password.
    EXPECT_EQ(StoredText("SMTPServer"), "mail.localhost");
    EXPECT_EQ(StoredText("SMTPPsw"), "mail-secret");

    // A new password replaces it; a reset clears it.
    read.m_strSmtpPassword = "new-secret";
    ASSERT_EQ(Service()->SetSysConfig(202, &read), 0);
    EXPECT_EQ(StoredText("SMTPPsw"), "new-secret");
    ASSERT_EQ(Service()->ResetSysConfig(202), 0);
    EXPECT_EQ(StoredText("SMTPPsw"), "");
    EXPECT_EQ(StoredText("SMTPServer"), "");
}

TEST_F(FacadeConfigRightsTest, AResetComparesEveryKeyItWrites)
{
    // The resets and direct writes below run as the administrator.
    LogInUser(0, {});
    // One key away from the defaults at a time: the reset writes and the key is default again.
    const struct {
        int id;
        const char* key;
        int value;
    } cases[] = {
        {0, "StartIVA", 1},  {0, "StartGPU", 1},    {0, "Fluency", 3},         {100, "RememberPassword", 1},
        {100, "AutoReg", 1}, {201, "SyncTime", 15}, {102, "AlarmKeepTime", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.key);
        // The first reset brings the record to its defaults, so the value read next is the default
        // for this key.
        ASSERT_EQ(Service()->ResetSysConfig(c.id), 0);
        const int defaultValue = Store()->GetSysConfigItem(c.key);
        ASSERT_EQ(Store()->SetSysConfigItem(c.key, c.value), 0);
        // Saving writes the changed value to Config.xml; the snapshot taken next is what the reset
        // must change.
        ASSERT_EQ(Store()->SaveSysConfig(), 0);
        const QByteArray before = ReadFileBytes(AppPath("Config.xml"));
        EXPECT_EQ(Service()->ResetSysConfig(c.id), 0);
        EXPECT_EQ(Store()->GetSysConfigItem(c.key), defaultValue);
        // A changed file shows that this reset wrote to disk, not only to memory.
        EXPECT_NE(ReadFileBytes(AppPath("Config.xml")), before);
        // Defaults everywhere: nothing more is written.
        const QByteArray after = ReadFileBytes(AppPath("Config.xml"));
        EXPECT_EQ(Service()->ResetSysConfig(c.id), 0);
        // Once every key is already default, a second reset leaves Config.xml byte for byte as it
        // was.
        EXPECT_EQ(ReadFileBytes(AppPath("Config.xml")), after);
    }

    // The start-up reset leaves the operating-system login alone.
    ASSERT_EQ(Store()->SetSysConfigItem("SysUserName", "system"), 0);
    ASSERT_EQ(Store()->SetSysConfigItem("LoginUsername", "admin"), 0);
    ASSERT_EQ(Service()->ResetSysConfig(100), 0);
    EXPECT_EQ(StoredText("SysUserName"), "system");
    EXPECT_EQ(StoredText("LoginUsername"), "");
}
