/*
 * Exercises the user service's session calls through the UsersTest fixture: login by name and
 * password, logout, permission checks, and the operation-log rows each call leaves. Each check
 * compares only the rows added after a recorded count, via NewLogRows, so rows written during
 * set-up never matter. Several tests set the current user directly with CSession::SetCurrentUser
 * or ClearCurrentUser so each case starts from a known session. The last two tests reach under the
 * service, into the database file and into CPasswordHash's key counter, to check how reads fail
 * and how refusals are timed.
 */
#include "test_users_env.h"

#include "mc/users/mc_login.h"

namespace {

constexpr unsigned long long kCamA = (1ull << 32) | 5u;
constexpr unsigned long long kCamB = (1ull << 32) | 6u;
// All bits set; the permission tests pass it as the resource to ask about a right without naming
// one resource.
constexpr unsigned long long kAny = ~0ull;

// True when no text column of the operation log holds the text.
bool LogHoldsNowhere(const std::vector<LogRow>& rows, const std::string& text)
{
    for (const LogRow& row : rows) {
        if (row.user.find(text) != std::string::npos || row.name.find(text) != std::string::npos ||
            row.param.find(text) != std::string::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST_F(UsersTest, LoginComparesNamesAndPasswordsExactlyAndLogsEveryAttempt)
{
    const std::string admin = AdminPassword();
    // Each name or password differs from the admin account by case, a trailing space, an extra
    // character, or by being empty or wrong, and every case but the first must be refused with 8.
    const struct {
        const char* name;
        std::string password;
        int expected;
    } cases[] = {
        {"admin", admin, 0},       {"Admin", admin, 8}, {"ADMIN", admin, 8},   {"admin ", admin, 8},
        {"admin", admin + "x", 8}, {"admin", "", 8},    {"admin", "wrong", 8}, {"nobody", admin, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string(" / ") + c.password);
        // Clears the session before each attempt so a refused case cannot be read as still logged
        // in from the previous success.
        CSession::ClearCurrentUser();
        const std::size_t before = LogRows().size();
        EXPECT_EQ(m_pService->SessionLogin(c.name, c.password.c_str(), 0), c.expected);
        std::string name;
        // Starts at 99 so the checks below prove the getter wrote 0 or -1 rather than leaving the
        // value untouched.
        int level = 99;
        EXPECT_EQ(m_pService->SessionGetCurrentUsername(name), 0);
        EXPECT_EQ(m_pService->SessionGetCurrentUsertype(&level), 0);
        if (c.expected == 0) {
            // A success logs the account name in the user column, the typed name in the name
            // column and an empty param.
            EXPECT_EQ(NewLogRows(before), (std::vector<LogRow>{{0, 7, "admin", 0, 0, c.name, ""}}));
            EXPECT_EQ(name, "admin");
            EXPECT_EQ(level, 0);
        } else {
            // A refusal leaves the user column empty, puts 1 in the fifth column and the refusal
            // code as text in param; the password appears in no column.
            EXPECT_EQ(NewLogRows(before), (std::vector<LogRow>{{0, 7, "", c.expected, 1, c.name, "8"}}));
            EXPECT_EQ(name, "");
            EXPECT_EQ(level, -1);
        }
    }
    // A null name is refused with 2.
    EXPECT_EQ(m_pService->SessionLogin(nullptr, "x", 0), 2);
}

TEST_F(UsersTest, EveryReloginAttemptIsLoggedAndFlagZeroLogsThePreviousUserOut)
{
    // Restarts so the test begins from a fresh service rather than the session left by the
    // previous test.
    ASSERT_NO_FATAL_FAILURE(RestartService());
    ASSERT_EQ(LoginAdmin(), 0);
    const std::string secret = "Fr4nk-secret";
    // frank gets level 2 and right 100 for kCamA only, which the permission checks below rely on.
    CUserBean frank = MakeUser("frank", secret, 2, {{100, {kCamA}}});
    ASSERT_EQ(m_pService->UserAddElement(frank), 0);

    // Switch user and unlock (flag 1): guesses leave a row, success replaces the session only.
    std::size_t before = LogRows().size();
    // With flag 1 a wrong guess keeps admin in the session, so the row still names admin as the
    // user.
    EXPECT_EQ(m_pService->SessionLogin("frank", "bad-guess", 1), 8);
    EXPECT_EQ(NewLogRows(before), (std::vector<LogRow>{{0, 7, "admin", 8, 1, "frank", "8"}}));
    before = LogRows().size();
    EXPECT_EQ(m_pService->SessionLogin("frank", secret.c_str(), 1), 0);
    // No logout row for admin comes before this one: flag 1 replaces the session without logging
    // the previous user out.
    EXPECT_EQ(NewLogRows(before), (std::vector<LogRow>{{0, 7, "frank", 0, 0, "frank", ""}}));
    EXPECT_EQ(CSession::GetCurrentUserName(), "frank");
    EXPECT_EQ(CSession::GetCurrentUserType(), 2);
    EXPECT_EQ(m_pService->SessionQueryUserPermission(100, kCamA), 1);
    EXPECT_EQ(m_pService->SessionQueryUserPermission(100, kCamB), 0);

    // The start-up dialog (flag 0) logs the previous user out first.
    before = LogRows().size();
    EXPECT_EQ(m_pService->SessionLogin("admin", AdminPassword().c_str(), 0), 0);
    // The logout row for frank, with 2 in the fifth column, must come before admin's login row.
    EXPECT_EQ(NewLogRows(before),
              (std::vector<LogRow>{{0, 7, "frank", 0, 2, "frank", ""}, {0, 7, "admin", 0, 0, "admin", ""}}));

    const std::vector<LogRow> rows = LogRows();
    // Neither the plain nor the scrambled form of any password tried may appear anywhere in the
    // log.
    for (const std::string& text : {secret, Scrambled(secret), std::string("bad-guess"), Scrambled("bad-guess")}) {
        EXPECT_TRUE(LogHoldsNowhere(rows, text)) << text;
    }
}

TEST_F(UsersTest, LogoutEmptiesTheSessionAndLogsOnce)
{
    std::size_t before = LogRows().size();
    // Logging out with nobody logged in still answers 0 and writes no row.
    EXPECT_EQ(m_pService->SessionLogout(), 0);
    EXPECT_EQ(LogRows().size(), before);

    ASSERT_EQ(LoginAdmin(), 0);
    before = LogRows().size();
    EXPECT_EQ(m_pService->SessionLogout(), 0);
    EXPECT_EQ(NewLogRows(before), (std::vector<LogRow>{{0, 7, "admin", 0, 2, "admin", ""}}));
    std::string name = "x";
    int level = 0;
    m_pService->SessionGetCurrentUsername(name);
    m_pService->SessionGetCurrentUsertype(&level);
    EXPECT_EQ(name, "");
    EXPECT_EQ(level, -1);
    // With the session emptied, permission checks answer 0 even for kAny, and asking for the level
    // with a null pointer is refused with 2.
    EXPECT_EQ(m_pService->SessionQueryUserPermission(100, kAny), 0);
    EXPECT_EQ(m_pService->SessionGetCurrentUsertype(nullptr), 2);

    before = LogRows().size();
    // A second logout is silent again.
    EXPECT_EQ(m_pService->SessionLogout(), 0);
    EXPECT_EQ(LogRows().size(), before);
    CUserBean user = MakeUser("late", "pw", 2);
    // Adding a user needs a logged-in session; without one the service answers 2026.
    EXPECT_EQ(m_pService->UserAddElement(user), 2026);
}

TEST_F(UsersTest, RightChecksFollowTheSessionLevel)
{
    // The three maps give a user no entry for right 100, an entry with an empty resource list, or
    // an entry listing kCamA.
    const std::map<int, CUserPermissionParam> none;
    std::map<int, CUserPermissionParam> emptyList;
    emptyList[100] = CUserPermissionParam(100);
    std::map<int, CUserPermissionParam> listA = emptyList;
    listA[100].m_oResourceList = {kCamA};

    // Traced from the table: level 0 is granted every right. Level 1 treats the listed resources
    // as the denied ones (listA: kCamA 0, kCamB 1). Levels 2 and 5 treat them as the only granted
    // ones (kCamA 1, kCamB 0). kAny needs only the right's entry to exist, and a right absent from
    // the map, such as 101, gives 0.
    const struct {
        int level;  // -1: nobody logged in
        const std::map<int, CUserPermissionParam>* rights;
        int right;
        unsigned long long resource;
        int expected;
    } cases[] = {
        {-1, &none, 100, kAny, 0},      {0, &none, 100, kCamA, 1},     {0, &none, 9999, kAny, 1},
        {1, &emptyList, 100, kCamA, 1}, {1, &emptyList, 100, kAny, 1}, {1, &listA, 100, kCamA, 0},
        {1, &listA, 100, kCamB, 1},     {1, &listA, 100, kAny, 1},     {2, &emptyList, 100, kCamA, 0},
        {2, &emptyList, 100, kAny, 1},  {2, &listA, 100, kCamA, 1},    {2, &listA, 100, kCamB, 0},
        {1, &none, 100, kCamA, 0},      {1, &none, 100, kAny, 0},      {2, &none, 100, kAny, 0},
        {2, &listA, 101, kCamA, 0},     {5, &listA, 100, kCamA, 1},    {5, &listA, 100, kCamB, 0},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        SCOPED_TRACE(n);
        CUserBean user;
        // For level -1 the default bean is installed, standing for nobody logged in.
        if (cases[n].level >= 0) {
            user.m_nUserId = 40;
            user.m_strName = "checked";
            user.m_nLevel = cases[n].level;
            user.m_oPermissionMap = *cases[n].rights;
        }
        CSession::SetCurrentUser(user);
        EXPECT_EQ(m_pService->SessionQueryUserPermission(cases[n].right, cases[n].resource), cases[n].expected);
    }
}

TEST_F(UsersTest, AFailedReadOfTheUserTablesIsReportedNotTakenForAWrongPassword)
{
    // Page size of the open database, needed to turn a root page number into a file offset.
    const int pageSize = std::stoi(Text("PRAGMA page_size"));
    // Puts bytes in place of a table's root page under the open connection and answers the bytes
    // it held; the changed file counter makes the connection drop its cached pages.
    const auto swapRootPage = [this, pageSize](const std::string& table, const QByteArray& bytes) {
        // Root page numbers count from 1, so root 3 with 4096-byte pages starts at offset 8192.
        const int root = std::stoi(Text("SELECT rootpage FROM sqlite_master WHERE name='" + table + "'"));
        QFile file(AppPath("zozo2.vi"));
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 at = static_cast<qint64>(root - 1) * pageSize;
        file.seek(at);
        const QByteArray old = file.read(pageSize);
        file.seek(at);
        EXPECT_EQ(file.write(bytes), pageSize);
        // Bytes 24 to 27 of the SQLite header hold the file change counter; bumping its low byte
        // tells the open connection its cached pages are stale.
        file.seek(24);
        QByteArray counter = file.read(4);
        counter[3] = static_cast<char>(counter[3] + 1);
        file.seek(24);
        EXPECT_EQ(file.write(counter), 4);
        return old;
    };
    for (const char* table : {"tbl_user", "tbl_userpermission"}) {
        SCOPED_TRACE(table);
        // A page of 0xff bytes cannot be read as a b-tree page, so any read of this table fails.
        const QByteArray kept = swapRootPage(table, QByteArray(pageSize, '\xff'));
        CUserBean bean;
        // The read failure must come back as DB_ERR_STATEMENT rather than the wrong-password code
        // 8, and the bean must keep its default id.
        EXPECT_EQ(CLogin().Authenticate("admin", AdminPassword().c_str(), bean), DB_ERR_STATEMENT);
        EXPECT_EQ(bean.m_nUserId, CUserBean().m_nUserId);
        EXPECT_EQ(m_pService->SessionLogin("admin", AdminPassword().c_str(), 0), DB_ERR_STATEMENT);
        EXPECT_EQ(CSession::GetCurrentUserId(), -1);
        // Restores the saved page so the next table, and the final admin login, see an intact
        // database.
        swapRootPage(table, kept);
    }
    EXPECT_EQ(LoginAdmin(), 0);
}

TEST_F(UsersTest, EveryRefusedLoginDerivesOneKeySoTimingShowsNoNames)
{
    // A row still in the older scrambled form is checked without a key of its own.
    ASSERT_EQ(Exec("INSERT INTO tbl_user(fl_user_name, fl_user_password, fl_user_level) VALUES('legacy', '" +
                   Scrambled("pw-legacy") + "', 1)"),
              0);
    // The cases cover an existing account, an unknown name, an empty name and the legacy row, so
    // every refusal should cost the same whichever path it takes.
    const struct {
        const char* name;
        const char* password;
    } cases[] = {{"admin", "wrong"}, {"nobody", "wrong"}, {"", ""}, {"legacy", "wrong"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CUserBean bean;
        const unsigned long long before = CPasswordHash::DerivedKeys();
        EXPECT_EQ(CLogin().Authenticate(c.name, c.password, bean), 8);
        // Exactly one key derivation per refusal, whether or not the name exists.
        EXPECT_EQ(CPasswordHash::DerivedKeys() - before, 1u);
    }
}
