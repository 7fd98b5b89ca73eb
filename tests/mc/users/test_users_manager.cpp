/*
 * Tests of user administration through the facade and through CUserManager. They cover adding,
 * changing and deleting users together with their rights and the operation-log rows these changes
 * write; refusals by name, right, level and ownership; rollback when a rights row or the commit
 * fails; the placeholder handed out instead of stored passwords; the remembered login password in
 * the settings; and a scrambled stored password becoming a hash at login. Each test builds users
 * with MakeUser, acts on them, then reads tbl_user, tbl_userpermission and tbl_log directly.
 * UserState snapshots check that a refused change left every row and the log count unchanged.
 */
#include "test_users_env.h"

#include "mc/users/mc_usermanager.h"

#include <algorithm>
#include <cstring>

namespace {

// The upper 32 bits are stored as the group and the lower 32 as the device: kCamA appears as
// "201|3|7" in the rights rows.
constexpr unsigned long long kCamA = (3ull << 32) | 7u;
constexpr unsigned long long kCamB = (3ull << 32) | 8u;
// Both halves above 2^31: they travel through the table's signed 32-bit columns.
constexpr unsigned long long kCamHigh = (0xFFFFFFF0ull << 32) | 0x80000001u;

// Reduces a rights map to right → resource list and checks on the way that each key equals its
// entry's m_nRight, so two maps can be compared with one EXPECT_EQ.
std::map<int, std::list<unsigned long long>> RightsOf(const std::map<int, CUserPermissionParam>& rights)
{
    std::map<int, std::list<unsigned long long>> out;
    for (const auto& right : rights) {
        EXPECT_EQ(right.first, right.second.m_nRight);
        out[right.first] = right.second.m_oResourceList;
    }
    return out;
}

}  // namespace

TEST_F(UsersTest, AddModifyDeleteKeepUsersRightsAndOperationLog)
{
    ASSERT_NO_FATAL_FAILURE(RestartService());
    ASSERT_EQ(LoginAdmin(), 0);
    // Only log rows written after this point are compared at the end.
    const std::size_t before = LogRows().size();

    CUserBean user = MakeUser("alice", "pw-alice", 2, {{100, {}}, {201, {kCamA, kCamB}}});
    ASSERT_EQ(m_pService->UserAddElement(user), 0);
    const std::string id = std::to_string(user.m_nUserId);
    EXPECT_EQ(Text("SELECT fl_user_id FROM tbl_user WHERE fl_user_name='alice'"), id);
    // Right 100, which has no resources, is one row with -1 group and device; right 201 gets one
    // row per resource.
    EXPECT_EQ(RightRows(user.m_nUserId), (std::vector<std::string>{"100|-1|-1", "201|3|7", "201|3|8"}));
    const std::string stored = StoredPassword("alice");
    // The stored value is a hash that verifies against the plain password, not the scrambled text
    // the record carried.
    EXPECT_TRUE(CPasswordHash::Verify("pw-alice", stored)) << stored;

    std::map<int, CUserPermissionParam> rights;
    ASSERT_EQ(m_pService->UserGetPermission(user.m_nUserId, rights), 0);
    EXPECT_EQ(RightsOf(rights), (std::map<int, std::list<unsigned long long>>{{100, {}}, {201, {kCamA, kCamB}}}));
    CUserBean cached;
    ASSERT_EQ(m_pService->UserGetElement(user.m_nUserId, cached), 0);
    EXPECT_EQ(cached.m_strName, "alice");
    EXPECT_EQ(cached.m_nLevel, 2);
    EXPECT_EQ(RightsOf(cached.m_oPermissionMap), RightsOf(user.m_oPermissionMap));

    // Every field but the password changes; the rights are replaced as a whole.
    cached.m_strName = "alicia";
    cached.m_nLevel = 3;
    cached.m_oPermissionMap.clear();
    cached.m_oPermissionMap[102] = CUserPermissionParam(102);
    cached.m_oPermissionMap[102].m_oResourceList = {kCamHigh};
    // The new rights replace the old ones as a whole.
    ASSERT_EQ(m_pService->UserModifyElement(cached), 0);
    EXPECT_EQ(Text("SELECT fl_user_name || '|' || fl_user_level FROM tbl_user WHERE fl_user_id=" + id), "alicia|3");
    // Read as signed 32-bit values, 0xFFFFFFF0 is -16 and 0x80000001 is -2147483647, and reading
    // them back gives kCamHigh again.
    EXPECT_EQ(RightRows(user.m_nUserId), (std::vector<std::string>{"102|-16|-2147483647"}));
    // The stored hash is unchanged even though the record was sent back with whatever password
    // UserGetElement had put in it.
    EXPECT_EQ(StoredPassword("alicia"), stored);
    ASSERT_EQ(m_pService->UserGetPermission(user.m_nUserId, rights), 0);
    EXPECT_EQ(RightsOf(rights), (std::map<int, std::list<unsigned long long>>{{102, {kCamHigh}}}));

    ASSERT_EQ(m_pService->UserDelElement(user.m_nUserId), 0);
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbl_user WHERE fl_user_id=" + id), "0");
    EXPECT_TRUE(RightRows(user.m_nUserId).empty());  // the schema's trigger
    // Once deleted, the user can no longer be fetched: 8.
    EXPECT_EQ(m_pService->UserGetElement(user.m_nUserId, cached), 8);

    // One row per change: 9 for the add with the old name, 11 for the modify and 10 for the
    // delete, both under the new name. The last field holds the level as text.
    EXPECT_EQ(NewLogRows(before), (std::vector<LogRow>{{1, 4, "admin", 0, 9, "alice", "2"},
                                                       {1, 4, "admin", 0, 11, "alicia", "3"},
                                                       {1, 4, "admin", 0, 10, "alicia", "3"}}));
}

TEST_F(UsersTest, NamesCompareExactlyAndUnknownOrInvalidChangesWriteNothing)
{
    ASSERT_NO_FATAL_FAILURE(RestartService());
    ASSERT_EQ(LoginAdmin(), 0);
    CUserBean bob = MakeUser("bob", "pw", 2);
    ASSERT_EQ(m_pService->UserAddElement(bob), 0);
    std::string state = UserState();

    CUserBean again = MakeUser("bob", "other", 3);
    // The same name again is refused with 7.
    EXPECT_EQ(m_pService->UserAddElement(again), 7);
    CUserBean plainPassword = MakeUser("carl", "pw", 2);
    plainPassword.m_strPassword = "not scrambled";
    // A password that is not scrambled text, and the placeholder itself, are refused with 2 when
    // adding.
    EXPECT_EQ(m_pService->UserAddElement(plainPassword), 2);
    CUserBean placeholder = MakeUser("carl", "pw", 2);
    placeholder.m_strPassword = CUserManager::PASSWORD_PLACEHOLDER;
    EXPECT_EQ(m_pService->UserAddElement(placeholder), 2);
    EXPECT_EQ(UserState(), state);

    CUserBean upper = MakeUser("Bob", "pw", 2);
    // Names compare exactly: "Bob" differs from "bob" by case and is accepted.
    EXPECT_EQ(m_pService->UserAddElement(upper), 0);

    // Renaming onto another user's name is refused, keeping one's own name is not.
    CUserBean renamed;
    ASSERT_EQ(m_pService->UserGetElement(bob.m_nUserId, renamed), 0);
    renamed.m_strName = "Bob";
    // Renaming to another user's name is refused, but keeping one's own name with a new level is
    // not.
    EXPECT_EQ(m_pService->UserModifyElement(renamed), 7);
    renamed.m_strName = "bob";
    renamed.m_nLevel = 4;
    EXPECT_EQ(m_pService->UserModifyElement(renamed), 0);

    // A user no one has: 8, and no rights rows appear under its id.
    state = UserState();
    CUserBean ghost = MakeUser("ghost", "pw", 2, {{100, {}}});
    ghost.m_nUserId = 999;
    // Changing an unknown id answers 8, while deleting an unknown id or an empty list answers 0;
    // none of them writes anything.
    EXPECT_EQ(m_pService->UserModifyElement(ghost), 8);
    EXPECT_EQ(m_pService->UserDelElement(999), 0);
    std::list<int> none;
    EXPECT_EQ(m_pService->UserDelElements(none), 0);
    EXPECT_EQ(UserState(), state);

    // The id argument must be the record's own.
    CUserManager manager;
    // The id argument differs from the record's own id, so the change is refused with 2.
    EXPECT_EQ(manager.ModifyElement(bob.m_nUserId + 1, renamed), 2);
    EXPECT_EQ(UserState(), state);
}

TEST_F(UsersTest, AFailingRightsRowOrCommitRollsTheWholeChangeBack)
{
    ASSERT_NO_FATAL_FAILURE(RestartService());
    ASSERT_EQ(LoginAdmin(), 0);
    CUserBean kept = MakeUser("kept", "pw", 2, {{100, {kCamA}}});
    ASSERT_EQ(m_pService->UserAddElement(kept), 0);
    // The trigger aborts any insert of right 300 and lets every other right through.
    ASSERT_EQ(Exec("CREATE TRIGGER trg_test_fail BEFORE INSERT ON tbl_userpermission WHEN NEW.fl_permission_type=300 "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;"),
              0);
    const std::string state = UserState();

    // Right 300 is the last key of the map, after rights 100 and 200, so the failure comes late in
    // the change and everything before it must be undone.
    CUserBean added = MakeUser("added", "pw", 2, {{100, {}}, {200, {kCamA}}, {300, {}}});
    EXPECT_NE(m_pService->UserAddElement(added), 0);
    CUserBean modified;
    ASSERT_EQ(m_pService->UserGetElement(kept.m_nUserId, modified), 0);
    modified.m_nLevel = 3;
    modified.m_oPermissionMap[300] = CUserPermissionParam(300);
    // Adds right 300 together with a level change; both must be rolled back.
    EXPECT_NE(m_pService->UserModifyElement(modified), 0);

    EXPECT_EQ(UserState(), state);
    std::list<CUserBean> users;
    EXPECT_EQ(m_pService->UserQueryElement(users), 0);
    EXPECT_EQ(users.size(), 2u);
    // The level read back through the facade is still 2, so the failed modify left no changed copy
    // behind either.
    ASSERT_EQ(m_pService->UserGetElement(kept.m_nUserId, modified), 0);
    EXPECT_EQ(modified.m_nLevel, 2);

    // A commit that fails (a deferred constraint broken by the new row) is a failure too.
    for (const char* sql : {"PRAGMA foreign_keys=ON", "CREATE TABLE test_parent(id INTEGER PRIMARY KEY)",
                            "CREATE TABLE test_child(pid INTEGER REFERENCES test_parent(id) DEFERRABLE INITIALLY "
                            "DEFERRED)",
                            "CREATE TRIGGER trg_test_commit AFTER INSERT ON tbl_user BEGIN INSERT INTO test_child "
                            "VALUES(12345); END;"}) {
        ASSERT_EQ(Exec(sql), 0) << sql;
    }
    const std::string beforeCommit = UserState();
    CUserBean late = MakeUser("late", "pw", 2, {{100, {}}});
    // The failed commit is reported as 1001, and UserState shows that nothing stayed.
    EXPECT_EQ(m_pService->UserAddElement(late), 1001);
    EXPECT_EQ(UserState(), beforeCommit);
    // No user exists under the id the failed add left in the record.
    EXPECT_EQ(m_pService->UserGetElement(late.m_nUserId, modified), 8);
    EXPECT_EQ(m_pService->UserQueryElement(users), 0);
    EXPECT_EQ(users.size(), 2u);
}

namespace {

// DeleteWithSelf deletes the target and the caller in one call.
enum class Change { Add, ModifyLevel, SelfPassword, SelfLevel, SelfName, SelfRights, Delete, DeleteWithSelf };

// One row of the table below: who calls, what change, on whom, at which level, and the expected
// result.
struct RefusalCase {
    const char* caller;  // null: nobody logged in
    Change change;
    const char* target;
    int level;
    int expected;
};

// id, name, level, right 1000 or none.
struct SeedUser {
    int id;
    const char* name;
    int level;
    // A seed user with this flag also gets a right 1000 row with -1 group and device.
    bool manages;
};
// Ids start at 2 because each case keeps the user with id 1, which the admin cases log in as.
const SeedUser kSeed[] = {{2, "super2", 0, false}, {3, "admA", 1, true}, {4, "admB", 1, true},
                          {5, "admNo", 1, false},  {6, "opA", 2, true},  {7, "opB", 2, false}};

}  // namespace

TEST_F(UsersTest, ChangesAreRefusedByRightLevelAndOwnership)
{
    // In this table, adding succeeds only for a caller seeded with right 1000 whose new user's
    // level is numerically above the caller's own: opA at 2 adds 3, and admA at 1 adds 2. Changing
    // or deleting another user succeeds only when that user's level, and for a change the new
    // level, is above the caller's. One's own password may always be changed, while one's own
    // level, name or rights, deleting oneself, and any list that includes oneself are refused with
    // 2026.
    const RefusalCase cases[] = {
        {nullptr, Change::Add, nullptr, 2, 2026},
        {nullptr, Change::Delete, "opB", 0, 2026},
        {"opB", Change::Add, nullptr, 3, 2026},
        {"opB", Change::SelfPassword, nullptr, 0, 0},
        {"opB", Change::SelfLevel, nullptr, 3, 2026},
        {"opA", Change::Add, nullptr, 3, 0},
        {"opA", Change::Add, nullptr, 2, 2026},
        {"opA", Change::ModifyLevel, "opB", 3, 2026},
        {"opA", Change::Delete, "opB", 0, 2026},
        {"admNo", Change::Add, nullptr, 2, 2026},
        {"admNo", Change::ModifyLevel, "opB", 3, 2026},
        {"admNo", Change::Delete, "opB", 0, 2026},
        {"admA", Change::Add, nullptr, 2, 0},
        {"admA", Change::Add, nullptr, 1, 2026},
        {"admA", Change::ModifyLevel, "opB", 2, 0},
        {"admA", Change::ModifyLevel, "opB", 1, 2026},
        {"admA", Change::ModifyLevel, "admB", 2, 2026},
        {"admA", Change::SelfPassword, nullptr, 0, 0},
        {"admA", Change::SelfLevel, nullptr, 2, 2026},
        {"admA", Change::SelfName, nullptr, 0, 2026},
        {"admA", Change::SelfRights, nullptr, 0, 2026},
        {"admA", Change::Delete, "opB", 0, 0},
        {"admA", Change::Delete, "admB", 0, 2026},
        {"admA", Change::Delete, "admA", 0, 2026},
        {"admA", Change::DeleteWithSelf, "opB", 0, 2026},
        {"admA", Change::Delete, "admin", 0, 2026},
        {"admin", Change::Add, nullptr, 0, 2026},
        {"admin", Change::Add, nullptr, 1, 0},
        {"admin", Change::ModifyLevel, "admB", 2, 0},
        {"admin", Change::ModifyLevel, "super2", 1, 2026},
        {"admin", Change::SelfPassword, nullptr, 0, 0},
        {"admin", Change::SelfLevel, nullptr, 1, 2026},
        {"admin", Change::Delete, "admB", 0, 0},
        {"admin", Change::Delete, "super2", 0, 2026},
        {"admin", Change::Delete, "admin", 0, 2026},
        {"admin", Change::DeleteWithSelf, "admA", 0, 2026},
    };
    // Made once and written straight into every seeded row, so every seed user's password is "pw".
    static const std::string hash = CPasswordHash::Make("pw");

    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const RefusalCase& c = cases[n];
        SCOPED_TRACE(n);
        // Each case starts from the same six seed users, whatever the previous case changed.
        ASSERT_EQ(Exec("DELETE FROM tbl_user WHERE fl_user_id > 1"), 0);
        for (const SeedUser& seed : kSeed) {
            ASSERT_EQ(Exec("INSERT INTO tbl_user VALUES(" + std::to_string(seed.id) + ", '" + seed.name + "', '" +
                           hash + "', " + std::to_string(seed.level) + ")"),
                      0);
            if (seed.manages) {
                ASSERT_EQ(Exec("INSERT INTO tbl_userpermission VALUES(" + std::to_string(seed.id) + ", 1000, -1, -1)"),
                          0);
            }
        }
        CUserManager manager;
        std::map<std::string, CUserBean> byName;
        std::list<CUserBean> users;
        // The users are read back from the table, so byName holds the records as the manager sees
        // them, including their ids.
        manager.GetAllUsers(users);
        for (const CUserBean& user : users) {
            byName[user.m_strName] = user;
        }
        if (c.caller != nullptr) {
            // Makes that user the caller without a login; with no caller the session is cleared.
            CSession::SetCurrentUser(byName.at(c.caller));
        } else {
            CSession::ClearCurrentUser();
        }
        const std::string state = UserState();
        // What an allowed change may touch: the user rows, and the rights of its target only.
        const auto userRows = [] { return Rows("SELECT fl_user_name, fl_user_level FROM tbl_user ORDER BY 1", 2); };
        const int targetId = c.target != nullptr ? byName.at(c.target).m_nUserId : -1;
        // With no target the id is -1, which no user has, so all rights rows are compared.
        const auto otherRights = [targetId] {
            return Rows("SELECT * FROM tbl_userpermission WHERE fl_user_id<>" + std::to_string(targetId) +
                            " ORDER BY 1, 2, 3, 4",
                        4);
        };
        std::vector<std::string> expectedUsers = userRows();
        const std::vector<std::string> rightsBefore = otherRights();
        const std::size_t logBefore = LogRows().size();

        int result = -1;
        // A case with no caller uses an empty record; only self changes read it, and the table has
        // none of those without a caller.
        CUserBean self = c.caller != nullptr ? byName.at(c.caller) : CUserBean();
        switch (c.change) {
            case Change::Add: {
                CUserBean user = MakeUser("new", "pw", c.level);
                result = manager.AddElement(user);
                break;
            }
            case Change::ModifyLevel: {
                CUserBean user = byName.at(c.target);
                user.m_nLevel = c.level;
                result = manager.ModifyElement(user.m_nUserId, user);
                break;
            }
            case Change::SelfPassword:
                // Scrambled the way the user dialog hands a password over.
                self.m_strPassword = Scrambled("changed");
                result = manager.ModifyElement(self.m_nUserId, self);
                break;
            case Change::SelfLevel:
                self.m_nLevel = c.level;
                result = manager.ModifyElement(self.m_nUserId, self);
                break;
            case Change::SelfName:
                self.m_strName = "renamed";
                result = manager.ModifyElement(self.m_nUserId, self);
                break;
            case Change::SelfRights:
                self.m_oPermissionMap[100] = CUserPermissionParam(100);
                result = manager.ModifyElement(self.m_nUserId, self);
                break;
            case Change::Delete:
                result = manager.DelElement(byName.at(c.target).m_nUserId);
                break;
            case Change::DeleteWithSelf:
                result = manager.DelElements({byName.at(c.target).m_nUserId, self.m_nUserId});
                break;
        }
        EXPECT_EQ(result, c.expected);
        if (c.expected != 0) {
            // A refused change must leave every user row, every rights row and the log count as
            // they were.
            EXPECT_EQ(UserState(), state);
            continue;
        }
        // The target's row as userRows prints it, for example "opB|2".
        const std::string targetRow =
            c.target != nullptr ? std::string(c.target) + "|" + std::to_string(byName.at(c.target).m_nLevel) : "";
        const auto targetAt = std::find(expectedUsers.begin(), expectedUsers.end(), targetRow);
        switch (c.change) {
            case Change::Add:
                // Sorted again, since userRows comes back ordered.
                expectedUsers.push_back("new|" + std::to_string(c.level));
                std::sort(expectedUsers.begin(), expectedUsers.end());
                EXPECT_TRUE(CPasswordHash::Verify("pw", StoredPassword("new")));
                break;
            case Change::ModifyLevel:
                ASSERT_NE(targetAt, expectedUsers.end());
                *targetAt = std::string(c.target) + "|" + std::to_string(c.level);
                break;
            case Change::SelfPassword:
                EXPECT_TRUE(CPasswordHash::Verify("changed", StoredPassword(c.caller)));
                break;
            case Change::Delete:
                ASSERT_NE(targetAt, expectedUsers.end());
                expectedUsers.erase(targetAt);
                EXPECT_TRUE(RightRows(targetId).empty());
                break;
            // Only the changes listed above have an allowed case in the table; any other success
            // fails the test here.
            default:
                ADD_FAILURE() << "no allowed case of this change";
        }
        EXPECT_EQ(userRows(), expectedUsers);
        EXPECT_EQ(otherRights(), rightsBefore);
        // Each allowed change writes exactly one log row.
        EXPECT_EQ(LogRows().size(), logBefore + 1);
    }
}

TEST_F(UsersTest, ListedUsersCarryAPlaceholderThatKeepsTheStoredHash)
{
    ASSERT_NO_FATAL_FAILURE(RestartService());
    ASSERT_EQ(LoginAdmin(), 0);
    CUserBean carol = MakeUser("carol", "pw-carol", 2);
    ASSERT_EQ(m_pService->UserAddElement(carol), 0);
    const std::string stored = StoredPassword("carol");

    const std::string placeholder = CUserManager::PASSWORD_PLACEHOLDER;
    // An odd length of at most 31 characters that Decrypt refuses: the placeholder cannot be
    // mistaken for a scrambled password.
    EXPECT_EQ(placeholder.size() % 2, 1u);
    EXPECT_LE(placeholder.size(), 31u);
    std::string plain;
    EXPECT_NE(CCommonUtil::Decrypt(placeholder, plain), 0);
    std::list<CUserBean> users;
    ASSERT_EQ(m_pService->UserQueryElement(users), 0);
    // The admin and carol; each listed user carries the placeholder instead of stored data.
    ASSERT_EQ(users.size(), 2u);
    for (const CUserBean& user : users) {
        EXPECT_EQ(user.m_strPassword, placeholder) << user.m_strName;
    }

    CUserBean copy;
    ASSERT_EQ(m_pService->UserGetElement(carol.m_nUserId, copy), 0);
    EXPECT_EQ(copy.m_strPassword, placeholder);
    copy.m_nLevel = 3;
    // Sending the placeholder back with a level change keeps the stored hash, and the original
    // password still logs in.
    ASSERT_EQ(m_pService->UserModifyElement(copy), 0);
    EXPECT_EQ(StoredPassword("carol"), stored);
    EXPECT_EQ(m_pService->SessionLogin("carol", "pw-carol", 1), 0);
}

TEST_F(UsersTest, OwnPasswordChangeRewritesTheRememberedLoginOnlyWhenAllowed)
{
    ASSERT_NO_FATAL_FAILURE(RestartService());
    ASSERT_EQ(LoginAdmin(), 0);
    CUserBean dave = MakeUser("dave", "pw-dave", 2);
    ASSERT_EQ(m_pService->UserAddElement(dave), 0);
    const std::string earlier = Scrambled("earlier");

    const struct {
        int autoReg;
        int remember;
        bool self;
        bool placeholder;
        bool expectNew;    // the new scrambled text
        bool expectEmpty;  // else the earlier text stays
    } cases[] = {
        {1, 1, true, false, true, false}, {1, 0, true, false, false, true},   {0, 1, true, false, false, false},
        {1, 1, true, true, false, false}, {1, 1, false, false, false, false},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        SCOPED_TRACE(n);
        CSysConfig* config = CSysConfig::GetInstance();
        ASSERT_NE(config, nullptr);
        config->SetSysConfigItem("AutoReg", cases[n].autoReg);
        config->SetSysConfigItem("RememberPassword", cases[n].remember);
        // The earlier text is reset and saved for each case, so each case starts from the same
        // file.
        config->SetSysConfigItem("LoginPassword", earlier.c_str());
        ASSERT_EQ(config->SaveSysConfig(), 0);

        CUserBean user;
        // Id 1 is the logged-in admin, which is the self case.
        ASSERT_EQ(m_pService->UserGetElement(cases[n].self ? 1 : dave.m_nUserId, user), 0);
        const std::string fresh = Scrambled("fresh-" + std::to_string(n));
        if (!cases[n].placeholder) {
            user.m_strPassword = fresh;
        }
        ASSERT_EQ(m_pService->UserModifyElement(user), 0);

        // What the file holds, read back as the next start reads it.
        CSysConfig::ReleaseInstance();
        std::string remembered = "<unread>";
        CSysConfig::GetInstance()->GetSysConfigItem("LoginPassword", remembered);
        EXPECT_EQ(remembered, cases[n].expectNew ? fresh : cases[n].expectEmpty ? std::string() : earlier);
        // No hash text reaches the settings file.
        EXPECT_EQ(ReadFileBytes(AppPath("Config.xml")).contains("pbkdf2"), false);
    }
}

TEST_F(UsersTest, ALegacyScrambledRowLogsInAndIsStoredAsAHash)
{
    const struct {
        const char* name;
        const char* password;
    } cases[] = {{"legacy", "old-pw"}, {"empty", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string scrambled = Scrambled(c.password);
        // The scrambled text goes straight into the row, bypassing the hashing that UserAddElement
        // applies.
        ASSERT_EQ(Exec(std::string("INSERT INTO tbl_user(fl_user_name, fl_user_password, fl_user_level) VALUES('") +
                       c.name + "', '" + scrambled + "', 2)"),
                  0);
        // A wrong password is refused with 8 and leaves the scrambled text in place.
        EXPECT_EQ(m_pService->SessionLogin(c.name, "wrong", 0), 8);
        EXPECT_EQ(StoredPassword(c.name), scrambled);

        EXPECT_EQ(m_pService->SessionLogin(c.name, c.password, 0), 0);
        const std::string stored = StoredPassword(c.name);
        // After a successful login the stored value has become a hash of the password; this holds
        // for the empty password too.
        EXPECT_TRUE(CPasswordHash::Verify(c.password, stored)) << stored;
        EXPECT_EQ(m_pService->SessionLogout(), 0);
        EXPECT_EQ(m_pService->SessionLogin(c.name, c.password, 0), 0);
        // A second login leaves the hash as it is.
        EXPECT_EQ(StoredPassword(c.name), stored);
        EXPECT_EQ(m_pService->SessionLogout(), 0);
    }
}
