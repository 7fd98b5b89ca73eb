// The operation log page and its details dialog on the real service: typed texts matching literally,
// what each level sees, a time range in a zone with summer time, paging and its edges, descriptions
// of real rows, the CSV export read back by Python's csv module, and the details.
#include "api/api_service.h"
#include "gui/common/dialog_title.h"
#include "gui/common/table_view_ex.h"
#include "gui/users/log_detail_info_dlg.h"
#include "gui/users/log_form.h"
#include "gui/users/log_model.h"
#include "gui/users/users_test_env.h"
#include "records/api_data_config.h"
#include "records/api_data_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>

#include <ctime>
#include <memory>
#include <string>

namespace {

// The type codes passed as WriteLog's first argument; the module codes below go in its second
// argument.
constexpr int kTypeConfig = 1;
constexpr int kTypeOperation = 2;
constexpr int kModuleDevice = 1;
constexpr int kModuleUsers = 4;

// Fixture for the log page on top of UsersTest. TearDown clears the file chooser because the
// export test installs one that captures a local path by reference, and that path would otherwise
// dangle after the test returns.
class LogFormTest : public UsersTest
{
protected:
    void TearDown() override
    {
        LogForm::SetFileChooser(nullptr);
        UsersTest::TearDown();
    }

    // Builds the page at a fixed size and resets it for the logged-in user before showing it.
    // Every test logs in first, so the rows the page reads belong to that user.
    std::unique_ptr<LogForm> MakePage()
    {
        auto page = std::make_unique<LogForm>();
        page->resize(835, 541);
        page->ResetForUser();
        page->show();
        return page;
    }

    // Query with only these filters checked.
    static void Query(LogForm& page, const QString& user, const QString& device = QString())
    {
        // Resets first so that no filter from an earlier query carries over. A null QString leaves
        // that box unticked. An empty but non-null string ticks the box with empty text, which the
        // export test uses to show that an empty device text narrows nothing.
        page.on_resetBtn_clicked();
        if (!user.isNull()) {
            page.findChild<QCheckBox*>(QStringLiteral("userCheckBox"))->setChecked(true);
            page.findChild<QLineEdit*>(QStringLiteral("editUser"))->setText(user);
        }
        if (!device.isNull()) {
            page.findChild<QCheckBox*>(QStringLiteral("devNameCheckBox"))->setChecked(true);
            page.findChild<QLineEdit*>(QStringLiteral("editDevName"))->setText(device);
        }
        page.on_queryBtn_clicked();
    }

    // Collapses the users on the current page into a set, so a check ignores both row order and
    // how many rows each user has.
    static QSet<QString> UserSet(const LogForm& page)
    {
        // Users lists one entry per row, in the order the page holds them; duplicates are kept.
        const QStringList users = Users(page);
        return QSet<QString>(users.begin(), users.end());
    }

    static QStringList Users(const LogForm& page)
    {
        QStringList users;
        for (const CLogBean& row : page.Rows()) {
            users.append(QString::fromStdString(row.m_strUser));
        }
        return users;
    }
};

// The label beside the page field, which reads "/N" for N pages.
QString PageLabel(const LogForm& page)
{
    return page.findChild<QLabel*>(QStringLiteral("pageLabel"))->text();
}

// Start and end, in form order (both carry the style sheet's name).
QList<QDateTimeEdit*> TimeEdits(const LogForm& page)
{
    // Index 0 is the start and index 1 the end, because findChildren returns them in creation
    // order.
    return page.findChildren<QDateTimeEdit*>();
}

QLineEdit* PageField(const LogForm& page)
{
    return page.findChild<QLineEdit*>(QStringLiteral("pageEdit"));
}

// Sets TZ for the test's life and puts the old value back.
class ZoneGuard
{
public:
    // Records whether TZ was set, and its old value, before overwriting it; tzset makes the C
    // library re-read the zone. The destructor unsets TZ when it was unset before, so an unset
    // variable is not turned into an empty one.
    explicit ZoneGuard(const char* zone) : m_bHad(qEnvironmentVariableIsSet("TZ")), m_oOld(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneGuard()
    {
        if (m_bHad) {
            qputenv("TZ", m_oOld);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

private:
    bool m_bHad;
    QByteArray m_oOld;
};

// The file's records as Python's csv module reads them.
QList<QStringList> ReadCsv(const QString& path)
{
    // Runs python3 on the file and reads back its JSON list of records. EXPECT is used rather than
    // ASSERT because this function returns a value. On a failed run the output is empty, so the
    // parsed array and the result are empty.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f))))\n"),
                  path});
    EXPECT_TRUE(python.waitForFinished(ScaledBound(30000)));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QList<QStringList> records;
    // Each JSON record is an array of strings, which becomes one QStringList per CSV record,
    // header row included.
    for (const QJsonValue& record : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue& field : record.toArray()) {
            fields.append(field.toString());
        }
        records.append(fields);
    }
    return records;
}

}  // namespace

// Characters that have meaning in SQL quoting or LIKE patterns must match only themselves. An
// operator must see only his own rows, even when he types an injection-like text.
TEST_F(LogFormTest, TypedTextsMatchLiterallyAndAnOperatorSeesOnlyHisRows)
{
    ASSERT_EQ(AddUser("op", "pw-op", 2, {}), 0);
    // One row per user name; each name holds a quote, a percent sign, an underscore or an
    // injection-like text, next to two plain names.
    for (const char* user : {"a'b", "50%", "x_y", "' OR 1=1 --", "plain", "op"}) {
        WriteLog(kTypeOperation, kModuleDevice, user, 0, 9, "cam", "1");
    }
    ASSERT_EQ(LoginAdmin(), 0);
    const auto page = MakePage();
    const struct {
        const char* typed;
        QStringList users;
    } cases[] = {
        {"'", {"' OR 1=1 --", "a'b"}},
        {"%", {"50%"}},
        {"_", {"x_y"}},
        {"' OR 1=1 --", {"' OR 1=1 --"}},
    };
    for (const auto& c : cases) {
        Query(*page, QString::fromUtf8(c.typed));
        QStringList users = Users(*page);
        // Sorted because the page's row order is not what is being checked.
        users.sort();
        EXPECT_EQ(users, c.users) << c.typed;
    }

    ASSERT_EQ(LoginAs("op", "pw-op"), 0);
    // After the login changes, ResetForUser makes the page re-read the rows for the operator.
    page->ResetForUser();
    ASSERT_FALSE(page->Rows().isEmpty());
    EXPECT_EQ(UserSet(*page), QSet<QString>{QStringLiteral("op")});
    Query(*page, QStringLiteral("' OR 1=1 --"));
    EXPECT_TRUE(page->Rows().isEmpty());
    // TakeMessages empty means no message was shown along the way.
    EXPECT_TRUE(TakeMessages().isEmpty());
}

// Hiding and showing the page must untick every filter box and query again, so a row written while
// hidden appears.
TEST_F(LogFormTest, ShowingThePageAgainUnticksEveryFilterAndReadsAnew)
{
    WriteLog(kTypeOperation, kModuleDevice, "admin", 0, 9, "cam", "1");
    ASSERT_EQ(LoginAdmin(), 0);
    const auto page = MakePage();
    Query(*page, QStringLiteral("nobody"), QStringLiteral("cam"));
    const char* const boxes[] = {"userCheckBox", "subjectCheckBox", "devNameCheckBox",
                                 "OpCheckBox",   "ResultCheckBox",  "timeCheckBox"};
    for (const char* box : boxes) {
        page->findChild<QCheckBox*>(QString::fromLatin1(box))->setChecked(true);
    }
    page->on_queryBtn_clicked();
    ASSERT_TRUE(page->Rows().isEmpty());

    page->hide();
    WriteLog(kTypeOperation, kModuleDevice, "admin", 0, 9, "written while hidden", "1");
    page->show();
    for (const char* box : boxes) {
        EXPECT_FALSE(page->findChild<QCheckBox*>(QString::fromLatin1(box))->isChecked()) << box;
    }
    // What was typed stays; only the boxes decide.
    EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("editUser"))->text(), QStringLiteral("nobody"));
    // The re-read uses no filter, so it shows every log row up to one page of 20. For example,
    // with 25 rows in the log this expects 20 rows.
    EXPECT_EQ(static_cast<unsigned>(page->Rows().size()), std::min(CountLog(), 20u));
    bool hiddenRowShown = false;
    for (const CLogBean& row : page->Rows()) {
        // The row written while the page was hidden must be among those shown.
        hiddenRowShown = hiddenRowShown || row.m_strDevName == "written while hidden";
    }
    EXPECT_TRUE(hiddenRowShown);
    EXPECT_TRUE(TakeMessages().isEmpty());
}

// An administrator sees his own rows and the operators' rows, but not those of another
// administrator or of admin. The apostrophe in O'Brien must not break that query.
TEST_F(LogFormTest, AnAdministratorSeesHisOwnAndEveryOperatorsRowsNamesQuotedOrNot)
{
    // adm and adm2 are both level 1 and O'Brien is level 2; the {1000} given only to adm is what
    // the test passes.
    ASSERT_EQ(AddUser("adm", "pw-adm", 1, {1000}), 0);
    ASSERT_EQ(AddUser("adm2", "pw-adm2", 1, {}), 0);
    ASSERT_EQ(AddUser("O'Brien", "pw-ob", 2, {}), 0);
    for (const char* user : {"O'Brien", "adm2", "admin", "adm"}) {
        WriteLog(kTypeOperation, kModuleDevice, user, 0, 9, "cam", "1");
    }
    ASSERT_EQ(LoginAs("adm", "pw-adm"), 0);
    const auto page = MakePage();
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_EQ(UserSet(*page), (QSet<QString>{QStringLiteral("adm"), QStringLiteral("O'Brien")}));
}

// The stored time is compared in local time under a zone with summer time, so the window around
// now must be converted correctly.
TEST_F(LogFormTest, TheTimeRangeIsTheLocalTimeOfTheStoredUtcRows)
{
    const ZoneGuard zone("Europe/Berlin");
    WriteLog(kTypeOperation, kModuleDevice, "admin", 0, 9, "timed", "1");
    ASSERT_EQ(LoginAdmin(), 0);
    const auto page = MakePage();
    const QDateTime now = QDateTime::currentDateTime();
    const struct {
        int fromMinutes;
        int toMinutes;
        int rows;
    } cases[] = {{-30, 30, 1}, {30, 90, 0}, {-90, -30, 0}};
    for (const auto& c : cases) {
        page->on_resetBtn_clicked();
        page->findChild<QCheckBox*>(QStringLiteral("devNameCheckBox"))->setChecked(true);
        page->findChild<QLineEdit*>(QStringLiteral("editDevName"))->setText(QStringLiteral("timed"));
        page->findChild<QCheckBox*>(QStringLiteral("timeCheckBox"))->setChecked(true);
        TimeEdits(*page).at(0)->setDateTime(now.addSecs(c.fromMinutes * 60));
        TimeEdits(*page).at(1)->setDateTime(now.addSecs(c.toMinutes * 60));
        page->on_queryBtn_clicked();
        EXPECT_EQ(page->Rows().size(), c.rows) << c.fromMinutes;
    }
    // Equal times are refused and change nothing.
    TimeEdits(*page).at(1)->setDateTime(TimeEdits(*page).at(0)->dateTime());
    page->on_queryBtn_clicked();
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("The start time should be earlier than the end time.")});
}

// With 45 rows and 20 per page there are 3 pages holding 20, 20 and 5 rows. The last page starts
// at offset 40, and the page field shows 1-based numbers while CurrentPage is 0-based.
TEST_F(LogFormTest, PagesCountFetchAndClampWithoutWrapping)
{
    for (int i = 0; i < 45; ++i) {
        WriteLog(kTypeOperation, kModuleDevice, "admin", 0, 9, "paged", std::to_string(i));
    }
    ASSERT_EQ(LoginAdmin(), 0);
    const auto page = MakePage();
    Query(*page, QString(), QStringLiteral("paged"));
    EXPECT_EQ(page->Paging().Total(), 45U);
    EXPECT_EQ(page->Paging().PageCount(), 3U);
    EXPECT_EQ(page->Rows().size(), 20);
    EXPECT_EQ(PageLabel(*page), QStringLiteral("/3"));
    page->on_lastBtn_clicked();
    EXPECT_EQ(page->Paging().Offset(), 40U);
    EXPECT_EQ(page->Rows().size(), 5);
    EXPECT_EQ(PageField(*page)->text(), QStringLiteral("3"));
    // Next on the last page must stay on index 2, not wrap around to the first page.
    page->on_nextBtn_clicked();
    EXPECT_EQ(page->Paging().CurrentPage(), 2U);

    const struct {
        const char* typed;
        const char* shown;
        unsigned current;
        int rows;
    } fields[] = {{"0", "1", 0, 20}, {"-3", "1", 0, 20}, {"99", "3", 2, 5}, {"2", "2", 1, 20}};
    for (const auto& f : fields) {
        PageField(*page)->setText(QString::fromLatin1(f.typed));
        page->setCurrentPage();
        EXPECT_EQ(PageField(*page)->text(), QString::fromLatin1(f.shown)) << f.typed;
        EXPECT_EQ(page->Paging().CurrentPage(), f.current) << f.typed;
        EXPECT_EQ(page->Rows().size(), f.rows) << f.typed;
    }
    // Another page size recounts from the last total and goes to the first page.
    for (QComboBox* box : page->findChildren<QComboBox*>()) {
        if (box->findData(30) >= 0) {
            box->setCurrentIndex(box->findData(30));
        }
    }
    EXPECT_EQ(page->Paging().PageCount(), 2U);
    EXPECT_EQ(PageLabel(*page), QStringLiteral("/2"));

    // No rows: "/1", no move, and the page field leaves the current page at the first.
    Query(*page, QString(), QStringLiteral("no such device"));
    // With no rows the page count is 0, yet the label still shows "/1".
    EXPECT_EQ(page->Paging().PageCount(), 0U);
    EXPECT_EQ(PageLabel(*page), QStringLiteral("/1"));
    // Next, previous and last are each called through a member pointer, and none may move off
    // index 0.
    for (auto move : {&LogForm::on_nextBtn_clicked, &LogForm::on_prevBtn_clicked, &LogForm::on_lastBtn_clicked}) {
        (page.get()->*move)();
        EXPECT_EQ(page->Paging().CurrentPage(), 0U);
    }
    PageField(*page)->setText(QStringLiteral("99"));
    page->setCurrentPage();
    EXPECT_EQ(page->Paging().CurrentPage(), 0U);
    EXPECT_TRUE(page->Rows().isEmpty());
    EXPECT_TRUE(TakeMessages().isEmpty());
}

// The description column must render real service rows, such as user additions, configuration
// changes, a failure with its reason and code, and a login, as readable sentences.
TEST_F(LogFormTest, RealRowsAreDescribedByTypeAndModule)
{
    ASSERT_EQ(AddUser("op", "pw-op", 2, {}), 0);
    ASSERT_EQ(LoginAdmin(), 0);
    CLogParam keep;
    // Reading config 102 and writing it back unchanged produces the "modify the system
    // configuration (Log)" row checked below.
    ASSERT_EQ(Service()->GetSysConfig(102, &keep), 0);
    ASSERT_EQ(Service()->SetSysConfig(102, &keep), 0);
    // The non-zero fourth argument 2026 yields a failed row whose text ends in "(2026)".
    WriteLog(kTypeOperation, kModuleUsers, "admin", 2026, 9, "bob", "2");
    const auto page = MakePage();
    QStringList texts;
    for (int row = 0; row < page->Model()->rowCount(); ++row) {
        texts.append(page->Model()->index(row, LogModel::kDescriptionColumn).data().toString());
    }
    const auto has = [&texts](const QString& text) { return texts.contains(text); };
    EXPECT_TRUE(has(QStringLiteral("User admin add user(op)(Operator), operation result: succeeded")))
        << texts.join('\n').toStdString();
    EXPECT_TRUE(has(QStringLiteral("User admin modify the system configuration (Log), operation result: succeeded")))
        << texts.join('\n').toStdString();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& text) {
        return text.startsWith(
                   QStringLiteral("User admin add user(bob)(Operator), operation result: failed, reason:")) &&
               text.endsWith(QStringLiteral("(2026)"));
    })) << texts.join('\n').toStdString();
    // A login row: its text alone, no wrap.
    EXPECT_TRUE(has(QStringLiteral("User admin login, result: succeeded"))) << texts.join('\n').toStdString();
}

// The export quotes commas, quotes and line breaks, prefixes a leading "=" so it stays text,
// limits access to the owner, and on a failed write leaves the earlier file untouched.
TEST_F(LogFormTest, TheExportQuotesWhatNeedsItNeutralisesFormulasAndKeepsOldFilesOnFailure)
{
    for (const char* device : {"a,b", "say \"hi\"", "line\nbreak", "=1+1"}) {
        WriteLog(kTypeConfig, kModuleDevice, "admin", 0, 9, device, "1");
    }
    ASSERT_EQ(LoginAdmin(), 0);
    const auto page = MakePage();
    // "a,b" matches exactly one row, so the comma is taken as a literal character.
    Query(*page, QString(), QStringLiteral("a,b"));
    ASSERT_EQ(page->Rows().size(), 1);
    Query(*page, QString(), QStringLiteral(""));  // an empty device text adds nothing: every row
    QString path = AppPath(QStringLiteral("log.csv"));
    // The lambda captures path by reference, so reassigning path later changes where the next
    // export writes. The fixture's TearDown clears this chooser.
    LogForm::SetFileChooser([&path](QWidget*, const QString& caption, const QString& proposed, const QString& filter) {
        EXPECT_EQ(caption, QStringLiteral("Export Log"));
        EXPECT_EQ(proposed, QStringLiteral("Log File"));
        EXPECT_EQ(filter, QStringLiteral("log (*.csv)"));
        return path;
    });
    page->on_exportBtn_clicked();
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("Logs exported successfully.")});
    const QList<QStringList> records = ReadCsv(path);
    ASSERT_FALSE(records.isEmpty());
    EXPECT_EQ(records.first(), (QStringList{"Log Time", "Username", "Log Description"}));
    QStringList descriptions;
    for (const QStringList& record : records.mid(1)) {
        // Each record must have exactly three fields; a comma, quote or newline that was not
        // quoted would split a field or a record.
        ASSERT_EQ(record.size(), 3) << record.join('|').toStdString();
        descriptions.append(record.at(2));
    }
    // One record per log row plus the header, so the export holds every row, not only the 20
    // shown.
    EXPECT_EQ(records.size() - 1, static_cast<int>(CountLog()));
    for (const char* text : {"add user(a,b)(1)", "add user(say \"hi\")(1)", "add user(line\nbreak)(1)"}) {
        EXPECT_TRUE(descriptions.contains(QString::fromUtf8(text))) << text;
    }
    // Group and other permission bits must all be clear, while the owner can still read the file.
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(path).permissions() & others, QFile::Permissions());
    EXPECT_TRUE(QFileInfo(path).permissions().testFlag(QFile::ReadOwner));
    // A description starting like a formula stays text.
    WriteLog(kTypeConfig, kModuleDevice, "=1+1", 0, 40);
    page->on_resetBtn_clicked();
    page->on_exportBtn_clicked();
    // Discards the success message so it does not reach the later checks.
    TakeMessages();
    bool neutralised = false;
    for (const QStringList& record : ReadCsv(path)) {
        neutralised = neutralised || record.value(1) == QStringLiteral("'=1+1");
    }
    EXPECT_TRUE(neutralised);

    // A file that cannot be written: the message, and the older file as it was.
    const QByteArray before = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // A folder that does not exist makes opening fail; no file may appear there.
    path = AppPath(QStringLiteral("no-such-folder/log.csv"));
    page->on_exportBtn_clicked();
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("Failed to open file.")});
    EXPECT_FALSE(QFileInfo::exists(path));
    QFile old(AppPath(QStringLiteral("log.csv")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
    // No file chosen: nothing at all.
    path.clear();
    page->on_exportBtn_clicked();
    EXPECT_TRUE(TakeMessages().isEmpty());
}

// The details dialog shows the selected row's table text in disabled fields, and it closes through
// either the Close button or the title bar's close signal.
TEST_F(LogFormTest, DetailsShowTheTableTextOfTheCurrentRowAndCloseEitherWay)
{
    WriteLog(kTypeOperation, kModuleUsers, "admin", 0, 9, "bob", "2");
    ASSERT_EQ(LoginAdmin(), 0);
    const auto page = MakePage();
    Query(*page, QString(), QStringLiteral("bob"));
    ASSERT_EQ(page->Rows().size(), 1);
    // With no current row selected, the button only shows the message.
    page->on_detailInfoBtn_clicked();
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("Please select a record.")});

    auto* table = page->findChild<TableViewEx*>();
    table->setCurrentIndex(page->Model()->index(0, 1));
    const struct {
        bool byTitle;
    } closes[] = {{false}, {true}};
    for (const auto& c : closes) {
        bool seen = false;
        // The handler receives the dialog as it opens modally. An ASSERT inside it returns only
        // from the lambda, so seen records whether the dialog was reached.
        AnswerNextModal([&seen, &c](QWidget* widget) {
            auto* dialog = qobject_cast<LogDetailInfoDlg*>(widget);
            ASSERT_NE(dialog, nullptr);
            seen = true;
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Log Details"));
            const auto* user = dialog->findChild<QLineEdit*>(QStringLiteral("editPublic"));
            ASSERT_NE(user, nullptr);
            int disabled = 0;
            QStringList values;
            for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
                disabled += edit->isEnabled() ? 0 : 1;
                values.append(edit->text());
            }
            auto* text = dialog->findChild<QTextEdit*>(QStringLiteral("detailEdit"));
            EXPECT_FALSE(text->isEnabled());
            // Exactly two line edits are disabled, and the description text edit is disabled too.
            EXPECT_EQ(disabled, 2);
            EXPECT_TRUE(values.contains(QStringLiteral("admin")));
            EXPECT_EQ(text->toPlainText(),
                      QStringLiteral("User admin add user(bob)(Operator), operation result: succeeded"));
            if (c.byTitle) {
                Q_EMIT dialog->GetTitle()->closeWdtSig();
            } else {
                QPushButton* close = nullptr;
                for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                    if (button->text() == QStringLiteral("Close")) {
                        close = button;
                    }
                }
                ASSERT_NE(close, nullptr);
                QTest::mouseClick(close, Qt::LeftButton);
            }
        });
        // The double click goes the same way as the button.
        page->readTableData_slot(QModelIndex());
        EXPECT_TRUE(seen);
    }
}

// A count query the service cannot run must show one message, while the rows, page count and label
// stay as they were before the failed query.
TEST_F(LogFormTest, AFailedCountIsShownAndLeavesTheTableAndPagesAsTheyWere)
{
    for (int i = 0; i < 25; ++i) {
        WriteLog(kTypeOperation, kModuleDevice, "admin", 0, 9, "kept", std::to_string(i));
    }
    ASSERT_EQ(LoginAdmin(), 0);
    const auto page = MakePage();
    Query(*page, QString(), QStringLiteral("kept"));
    ASSERT_EQ(page->Paging().PageCount(), 2U);
    ASSERT_EQ(page->Rows().size(), 20);
    // Clears earlier messages so that exactly one new message can be counted below.
    TakeMessages();
    // A condition the service cannot run (no such column).
    page->QueryLog(QStringLiteral("fl_no_such_column= 1 "));
    const QStringList messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_FALSE(messages.first().isEmpty());
    // The 20 rows and 2 pages from the earlier "kept" query remain.
    EXPECT_EQ(page->Rows().size(), 20);
    EXPECT_EQ(page->Paging().PageCount(), 2U);
    EXPECT_EQ(page->Paging().Total(), 0U);
    EXPECT_EQ(PageLabel(*page), QStringLiteral("/2"));
}
