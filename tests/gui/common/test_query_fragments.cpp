// Query fragments of the alarm and log pages, alone and run by the service on real log rows; the
// rights helper.
#include "gui/common/txt_rc.h"

#include "api/api_service.h"
#include "mc/db/mc_dbmanager.h"
#include "records/api_data_tables.h"
#include "support/vym_gui_env.h"

#include <QDateTime>
#include <QPushButton>

#include <ctime>
#include <functional>
#include <list>

#include <gtest/gtest.h>

namespace {

using Builder = std::function<int(QString&)>;

// Each builder wraps one TxtRc call, taking a Latin-1 field name and a UTF-8 value, so that a test
// can list conditions to apply in order to one string.
Builder Int(const char* field, int value)
{
    return [=](QString& where) { return TxtRc::AddIntCondition(QString::fromLatin1(field), value, where); };
}

Builder IntCompare(bool equal, const char* field, int value)
{
    return [=](QString& where) { return TxtRc::AddIntCompare(equal, QString::fromLatin1(field), value, where); };
}

Builder Like(const char* field, const char* value)
{
    return [=](QString& where) {
        return TxtRc::AddLikeCondition(QString::fromLatin1(field), QString::fromUtf8(value), where);
    };
}

Builder Str(bool equal, const char* field, const char* value)
{
    return [=](QString& where) {
        return TxtRc::AddStringCompare(equal, QString::fromLatin1(field), QString::fromUtf8(value), where);
    };
}

// The condition the builders leave, in order, each expected to accept its input.
QString Build(std::initializer_list<Builder> builders)
{
    // Every builder appends to the same string. EXPECT rather than ASSERT lets the remaining
    // builders still run, and a failure prints the condition built so far.
    QString where;
    for (const Builder& add : builders) {
        EXPECT_EQ(add(where), TxtRc::kOk) << where.toStdString();
    }
    return where;
}

// Sets the process's time zone (a POSIX TZ rule) and puts the old one back.
class ScopedZone
{
public:
    // m_bHad tells an unset TZ from an empty one, which qgetenv alone cannot, since both give an
    // empty array. tzset makes the C library re-read TZ after each change.
    explicit ScopedZone(const char* rule) : m_bHad(qEnvironmentVariableIsSet("TZ")), m_oSaved(qgetenv("TZ"))
    {
        qputenv("TZ", rule);
        tzset();
    }
    // The destructor restores the old value, or removes TZ if there was none, so later tests keep
    // the zone they started with.
    ~ScopedZone()
    {
        if (m_bHad) {
            qputenv("TZ", m_oSaved);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

private:
    bool m_bHad;
    QByteArray m_oSaved;
};

}  // namespace

// Integer fragments read "field= value " with a trailing space, and a chained one is prefixed with
// "AND ". A LIKE fragment has no trailing space, which is why "'AND" runs together. Quotes are
// doubled. %, _ and backslash get a backslash, and an ESCAPE '\' clause is appended only when
// something was escaped. Trace: 50% → '%50\%%' ESCAPE '\'. In these C literals "\\" is one
// backslash.
TEST(TxtRcTest, FragmentsAsThePagesChainThem)
{
    const struct {
        QString where;
        const char* expected;
    } cases[] = {
        // Plain values: the fragments exactly, no escaping added.
        {Build({Int("fl_alarm_type", 3)}), "fl_alarm_type= 3 "},
        {Build({Int("fl_log_type", 1), IntCompare(false, "fl_log_result", 0)}),
         "fl_log_type= 1 AND fl_log_result!= 0 "},
        {Build({IntCompare(true, "fl_log_result", 0)}), "fl_log_result= 0 "},
        {Build({Int("fl_alarm_level", -1)}), "fl_alarm_level= -1 "},
        {Build({Like("fl_log_devname", "cam 1")}), "fl_log_devname LIKE '%cam 1%'"},
        {Build({Like("fl_log_devname", "")}), "fl_log_devname LIKE '%%'"},
        {Build({Str(true, "fl_alarm_checkuser", "admin")}), "fl_alarm_checkuser = 'admin' "},
        {Build({Str(false, "fl_log_user", "admin")}), "fl_log_user != 'admin' "},
        {Build({Like("fl_alarm_src", "door"), Int("fl_alarm_level", 2)}),
         "fl_alarm_src LIKE '%door%'AND fl_alarm_level= 2 "},
        // Operator text stays a literal.
        {Build({Str(true, "fl_log_user", "x' OR '1'='1")}), "fl_log_user = 'x'' OR ''1''=''1' "},
        {Build({Like("fl_log_user", "o'brien")}), "fl_log_user LIKE '%o''brien%'"},
        {Build({Like("fl_log_devname", "50%")}), "fl_log_devname LIKE '%50\\%%' ESCAPE '\\'"},
        {Build({Like("fl_log_devname", "a_b\\c")}), "fl_log_devname LIKE '%a\\_b\\\\c%' ESCAPE '\\'"},
        {Build({Like("fl_log_devname", "%1 %2")}), "fl_log_devname LIKE '%\\%1 \\%2%' ESCAPE '\\'"},
        {Build({Like("fl_log_devname", "_"), Int("fl_log_type", 0)}),
         "fl_log_devname LIKE '%\\_%' ESCAPE '\\'AND fl_log_type= 0 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.where, QString::fromUtf8(c.expected));
    }
}

// A bare column name is the only field accepted. An empty name, one with spaces, operators, "--",
// a leading digit or a table prefix is refused with kErrParam by all five builders, and the
// condition is left untouched.
TEST(TxtRcTest, OnlyColumnNamesAreTakenAsFields)
{
    const QDateTime now = QDateTime::currentDateTime();
    for (const char* field : {"", "fl_log_user = 'a' OR 1", "fl_log_user--", "1fl", "tbl_log.fl_log_user", "a b"}) {
        const QString name = QString::fromLatin1(field);
        QString where = QStringLiteral("fl_log_type= 1 ");
        EXPECT_EQ(TxtRc::AddIntCondition(name, 1, where), TxtRc::kErrParam) << field;
        EXPECT_EQ(TxtRc::AddIntCompare(false, name, 1, where), TxtRc::kErrParam) << field;
        EXPECT_EQ(TxtRc::AddLikeCondition(name, QStringLiteral("a"), where), TxtRc::kErrParam) << field;
        EXPECT_EQ(TxtRc::AddStringCompare(true, name, QStringLiteral("a"), where), TxtRc::kErrParam) << field;
        EXPECT_EQ(TxtRc::AddTimeRange(name, now, now, where), TxtRc::kErrParam) << field;
        EXPECT_EQ(where, QStringLiteral("fl_log_type= 1 ")) << field;
    }
}

// In a POSIX rule the sign is inverted, so "XXX-5" is UTC+5. Trace: 03:04:05 local on 2 January
// becomes 22:04:05 UTC on 1 January, and 23:59:59 becomes 18:59:59.
TEST(TxtRcTest, TimeRangeGivesTheStoredUtcTexts)
{
    // Five hours east of UTC, no daylight saving, so a conversion the wrong way round shows.
    const ScopedZone zone("XXX-5");
    const QDateTime start(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::LocalTime);
    const QDateTime end(QDate(2026, 7, 8), QTime(23, 59, 59), Qt::LocalTime);
    const QString expected = QStringLiteral("fl_log_time BETWEEN '2026-01-01 22:04:05' AND '2026-07-08 18:59:59' ");

    QString where = QStringLiteral("fl_log_type= 1 ");
    EXPECT_EQ(TxtRc::AddTimeRange(QStringLiteral("fl_log_time"), start, end, where), TxtRc::kOk);
    EXPECT_EQ(where, QStringLiteral("fl_log_type= 1 AND ") + expected);

    // The same moments given in UTC.
    QString sameMoments;
    // Times already in UTC give the same text, so the conversion goes by the moment and not by the
    // clock fields.
    EXPECT_EQ(TxtRc::AddTimeRange(QStringLiteral("fl_log_time"), start.toUTC(), end.toUTC(), sameMoments), TxtRc::kOk);
    EXPECT_EQ(sameMoments, expected);

    // An invalid time is refused: '' would stand below every stored time.
    for (const auto& range : {std::make_pair(QDateTime(), end), std::make_pair(start, QDateTime())}) {
        QString kept = QStringLiteral("fl_log_type= 1 ");
        EXPECT_EQ(TxtRc::AddTimeRange(QStringLiteral("fl_log_time"), range.first, range.second, kept),
                  TxtRc::kErrParam);
        EXPECT_EQ(kept, QStringLiteral("fl_log_type= 1 "));
    }
}

// Without the right the widget is disabled and its tooltip becomes "No Rights". Granting the right
// enables it and empties the tooltip rather than restoring "Delete". A null widget gives
// kErrParam.
TEST(TxtRcTest, WidgetRightEnablesOrExplains)
{
    QPushButton button;
    button.setToolTip(QStringLiteral("Delete"));
    const struct {
        bool right;
        bool enabled;
        const char* tip;
    } steps[] = {
        {false, false, "No Rights"}, {false, false, "No Rights"}, {true, true, ""}, {false, false, "No Rights"}};
    for (const auto& s : steps) {
        EXPECT_EQ(TxtRc::SetWidgetRight(&button, s.right), TxtRc::kOk);
        EXPECT_EQ(button.isEnabled(), s.enabled);
        EXPECT_EQ(button.toolTip(), QString::fromLatin1(s.tip));
    }
    EXPECT_EQ(TxtRc::SetWidgetRight(nullptr, true), TxtRc::kErrParam);
}

// The fragments run by the service's log query, as the log page runs them.
class TxtRcLogQueryTest : public GuiTest
{
protected:
    void SetUp() override
    {
        // Eight log rows are written through DbLog: users and device names with quotes, %, _, a
        // backslash and mixed case, so that literal matches can be told apart from wildcard ones.
        // Only "a_b" has a nonzero result, 5.
        GuiTest::SetUp();
        const struct {
            const char* user;
            const char* device;
            int result;
        } rows[] = {
            {"op1", "cam1", 0},    {"op1", "50%off", 0}, {"admin", "CAM2", 0}, {"admin", "50 off", 0},
            {"admin", "500ff", 0}, {"admin", "a_b", 5},  {"admin", "axb", 0},  {"o'brien", "c\\d", 0},
        };
        for (const auto& r : rows) {
            ASSERT_EQ(CDbManager::DbLog(DBLOG_TYPE_OPERATION, DBLOG_MODULE_VIDEO, r.user, r.result, LOGMSG_SNAPSHOT,
                                        r.device, std::string()),
                      0);
        }
    }

    // Rows the service counts for the condition; -1 when it refuses the condition.
    int Count(const QString& where)
    {
        // A nonzero return from LogQueryElement gives -1, so a refused condition cannot pass for
        // zero matching rows.
        unsigned count = 0;
        const int result = Service()->LogQueryElement(where.toUtf8().constData(), &count);
        return result == 0 ? static_cast<int>(count) : -1;
    }

    // Must equal the number of rows written in SetUp.
    static constexpr int kSeeded = 8;
};

TEST_F(TxtRcLogQueryTest, OperatorTextMatchesOnlyLiterally)
{
    // An empty condition counts all eight rows, so the log holds only the seeded ones.
    ASSERT_EQ(Count(QString()), kSeeded);
    // What unquoted text would have let through: every row, past the own-user limit.
    ASSERT_EQ(Count(QStringLiteral("fl_log_user LIKE '%x' OR 1 OR '%'AND fl_log_user = 'op1' ")), kSeeded);

    // The expected counts follow the seeded rows: "'" matches only o'brien; "0%", "%" only 50%off;
    // "a_b", "_" only a_b; "\" only c\d; "cam" both cam1 and CAM2; "op" with result 0 both op1
    // rows; "_" with a nonzero result only a_b (result 5).
    const struct {
        QString where;
        int rows;
    } cases[] = {
        {Build({Like("fl_log_user", "x' OR '1'='1"), Str(true, "fl_log_user", "op1")}), 0},
        {Build({Like("fl_log_user", "x' OR 1 OR '"), Str(true, "fl_log_user", "op1")}), 0},
        {Build({Like("fl_log_user", "x' OR '1'='1")}), 0},
        {Build({Str(true, "fl_log_user", "x' OR '1'='1")}), 0},
        {Build({Str(true, "fl_log_user", "o'brien")}), 1},
        {Build({Str(false, "fl_log_user", "o'brien")}), kSeeded - 1},
        {Build({Like("fl_log_user", "'")}), 1},
        {Build({Like("fl_log_devname", "0%")}), 1},  // not "50 off" or "500ff"
        {Build({Like("fl_log_devname", "%")}), 1},
        {Build({Like("fl_log_devname", "a_b")}), 1},  // not "axb"
        {Build({Like("fl_log_devname", "_")}), 1},
        {Build({Like("fl_log_devname", "\\")}), 1},
        {Build({Like("fl_log_devname", "cam")}), 2},  // plain values keep LIKE's own case rule
        {Build({Like("fl_log_devname", "")}), kSeeded},
        {Build({Like("fl_log_devname", "_"), IntCompare(false, "fl_log_result", 0)}), 1},
        {Build({Like("fl_log_user", "op"), IntCompare(true, "fl_log_result", 0)}), 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Count(c.where), c.rows) << c.where.toStdString();
    }

    // The backslash query is counted again just before LogGetElement(0, 1, …), and the fetched row
    // is that query's single row, read back with its quote and backslash intact.
    ASSERT_EQ(Count(Build({Like("fl_log_devname", "\\")})), 1);
    std::list<CLogBean> rows;
    ASSERT_EQ(Service()->LogGetElement(0, 1, rows), 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().m_strUser, "o'brien");
    EXPECT_EQ(rows.front().m_strDevName, "c\\d");
}

TEST_F(TxtRcLogQueryTest, TimeRangeTakesLocalTimes)
{
    // The rows were written moments ago, so a two-hour window around now holds all eight, and
    // windows wholly in the past or future hold none. The reversed window holds none too, because
    // BETWEEN with a low bound above the high one matches nothing.
    const QDateTime now = QDateTime::currentDateTime();
    const struct {
        QDateTime start;
        QDateTime end;
        int rows;
    } cases[] = {
        {now.addSecs(-3600), now.addSecs(3600), kSeeded},
        {now.addDays(-2), now.addDays(-1), 0},
        {now.addDays(1), now.addDays(2), 0},
        {now.addSecs(3600), now.addSecs(-3600), 0},
    };
    for (const auto& c : cases) {
        QString where;
        ASSERT_EQ(TxtRc::AddTimeRange(QStringLiteral("fl_log_time"), c.start, c.end, where), TxtRc::kOk);
        EXPECT_EQ(Count(where), c.rows) << where.toStdString();
    }
}
