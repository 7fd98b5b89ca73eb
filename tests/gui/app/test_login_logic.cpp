// The login logic without widgets: the form from the start-up record, the automatic-login rule, the
// record stored after a login, and who may end a lock.

#include "gui/app/login_logic.h"
#include "records/api_data_config.h"
#include "util/api_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Scrambled and Plain report a non-zero return as a test failure and still return the output,
// which may be empty.
std::string Scrambled(const std::string& plain)
{
    std::string scrambled;
    EXPECT_EQ(CCommonUtil::Encrypt(plain, scrambled), 0);
    return scrambled;
}

std::string Plain(const std::string& scrambled)
{
    std::string plain;
    EXPECT_EQ(CCommonUtil::Decrypt(scrambled, plain), 0);
    return plain;
}

// The three system-login fields are fixed, so a test can check that RecordAfterLogin carries them
// over unchanged.
CStartupParam Stored(int autoReg, int remember, const std::string& user, const std::string& scrambled)
{
    CStartupParam record;
    record.m_nAutoLogin = autoReg;
    record.m_nRememberPassword = remember;
    record.m_strLoginUser = user;
    record.m_strLoginPassword = scrambled;
    record.m_nAutoLoginSys = 1;
    record.m_strSysUser = "winuser";
    record.m_strSysPassword = "winpass";
    return record;
}

}  // namespace

TEST(LoginLogicTest, FormShowsThePasswordOnlyWhenRemembered)
{
    // Only remember exactly 1 fills the password and checks the box; 2 counts as 0. A stored text
    // that does not decrypt leaves the password empty while the box is still checked, since
    // remember alone decides the box.
    const struct {
        int remember;
        std::string stored;
        const char* password;
        bool checked;
    } cases[] = {
        {1, Scrambled("s3cret"), "s3cret", true},
        {0, Scrambled("s3cret"), "", false},
        {2, Scrambled("s3cret"), "", false},
        {1, "not scrambled", "", true},  // unreadable: the password stays empty
        {1, "", "", true},
    };
    for (const auto& c : cases) {
        const LoginLogic::Form form = LoginLogic::FormFromRecord(Stored(0, c.remember, "anna", c.stored));
        EXPECT_EQ(form.user, "anna") << c.remember << " " << c.stored;
        EXPECT_EQ(form.password, c.password) << c.remember << " " << c.stored;
        EXPECT_EQ(form.savePassword, c.checked) << c.remember << " " << c.stored;
    }
}

TEST(LoginLogicTest, AutomaticLoginNeedsAutoRegAndRememberPassword)
{
    // Automatic login is tried only when both flags are exactly 1: {2, 1} and {1, -1} do not try
    // it.
    const struct {
        int autoReg;
        int remember;
        bool tries;
    } cases[] = {
        {0, 0, false}, {0, 1, false}, {1, 0, false}, {1, 1, true}, {2, 1, false}, {1, -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoginLogic::TriesAutoLogin(Stored(c.autoReg, c.remember, "anna", Scrambled("pw"))), c.tries)
            << c.autoReg << " x " << c.remember;
    }
}

TEST(LoginLogicTest, RecordAfterLoginKeepsThePasswordOnlyWhenRemembered)
{
    // Without a lock the box decides the stored flag and the password. In lock mode the stored
    // flag is kept and the box is ignored: {true, 1, false} keeps the new password, {true, 0,
    // true} stores none.
    const struct {
        bool lock;
        int storedRemember;
        bool checked;
        int remember;  // stored afterwards
        bool keeps;    // the typed password is stored
    } cases[] = {
        {false, 0, true, 1, true}, {false, 1, true, 1, true}, {false, 1, false, 0, false}, {false, 0, false, 0, false},
        {true, 1, false, 1, true}, {true, 1, true, 1, true},  {true, 0, true, 0, false},   {true, 0, false, 0, false},
    };
    for (const auto& c : cases) {
        LoginLogic logic(c.lock);
        if (c.lock) {
            // The lock's session user is "bert", the same name passed to RecordAfterLogin below.
            ASSERT_EQ(logic.SetLockMode("bert"), LoginLogic::kOk);
        }
        const CStartupParam stored = Stored(1, c.storedRemember, "anna", Scrambled("old"));
        CStartupParam next;
        ASSERT_EQ(logic.RecordAfterLogin(stored, "bert", "new pw", c.checked, &next), LoginLogic::kOk);
        const std::string label = std::to_string(c.lock) + std::to_string(c.storedRemember) + std::to_string(c.checked);
        EXPECT_EQ(next.m_strLoginUser, "bert") << label;
        EXPECT_EQ(next.m_nRememberPassword, c.remember) << label;
        if (c.keeps) {
            EXPECT_EQ(Plain(next.m_strLoginPassword), "new pw") << label;
        } else {
            EXPECT_EQ(next.m_strLoginPassword, "") << label;
        }
        // The settings page's fields travel unchanged.
        EXPECT_EQ(next.m_nAutoLogin, 1) << label;
        EXPECT_EQ(next.m_nAutoLoginSys, 1) << label;
        EXPECT_EQ(next.m_strSysUser, "winuser") << label;
        EXPECT_EQ(next.m_strSysPassword, "winpass") << label;
    }
}

TEST(LoginLogicTest, PasswordThatCannotBeKeptIsNotRemembered)
{
    // The case with a tab character and the case 128 characters long are both expected to be
    // refused for keeping.
    const std::string cannotKeep[] = {std::string("tab\there"), std::string(128, 'x')};
    for (const std::string& password : cannotKeep) {
        CStartupParam next;
        // A refused keep still fills next: the name is stored, the remember flag is cleared and
        // the password is empty, even though the box was checked.
        EXPECT_EQ(LoginLogic().RecordAfterLogin(Stored(1, 1, "anna", Scrambled("old")), "anna", password, true, &next),
                  LoginLogic::kErrPasswordNotKept);
        EXPECT_EQ(next.m_strLoginUser, "anna");
        EXPECT_EQ(next.m_nRememberPassword, 0);
        EXPECT_EQ(next.m_strLoginPassword, "");
    }
}

TEST(LoginLogicTest, LockAcceptsOnlyTheSessionUser)
{
    LoginLogic start;
    // Outside a lock the typed name passes through unchanged and a login may be tried.
    EXPECT_EQ(start.ReloginArgument(), 0);
    EXPECT_EQ(start.LoginName("typed"), "typed");
    EXPECT_TRUE(start.MayTryLogin());

    LoginLogic lock(true);
    EXPECT_EQ(lock.ReloginArgument(), 1);
    ASSERT_EQ(lock.SetLockMode("admin"), LoginLogic::kOk);
    EXPECT_TRUE(lock.IsLockMode());
    // In lock mode the typed name is replaced by the session user's name.
    EXPECT_EQ(lock.LoginName("operator"), "admin");
    EXPECT_TRUE(lock.MayTryLogin());

    LoginLogic lockAtStart(false);
    // SetLockMode alone turns the relogin argument to 1, even for a logic built without relogin;
    // its return value is not checked here.
    lockAtStart.SetLockMode("admin");
    EXPECT_EQ(lockAtStart.ReloginArgument(), 1);

    // Without a session user the lock holds for everybody.
    LoginLogic nobody(true);
    // The call fails, yet lock mode is still on; with an empty name and MayTryLogin false, no
    // login can end the lock.
    EXPECT_EQ(nobody.SetLockMode(""), LoginLogic::kErrNoSessionUser);
    EXPECT_TRUE(nobody.IsLockMode());
    EXPECT_FALSE(nobody.MayTryLogin());
    EXPECT_EQ(nobody.LoginName("admin"), "");
}
