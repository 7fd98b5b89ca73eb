// The user and log pages' value types without widgets: who sees whom, the levels offered, the editor's
// checks and the password sent, the permission rows and rights-map edits, the log condition, the
// paging counters and the texts of log rows.
#include "gui/common/csv_line.h"
#include "gui/users/log_paging.h"
#include "gui/users/log_query.h"
#include "gui/users/log_text.h"
#include "gui/users/privilege_rights.h"
#include "gui/users/user_rules.h"
#include "records/api_data_tables.h"
#include "records/api_data_user.h"
#include "util/api_util.h"

#include <QByteArray>
#include <QDateTime>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <list>
#include <string>

namespace {

// Builds a CUserBean with only the name and level set; every other field keeps its default, and
// these two are all that the rule checks below vary.
CUserBean User(const std::string& name, int level)
{
    CUserBean user;
    user.m_strName = name;
    user.m_nLevel = level;
    return user;
}

// Builds one log row with a fixed time and the user "admin" by default, which is why every
// expected table text below starts with "User admin" and every export starts with that time.
CLogBean Row(int type, int module, int result, int message, const std::string& device, const std::string& param,
             const std::string& user = "admin")
{
    CLogBean row;
    row.m_nLogType = type;
    row.m_nLogModule = module;
    row.m_nResult = result;
    row.m_nMsgCode = message;
    row.m_strDevName = device;
    row.m_strParam = param;
    row.m_strUser = user;
    row.m_strTime = "2026-03-01 08:00:00";
    return row;
}

// Sets TZ for the test's life and puts the old value back.
class ZoneGuard
{
public:
    // Saves whether TZ was set and its old bytes before overwriting it. tzset makes the C library
    // read TZ again, so local-time conversions in the code under test follow the new zone at once.
    explicit ZoneGuard(const char* zone) : m_bHad(qEnvironmentVariableIsSet("TZ")), m_oOld(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    // Puts back the exact earlier state: when TZ was absent it is removed, not set to the saved
    // empty bytes, so later tests see the same zone as before.
    ~ZoneGuard()
    {
        if (m_bHad) {
            qputenv("TZ", m_oOld);
        } else {
            qunsetenv("TZ");
        }
        // Without this second tzset the C library would keep using the test's zone after TZ is
        // restored.
        tzset();
    }

private:
    // Whether TZ existed when the guard was made; this chooses between restoring the value and
    // removing the variable.
    bool m_bHad;
    // The earlier TZ bytes, empty when TZ was absent.
    QByteArray m_oOld;
};

}  // namespace

// Lower level numbers rank higher. A session sees users with a larger level number, and itself
// only by exact, case-sensitive name: "Op" does not see "op". A level-0 session does not see
// another level-0 user. Level -1 sees every user, level 0 included, and a level-1 session sees an
// out-of-range level 7.
TEST(UserRulesTest, ASessionSeesTheUsersBelowItsLevelAndItselfByName)
{
    const struct {
        int sessionLevel;
        const char* sessionName;
        int userLevel;
        const char* userName;
        bool visible;
    } cases[] = {
        {0, "admin", 0, "admin", true}, {0, "admin", 0, "root2", false}, {0, "admin", 1, "adm", true},
        {0, "admin", 2, "op", true},    {1, "adm", 0, "admin", false},   {1, "adm", 1, "adm2", false},
        {1, "adm", 1, "adm", true},     {1, "adm", 2, "op", true},       {2, "op", 2, "op2", false},
        {2, "op", 2, "op", true},       {2, "op", 1, "adm", false},      {2, "Op", 2, "op", false},
        {-1, "", 0, "admin", true},     {-1, "", 2, "op", true},         {1, "adm", 7, "odd", true},
    };
    // The streamed values name the failing row, because the table has no case names.
    for (const auto& c : cases) {
        EXPECT_EQ(UserRules::Visible(c.sessionLevel, c.sessionName, User(c.userName, c.userLevel)), c.visible)
            << c.sessionLevel << " " << c.sessionName << " " << c.userLevel << " " << c.userName;
    }
    const std::list<CUserBean> all{User("admin", 0), User("op1", 2), User("adm", 1), User("op2", 2)};
    // From admin(0), op1(2), adm(1), op2(2), the "adm" session at level 1 drops only admin. The
    // rest keep their input order, so "adm" sits between the two operators.
    const QList<CUserBean> shown = UserRules::VisibleUsers(all, 1, "adm");
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.at(0).m_strName, "op1");
    EXPECT_EQ(shown.at(1).m_strName, "adm");
    EXPECT_EQ(shown.at(2).m_strName, "op2");
}

// A level is offered when its number is larger than the editor's own, and the own level only when
// editing oneself. Own 2 for someone else gives nothing; own -1 gives all of 0 to 2.
TEST(UserRulesTest, TheEditorOffersTheLevelsBelowItsOwnAndItsOwnOnlyForOneself)
{
    const struct {
        int own;
        bool self;
        QList<int> levels;
    } cases[] = {
        {0, false, {1, 2}}, {0, true, {0, 1, 2}}, {1, false, {2}},        {1, true, {1, 2}},
        {2, false, {}},     {2, true, {2}},       {-1, false, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserRules::OfferedLevels(c.own, c.self), c.levels) << c.own << " " << c.self;
    }
    // Only levels 0 to 2 have names; 3 and -1 map to the empty string.
    EXPECT_EQ(UserRules::LevelText(0), QStringLiteral("Super Administrator"));
    EXPECT_EQ(UserRules::LevelText(1), QStringLiteral("Administrator"));
    EXPECT_EQ(UserRules::LevelText(2), QStringLiteral("Operator"));
    EXPECT_TRUE(UserRules::LevelText(3).isEmpty());
    EXPECT_TRUE(UserRules::LevelText(-1).isEmpty());
}

// The checks run in a fixed order: the first row has no name and also differing passwords but
// reports kNoName. Empty passwords fail only for a privileged level. The stored placeholder is
// accepted unless the user was raised, since a raised Operator's stored password may be empty.
TEST(UserRulesTest, TheEditorChecksNameThenEqualPasswordsThenAnAdminPassword)
{
    // Taken from UserRules so the cases use the same text the editor puts in the fields when it
    // opens.
    const QString stored = UserRules::StoredPasswordPlaceholder();
    const struct {
        const char* name;
        QString password;
        QString confirm;
        bool privileged;
        bool raised;
        int check;
    } cases[] = {
        {"", "a", "b", true, false, UserRules::kNoName},
        {"u", "a", "b", true, false, UserRules::kPasswordsDiffer},
        {"u", "", "", true, false, UserRules::kNoAdminPassword},
        {"u", "", "", false, false, UserRules::kInputOk},
        {"u", "x", "x", true, false, UserRules::kInputOk},
        // An Operator raised with the fields as opened: the stored password may be empty.
        {"u", stored, stored, true, true, UserRules::kNoAdminPassword},
        {"u", stored, stored, true, false, UserRules::kInputOk},
        {"u", "new", "new", true, true, UserRules::kInputOk},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            UserRules::CheckInput(QString::fromUtf8(c.name), c.password, c.confirm, c.privileged, c.raised, stored),
            c.check)
            << c.name << " " << c.password.toStdString();
    }
    // Each check code has its own message; kInputOk is the only code not checked here.
    EXPECT_EQ(UserRules::CheckText(UserRules::kNoName), QStringLiteral("Please enter a username."));
    EXPECT_EQ(UserRules::CheckText(UserRules::kPasswordsDiffer),
              QStringLiteral("The passwords entered are not the same. Please try again."));
    EXPECT_EQ(UserRules::CheckText(UserRules::kNoAdminPassword), QStringLiteral("The admin password must be set."));
}

// PasswordForSave returns 0 when it writes the output and 2 when the typed text cannot be stored.
// On 2 the output string is left as it was.
TEST(UserRulesTest, OnlyATypedPasswordIsScrambledAndOneThatCannotBeStoredChangesNothing)
{
    const QString stored = UserRules::StoredPasswordPlaceholder();
    std::string password = stored.toStdString();
    // Edit mode, fields as opened: the placeholder goes back and the service keeps the password.
    EXPECT_EQ(UserRules::PasswordForSave(false, stored, stored, password), 0);
    // Edit mode with the fields as opened passes the placeholder through unscrambled, so the
    // service keeps the stored password.
    EXPECT_EQ(password, stored.toStdString());

    // A newly typed password in edit mode is stored scrambled; decrypting it gives "n3w" back.
    EXPECT_EQ(UserRules::PasswordForSave(false, QStringLiteral("n3w"), stored, password), 0);
    std::string plain;
    ASSERT_EQ(CCommonUtil::Decrypt(password, plain), 0);
    EXPECT_EQ(plain, "n3w");

    // Add mode scrambles whatever is typed, the empty text too.
    password.clear();
    // Add mode has no placeholder to keep, so even the empty text is scrambled, and it decrypts to
    // "".
    EXPECT_EQ(UserRules::PasswordForSave(true, QString(), QString(), password), 0);
    ASSERT_EQ(CCommonUtil::Decrypt(password, plain), 0);
    EXPECT_EQ(plain, "");

    // 32 copies of a four-byte UTF-8 character, 128 bytes in all.
    const QString fourByte = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(32);
    // The literal is split after "\x01" because a hex escape would also take the hex digits "cd"
    // that follow it.
    const QString control = QStringLiteral(
        "ab\x01"
        "cd");
    // Both texts are refused in edit mode and in add mode alike.
    for (const QString& bad : {fourByte, control}) {
        // Reset before each call, so any write to the output would show.
        password = "kept";
        EXPECT_EQ(UserRules::PasswordForSave(false, bad, stored, password), 2) << bad.toStdString();
        EXPECT_EQ(password, "kept");
        EXPECT_EQ(UserRules::PasswordForSave(true, bad, QString(), password), 2);
        EXPECT_EQ(password, "kept");
    }
}

TEST(PrivilegeRightsTest, AnOperatorGetsThirteenRowsAndAPrivilegedLevelAllEighteenInTableOrder)
{
    // The 13 codes an operator's table shows, in the table's order.
    const QList<int> operatorRows{100, 101, 102, 103, 200, 201, 202, 500, 700, 701, 800, 801, 1101};
    EXPECT_EQ(PrivilegeRights::RowCodes(false), operatorRows);
    QList<int> all;
    // The expected list is built from the capability table itself, so the privileged rows must
    // follow that table's order.
    for (int i = 0; i < MURV_PERMISSION_CAPABILITY_COUNT; ++i) {
        all.append(MURV_PERMISSION_CAPABILITY_SET[i]);
    }
    // Pins the table at 18 codes, the size the privileged rows and ResetRights depend on.
    EXPECT_EQ(all.size(), 18);
    EXPECT_EQ(PrivilegeRights::RowCodes(true), all);

    // Codes of one hundred do not share a scope: 800 is per camera but 801 is global, and 700 and
    // 701 are per device.
    const struct {
        int code;
        PrivilegeRights::Scope scope;
    } scopes[] = {{100, PrivilegeRights::kPerCamera}, {800, PrivilegeRights::kPerCamera},
                  {501, PrivilegeRights::kPerCamera}, {900, PrivilegeRights::kPerCamera},
                  {700, PrivilegeRights::kPerDevice}, {701, PrivilegeRights::kPerDevice},
                  {1000, PrivilegeRights::kGlobal},   {801, PrivilegeRights::kGlobal},
                  {1101, PrivilegeRights::kGlobal},   {400, PrivilegeRights::kGlobal}};
    for (const auto& s : scopes) {
        EXPECT_EQ(PrivilegeRights::ScopeOf(s.code), s.scope) << s.code;
    }
    // The name follows "Exit " as given. An empty name leaves the trailing space, and a "%2"
    // inside the name stays literal. Code 100 ignores the name, and an unknown code such as 42
    // gives empty text.
    EXPECT_EQ(PrivilegeRights::PermissionText(1101, QStringLiteral("VyManager")), QStringLiteral("Exit VyManager"));
    EXPECT_EQ(PrivilegeRights::PermissionText(1101, QString()), QStringLiteral("Exit "));
    EXPECT_EQ(PrivilegeRights::PermissionText(1101, QStringLiteral("%2 Pro")), QStringLiteral("Exit %2 Pro"));
    EXPECT_EQ(PrivilegeRights::PermissionText(100, QString()), QStringLiteral("Live View"));
    EXPECT_TRUE(PrivilegeRights::PermissionText(42, QString()).isEmpty());
}

// At a privileged level a held right's resource list holds the cameras excluded; at level 2 it
// holds the cameras granted. The tree checks are translated both ways between these lists.
TEST(PrivilegeRightsTest, TheTableEditsKeepExclusionsAtAPrivilegedLevelAndGrantsAtLevelTwo)
{
    PrivilegeRights::Rights rights;
    // A privileged reset holds all 18 rights, each with an empty list and m_nRight equal to its
    // key.
    PrivilegeRights::ResetRights(true, rights);
    EXPECT_EQ(rights.size(), 18U);
    for (const auto& right : rights) {
        EXPECT_TRUE(right.second.m_oResourceList.empty()) << right.first;
        EXPECT_EQ(right.second.m_nRight, right.first);
    }
    // The four cameras the tree shows; the checked and excluded lists below are subsets of them.
    const std::list<unsigned long long> cameras{11, 12, 13, 14};
    // Held with no exclusion: every camera checked.
    EXPECT_EQ(PrivilegeRights::IdsToCheck(100, rights, true, cameras), (QList<unsigned long long>{11, 12, 13, 14}));
    // Two unchecked become the exclusions.
    EXPECT_FALSE(PrivilegeRights::ApplyTreeChecks(100, rights, true, {11, 14}, cameras));
    // With 11 and 14 checked out of 11 to 14, the unchecked 12 and 13 become the exclusions. The
    // call returned false here, where the right was already held; in the later calls that make a
    // right held it returns true.
    EXPECT_EQ(rights[100].m_oResourceList, (std::list<unsigned long long>{12, 13}));
    // IdsToCheck turns the exclusions back into the checked set.
    EXPECT_EQ(PrivilegeRights::IdsToCheck(100, rights, true, cameras), (QList<unsigned long long>{11, 14}));

    // The box of a held right drops it with its list; checked again it comes back with an empty one.
    EXPECT_FALSE(PrivilegeRights::ToggleRight(100, rights));
    // Unchecking a held right erases its key, not only the list.
    EXPECT_EQ(rights.count(100), 0U);
    EXPECT_TRUE(PrivilegeRights::IdsToCheck(100, rights, true, cameras).isEmpty());
    // Checking the box again returns true and brings the right back with an empty list, so the
    // earlier exclusions are gone.
    EXPECT_TRUE(PrivilegeRights::ToggleRight(100, rights));
    EXPECT_TRUE(rights[100].m_oResourceList.empty());

    // Level 2: nothing held; checking one camera grants that camera alone.
    PrivilegeRights::ResetRights(false, rights);
    // A level-2 reset holds nothing.
    EXPECT_TRUE(rights.empty());
    // At level 2 one checked camera grants that camera alone, and the right becomes held.
    EXPECT_TRUE(PrivilegeRights::ApplyTreeChecks(101, rights, false, {13}, cameras));
    EXPECT_EQ(rights[101].m_oResourceList, (std::list<unsigned long long>{13}));
    EXPECT_EQ(PrivilegeRights::IdsToCheck(101, rights, false, cameras), (QList<unsigned long long>{13}));
    // A privileged level: unchecking cameras of a right not held holds it with those excluded.
    rights.clear();
    // Right 700 is not held; checking 11, 12 and 13 holds it and stores the one unchecked camera,
    // 14, as an exclusion.
    EXPECT_TRUE(PrivilegeRights::ApplyTreeChecks(700, rights, true, {11, 12, 13}, cameras));
    EXPECT_EQ(rights[700].m_oResourceList, (std::list<unsigned long long>{14}));

    // The header: all rows held, lists of held rights kept; then none.
    const QList<int> rows = PrivilegeRights::RowCodes(false);
    // Checking the header adds each missing row with an empty list, but keeps the lists of rows
    // already held, such as 700's {14}.
    PrivilegeRights::ApplyCheckAll(true, rows, rights);
    // HeldCodes reports the rows in table order.
    EXPECT_EQ(PrivilegeRights::HeldCodes(rows, rights), rows);
    EXPECT_EQ(rights[700].m_oResourceList, (std::list<unsigned long long>{14}));
    EXPECT_TRUE(rights[100].m_oResourceList.empty());
    // All rights held here are operator rows, so unchecking the header leaves the map empty.
    PrivilegeRights::ApplyCheckAll(false, rows, rights);
    EXPECT_TRUE(rights.empty());
}

// Fragments are joined with " AND " in a fixed order; the order among type, user and result is
// pinned first. The result field picks a row kind: result 0 builds "fl_log_result!= 0" and result
// 1 builds "= 0".
TEST(LogQueryTest, TheFiltersBuildTheirFragmentsInTheirFixedOrder)
{
    LogQuery query;
    query.byType = true;
    query.type = 2;
    query.byResult = true;
    query.result = 0;
    query.byUser = true;
    query.user = QStringLiteral("bob");
    QString where;
    ASSERT_EQ(query.BuildCondition(where), LogQuery::kOk);
    EXPECT_EQ(where, QStringLiteral("fl_log_type= 2 AND fl_log_user LIKE '%bob%'AND fl_log_result!= 0 "));

    // Every filter except the user filter is set here, which also pins module before result and
    // result before device.
    LogQuery all;
    all.byType = true;
    all.type = 0;
    all.byModule = true;
    all.module = 4;
    all.byResult = true;
    all.result = 1;
    all.byDevice = true;
    all.device = QStringLiteral("Gate");
    // A checked name filter that is empty adds nothing.
    all.byUser = true;
    ASSERT_EQ(all.BuildCondition(where), LogQuery::kOk);
    EXPECT_EQ(where, QStringLiteral("fl_log_type= 0 AND fl_log_module= 4 AND fl_log_result= 0 AND "
                                    "fl_log_devname LIKE '%Gate%'"));

    // With no filter checked the condition stays empty.
    LogQuery none;
    ASSERT_EQ(none.BuildCondition(where), LogQuery::kOk);
    EXPECT_TRUE(where.isEmpty());
}

// A typed quote is doubled, and "%" and "_" get a backslash with an ESCAPE clause that is added
// only when one was escaped. The injection-shaped text stays inside a single literal.
TEST(LogQueryTest, TypedTextsStayLiteralsAndTheTimeRangeIsUtc)
{
    const struct {
        const char* typed;
        const char* fragment;
    } cases[] = {
        {"O'Brien", "fl_log_user LIKE '%O''Brien%'"},
        {"50%", "fl_log_user LIKE '%50\\%%' ESCAPE '\\'"},
        {"a_b", "fl_log_user LIKE '%a\\_b%' ESCAPE '\\'"},
        {"' OR 1=1 --", "fl_log_user LIKE '%'' OR 1=1 --%'"},
    };
    for (const auto& c : cases) {
        LogQuery query;
        query.byUser = true;
        query.user = QString::fromUtf8(c.typed);
        QString where;
        ASSERT_EQ(query.BuildCondition(where), LogQuery::kOk);
        EXPECT_EQ(where, QString::fromUtf8(c.fragment)) << c.typed;
    }

    // Berlin is UTC+1 in January and UTC+2 in July, so noon local time becomes 11:00 and 10:00
    // UTC.
    const ZoneGuard zone("Europe/Berlin");
    LogQuery query;
    query.byTime = true;
    query.start = QDateTime(QDate(2026, 1, 10), QTime(12, 0));
    query.end = QDateTime(QDate(2026, 7, 1), QTime(12, 0));
    QString where;
    ASSERT_EQ(query.BuildCondition(where), LogQuery::kOk);
    EXPECT_EQ(where, QStringLiteral("fl_log_time BETWEEN '2026-01-10 11:00:00' AND '2026-07-01 10:00:00' "));

    // Equal or reversed times are refused, and nothing is built.
    for (const QDateTime& end : {query.start, query.start.addSecs(-60)}) {
        // The end is set equal to the start, then one minute before it; both orders are refused.
        query.end = end;
        where = QStringLiteral("stale");
        // The error also clears the old text ("stale"), so a failed build never leaves an earlier
        // condition behind.
        EXPECT_EQ(query.BuildCondition(where), LogQuery::kErrTimeOrder);
        EXPECT_TRUE(where.isEmpty());
    }
}

// Level 0 adds nothing. Level 2 limits rows to its own name. Level 1 lists itself and users with a
// larger level number, in list order, leaving out admin and the other level-1 user adm2. Level -1
// lists only the level-2 users. Each name is quoted with doubled quotes, and an existing condition
// is joined with "AND".
TEST(LogQueryTest, VisibilityQuotesEveryNameAndFollowsTheSessionLevel)
{
    const std::list<CUserBean> users{User("admin", 0), User("adm", 1), User("O'Brien", 2), User("adm2", 1),
                                     User("op", 2)};
    const struct {
        int level;
        const char* name;
        const char* before;
        const char* after;
    } cases[] = {
        {0, "admin", "", ""},
        {0, "admin", "fl_log_type= 1 ", "fl_log_type= 1 "},
        {2, "op", "", "fl_log_user = 'op' "},
        {2, "O'Brien", "fl_log_type= 1 ", "fl_log_type= 1 AND fl_log_user = 'O''Brien' "},
        {1, "adm", "", "fl_log_user IN ('adm','O''Brien','op')"},
        {1, "adm", "fl_log_type= 1 ", "fl_log_type= 1 AND fl_log_user IN ('adm','O''Brien','op')"},
        {-1, "", "", "fl_log_user IN ('O''Brien','op')"},
    };
    for (const auto& c : cases) {
        QString where = QString::fromUtf8(c.before);
        LogQuery::AddVisibility(c.level, c.name, users, where);
        EXPECT_EQ(where, QString::fromUtf8(c.after)) << c.level << " " << c.name;
    }
}

// 45 rows at 20 a page make 3 pages, the last holding 5. Previous from page 0 and Next from the
// last page fail. Offset is the page index times the page size: 40, then 20. Changing the page
// size recounts the pages (45 at 10 is 5, at 30 is 2) and goes back to page 0.
TEST(LogPagingTest, CountsPagesMovesWithinThemAndNeverWraps)
{
    LogPaging paging;
    paging.SetPageSize(20);
    paging.SetTotal(45);
    EXPECT_EQ(paging.PageCount(), 3U);
    EXPECT_EQ(paging.CurrentPage(), 0U);
    EXPECT_FALSE(paging.Previous());
    EXPECT_TRUE(paging.Last());
    EXPECT_EQ(paging.Offset(), 40U);
    EXPECT_FALSE(paging.Next());
    EXPECT_TRUE(paging.Previous());
    EXPECT_EQ(paging.Offset(), 20U);
    paging.SetPageSize(10);
    EXPECT_EQ(paging.PageCount(), 5U);
    EXPECT_EQ(paging.CurrentPage(), 0U);
    paging.SetPageSize(30);
    EXPECT_EQ(paging.PageCount(), 2U);

    // FromField reads a 1-based page number and clamps it. Empty and non-positive input give "1",
    // and 99 gives the last page, "3". The current page is the 0-based index. With no rows, "99"
    // shows "0" and the other inputs show "1", while the current page stays 0.
    const struct {
        unsigned total;
        const char* typed;
        const char* shown;
        unsigned current;
    } fields[] = {
        {45, "0", "1", 0}, {45, "-3", "1", 0}, {45, "99", "3", 2}, {45, "2", "2", 1}, {45, "", "1", 0},
        {40, "2", "2", 1}, {0, "0", "1", 0},   {0, "99", "0", 0},  {0, "-3", "1", 0},
    };
    for (const auto& f : fields) {
        // Set again on each row, which also puts the current page back to 0 before the typed value
        // is applied.
        paging.SetPageSize(20);
        paging.SetTotal(f.total);
        EXPECT_EQ(paging.FromField(QString::fromLatin1(f.typed)), QString::fromLatin1(f.shown)) << f.typed;
        EXPECT_EQ(paging.CurrentPage(), f.current) << f.total << " " << f.typed;
    }

    // No rows: no page, and no move leaves page 0.
    paging.SetTotal(0);
    // No rows make no page. Next, Previous and Last report no move, and First still returns true
    // on page 0.
    EXPECT_EQ(paging.PageCount(), 0U);
    EXPECT_FALSE(paging.Next());
    EXPECT_FALSE(paging.Previous());
    EXPECT_FALSE(paging.Last());
    EXPECT_EQ(paging.CurrentPage(), 0U);
    EXPECT_TRUE(paging.First());
    EXPECT_EQ(paging.CurrentPage(), 0U);
    // No page size: no pages rather than a division by zero.
    paging.SetTotal(5);
    // A zero page size gives zero pages instead of dividing by zero.
    paging.SetPageSize(0);
    EXPECT_EQ(paging.PageCount(), 0U);
}

// A "%1" or "%2" in the name or the parameter is placed as typed and never replaced a second time.
// In the users module the description shows parameter "2" as "Operator", but the export keeps the
// raw "2".
TEST(LogTextTest, NamesHoldingPlaceholdersAreShownAsTyped)
{
    const struct {
        CLogBean row;
        const char* description;  // in the table and the details
        const char* exported;     // the export has no module rule
    } cases[] = {
        {Row(1, 4, 0, 9, "a%1b", "2"), "add user(a%1b)(Operator)", "add user(a%1b)(2)"},
        {Row(1, 1, 0, 3, "Cam %2 door", "7"), "add device(Cam %2 door)(7)", "add device(Cam %2 door)(7)"},
        {Row(1, 1, 0, 3, "Cam", "x%1y"), "add device(Cam)(x%1y)", "add device(Cam)(x%1y)"},
        {Row(1, 2, 0, 6, "Hall %1", "5"), "add group(Hall %1)", "add group(Hall %1)"},
        {Row(1, 2, 0, 6, "Hall %2", ""), "add group(Hall %2)", "add group(Hall %2)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LogText::Description(c.row).toStdString(), c.description);
        EXPECT_EQ(LogText::TableText(c.row).toStdString(),
                  "User admin " + std::string(c.description) + ", operation result: succeeded");
        // The description is the third export field, after the time and the user.
        EXPECT_EQ(LogText::ExportFields(c.row).value(2).toStdString(), c.exported);
    }
}

// In the users module the parameter is turned into a level name: the non-numeric "x" gives the
// level-0 name. Module 1 keeps its parameter as is. A failed row names the reason and ends with
// the result code in brackets. Login rows, type 0, come back as the bare message text with "%1"
// and "%2" unfilled.
TEST(LogTextTest, DescriptionsFollowTheModuleAndTheWrapTheResult)
{
    const struct {
        CLogBean row;
        const char* description;
        const char* table;
    } cases[] = {
        // Users: name, then the level's name from the parameter.
        {Row(1, 4, 0, 9, "bob", "2"), "add user(bob)(Operator)",
         "User admin add user(bob)(Operator), operation result: succeeded"},
        {Row(1, 4, 0, 10, "bob", "x"), "delete user(bob)(Super Administrator)",
         "User admin delete user(bob)(Super Administrator), operation result: succeeded"},
        // Settings with a parameter: the text alone.
        {Row(1, 5, 0, 102, "", "1"), "modify the system configuration (Video)",
         "User admin modify the system configuration (Video), operation result: succeeded"},
        // A failure carries the reason.
        {Row(2, 1, 2026, 9, "cam", "1"), "add user(cam)(1)",
         "User admin add user(cam)(1), operation result: failed, reason:no permission(2026)"},
        // Login rows are not wrapped.
        {Row(0, 7, 0, 1, "", ""), "User %1 login, result: failed, cause: incorrect password (%2)", ""},
    };
    // Login rows are checked to be unwrapped. For the failure only the start and the code suffix
    // are pinned, not the reason text between them.
    for (const auto& c : cases) {
        EXPECT_EQ(LogText::Description(c.row).toStdString(), c.description);
        if (c.row.m_nLogType == 0) {
            EXPECT_EQ(LogText::TableText(c.row), LogText::Description(c.row));
        } else if (c.row.m_nResult == 0) {
            EXPECT_EQ(LogText::TableText(c.row).toStdString(), c.table);
        } else {
            EXPECT_TRUE(LogText::TableText(c.row).startsWith(
                QStringLiteral("User admin add user(cam)(1), operation result: failed, reason:")));
            EXPECT_TRUE(LogText::TableText(c.row).endsWith(QStringLiteral("(2026)")));
        }
    }
    // Only known type and module numbers have names: type 3 and module 11 give empty text.
    EXPECT_EQ(LogText::TypeText(2), QStringLiteral("Operation"));
    EXPECT_EQ(LogText::ModuleText(10), QStringLiteral("E-map"));
    EXPECT_TRUE(LogText::ModuleText(11).isEmpty());
    EXPECT_TRUE(LogText::TypeText(3).isEmpty());

    // The export: no module rule, no wrap.
    EXPECT_EQ(LogText::ExportFields(Row(1, 4, 0, 9, "bob", "2")),
              (QStringList{QStringLiteral("2026-03-01 08:00:00"), QStringLiteral("admin"),
                           QStringLiteral("add user(bob)(2)")}));
    // CsvLine::Join ends the header line with a newline.
    EXPECT_EQ(CsvLine::Join(LogText::ExportHeader()), QStringLiteral("Log Time,Username,Log Description\n"));
}
