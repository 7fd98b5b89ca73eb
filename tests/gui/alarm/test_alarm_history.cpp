// The History tab on the real service: paging through the page's slots, the filters as conditions
// the service runs, and the CSV export (quoting read back, replacement, owner-only, failures, slices
// with alarms arriving meanwhile).
#include "api/api_service.h"
#include "gui/alarm/alarm_export_thread.h"
#include "gui/alarm/alarm_history_model_ex.h"
#include "gui/alarm/alarm_record_model_ex.h"
#include "gui/alarm/alarm_record_form.h"
#include "gui/alarm/alarm_test_env.h"
#include "gui/common/sub_tab_button.h"
#include "gui/common/sub_tab_widget.h"
#include "support/vym_picture.h"
#include "ui_alarm_record_form.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <list>

namespace {

// Reads a CSV text as RFC 4180 says: quoted fields may hold commas, doubled quotes and line breaks.
QList<QStringList> ParseCsv(const QString& text)
{
    // Works as a small state machine over characters, with quoted tracking whether the cursor is
    // inside a quoted field. Example: a,"x""y" followed by a newline gives the row [a, x"y].
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote stands for one quote character; the second quote
                // is skipped.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    // A single quote closes quoting, and any characters after it are appended to
                    // the same field unquoted.
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            // A quote opens quoting anywhere in an unquoted field, not only at its start.
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row.append(field);
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            row.append(field);
            field.clear();
            rows.append(row);
            row.clear();
        } else {
            field += c;
        }
    }
    // A final row with no trailing newline is kept, while text ending in \n adds no empty row.
    if (!field.isEmpty() || !row.isEmpty()) {
        row.append(field);
        rows.append(row);
    }
    return rows;
}

class AlarmHistoryTest : public AlarmTest
{
protected:
    std::unique_ptr<AlarmRecordForm> HistoryPage()
    {
        auto page = MakePage();
        // MakePage has already shown the page; this call then switches it to the History tab.
        page->ResetTab(AlarmRecordForm::kHistoryTab);
        return page;
    }
    static void TypePage(AlarmRecordForm& page, const QString& text)
    {
        page.GetUi()->pageEdit->setText(text);
        // The typed text takes effect only when setCurrentPage runs.
        page.setCurrentPage();
    }
    static QString PageText(const AlarmRecordForm& page) { return page.GetUi()->pageEdit->text(); }
    // Exports through the page's file dialog to path (answering an overwrite question with Yes) and
    // waits for the task.
    void Export(AlarmRecordForm& page, const QString& path, bool overwrite = false)
    {
        // Handlers are registered before the slot opens any dialog, in the order the dialogs
        // appear: first the file dialog, then the overwrite question.
        AnswerNextModal([path](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(files, nullptr);
            // Typed as an operator would: a folder that does not exist cannot be selected.
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(path);
            static_cast<QDialog*>(files)->accept();
        });
        if (overwrite) {
            AnswerNextModal([](QWidget* dialog) {
                auto* box = qobject_cast<QMessageBox*>(dialog);
                ASSERT_NE(box, nullptr);
                box->button(QMessageBox::Yes)->click();
            });
        }
        page.exportFileBtn_slot();
        // The export runs as a task; this waits up to 20000 ms for it to finish.
        ASSERT_TRUE(WaitUntil([&page] { return !page.IsBusy(); }, 20000));
        // Events posted by the finished task are delivered here, so the caller's TakeMessages sees
        // the result message.
        DrainEvents();
    }
};

TEST_F(AlarmHistoryTest, PagingTable)
{
    ASSERT_EQ(LoginAdmin(), 0);
    {
        auto empty = HistoryPage();
        // An empty result still counts as one page.
        EXPECT_EQ(empty->GetPageCount(), 1);
        EXPECT_EQ(empty->GetUi()->totalNumberLable->text(), QStringLiteral("/1"));
        EXPECT_EQ(empty->GetHistoryModel()->rowCount(), 0);
    }
    // With 45 records at 20 per page, the pages hold 20, 20 and 5 rows.
    StoreMany(45);
    auto page = HistoryPage();
    EXPECT_EQ(page->GetRecordCount(), 45u);
    EXPECT_EQ(page->GetPageCount(), 3);
    EXPECT_EQ(page->GetUi()->totalNumberLable->text(), QStringLiteral("/3"));
    EXPECT_EQ(page->GetHistoryList().size(), 20);

    // Each step runs one action, then checks the page field and the row count. Typed pages are
    // clamped: "0", "-1" and "" give page 1, and "99" gives the last page, 3.
    const struct {
        const char* step;
        const char* page;
        int rows;
    } steps[] = {
        {"prev", "1", 20},                    // Prev on the first page does nothing
        {"last", "3", 5},  {"next", "3", 5},  // Next on the last page does nothing
        {"prev", "2", 20}, {"home", "1", 20}, {"0", "1", 20}, {"-1", "1", 20},
        {"99", "3", 5},    {"", "1", 20},     {"2", "2", 20},
    };
    for (const auto& step : steps) {
        const QString name = QString::fromLatin1(step.step);
        if (name == QLatin1String("prev")) {
            page->prevBtnClicked();
        } else if (name == QLatin1String("next")) {
            page->nextBtnClicked();
        } else if (name == QLatin1String("last")) {
            page->lastBtnClicked();
        } else if (name == QLatin1String("home")) {
            page->homBtnClicked();
        } else {
            TypePage(*page, name);
        }
        EXPECT_EQ(PageText(*page), QString::fromLatin1(step.page)) << step.step;
        EXPECT_EQ(page->GetHistoryList().size(), step.rows) << step.step;
    }
    // The newest records come first; page 3 holds the five oldest.
    page->lastBtnClicked();
    // StoreMany's record 0 is both the oldest and Cam1, so it is the last row of the last page.
    EXPECT_EQ(page->GetHistoryList().last().m_strSource, "Cam1");

    // A change of the rows per page returns to page 1.
    page->GetUi()->perPageNumberCombo->setCurrentIndex(0);
    EXPECT_EQ(PageText(*page), QStringLiteral("1"));
    EXPECT_EQ(page->GetHistoryList().size(), 10);

    // Query from page 4 returns to page 1; Reset keeps the page.
    TypePage(*page, QStringLiteral("4"));
    page->GetUi()->queryBtn->click();
    EXPECT_EQ(PageText(*page), QStringLiteral("1"));
    TypePage(*page, QStringLiteral("4"));
    page->resetBtn_slot();
    EXPECT_EQ(PageText(*page), QStringLiteral("4"));
    // Page 4 of 5 is full, holding rows 31 to 40.
    EXPECT_EQ(page->GetHistoryList().size(), 10);

    // A query keeping page 4 over a result of 2 pages reads the last page, not past it.
    page->GetUi()->devNameCheckBox->setChecked(true);
    page->GetUi()->devNameEdit->setText(QStringLiteral("Cam1"));
    // Unlike the Query button, this slot keeps the typed page 4.
    page->addDataToHistory_slot();
    // Cam1 is every fourth record, i = 0, 4, …, 44, which gives 12 records. At 10 per page that is
    // 2 pages, so page 4 is clamped to page 2, which holds 2 rows.
    EXPECT_EQ(page->GetRecordCount(), 12u);
    EXPECT_EQ(PageText(*page), QStringLiteral("2"));
    EXPECT_EQ(page->GetHistoryList().size(), 2);
}

TEST_F(AlarmHistoryTest, FiltersAreConditionsTheServiceRuns)
{
    ASSERT_EQ(LoginAdmin(), 0);
    Store({{"IPC_1", 0x40001, 0},
           {"IPCx1", 0x40002, 1},
           {"a'b\"; --", 0x40001, 2},
           {"100%", 0x40003, 0},
           {"1000", 0x40001, 1}});
    auto page = HistoryPage();
    Ui::AlarmRecordForm* ui = page->GetUi();
    ui->devNameCheckBox->setChecked(true);
    const struct {
        const char* typed;
        unsigned int count;
    } names[] = {{"IPC_1", 1}, {"a'b\"; --", 1}, {"100%", 1}, {"IPC", 2}, {"'; DELETE FROM tbl_alarm; --", 0}};
    for (const auto& name : names) {
        ui->devNameEdit->setText(QString::fromLatin1(name.typed));
        ui->queryBtn->click();
        EXPECT_EQ(page->GetRecordCount(), name.count) << name.typed;
    }
    // None of the typed names, the injection text included, produced an error pop-up.
    EXPECT_TRUE(TakeMessages().isEmpty());

    // Two filters: device name and level.
    ui->devNameEdit->setText(QStringLiteral("IPC"));
    ui->alarmLevelCheckBox->setChecked(true);
    // Among the IPC names only IPCx1 has level 1, matching level index 1.
    ui->alarmLevelCombo->setCurrentIndex(1);
    ui->queryBtn->click();
    EXPECT_EQ(page->GetRecordCount(), 1u);
    ASSERT_EQ(page->GetHistoryList().size(), 1);
    EXPECT_EQ(page->GetHistoryList().first().m_strSource, "IPCx1");

    // Type index 12 is Motion Detection Cleared.
    page->resetBtn_slot();
    ui->alarmTypeCheckBox->setChecked(true);
    ui->alarmTypeCombo->setCurrentIndex(12);
    ui->queryBtn->click();
    EXPECT_EQ(page->GetRecordCount(), 1u);
}

TEST_F(AlarmHistoryTest, EqualTimesAreRefused)
{
    ASSERT_EQ(LoginAdmin(), 0);
    StoreMany(3);
    auto page = HistoryPage();
    ASSERT_EQ(page->GetHistoryList().size(), 3);
    // Messages from building the page are cleared so that only the refusal is checked.
    TakeMessages();
    Ui::AlarmRecordForm* ui = page->GetUi();
    ui->timeCheckBox->setChecked(true);
    ui->endDateTimeEdit->setDateTime(ui->startDateTimeEdit->dateTime());
    ui->queryBtn->click();
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("The start time should be earlier than the end time.")});
    // A refused query leaves the earlier list and count as they were.
    EXPECT_EQ(page->GetHistoryList().size(), 3);
    EXPECT_EQ(page->GetRecordCount(), 3u);
}

TEST_F(AlarmHistoryTest, ExportQuotesReadBackAndReplacesALongerFileWhole)
{
    ASSERT_EQ(LoginAdmin(), 0);
    Store({{"Gate, north", 0x40001, 0, "2026-03-01 08:00:00", "-1"},
           {"say \"hi\"", 0x40003, 1, "2026-03-01 08:00:01", "Door"},
           {"two\nlines", 0x40001, 2, "2026-03-01 08:00:02", ""},
           {"=1+2", 0x40001, 3, "2026-03-01 08:00:03", ""}});
    auto page = HistoryPage();
    const QString path = AppPath(QStringLiteral("alarms.csv"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // This file is far longer than the export, so any leftover byte would show up as an x
        // after the replacement.
        old.write(QByteArray(100000, 'x'));
    }
    Export(*page, path, true);
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("Alarm records exported successfully.")});
    // The export is readable and writable by its owner only.
    EXPECT_EQ(FileMode(path), 0600);
    const QString text = QString::fromLocal8Bit(ReadFileBytes(path));
    EXPECT_FALSE(text.contains(QLatin1Char('x')));
    const QList<QStringList> rows = ParseCsv(text);
    // The header plus the four records.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.at(0), (QStringList{"Alarm Type", "Device Name", "Alarm Level", "Alarm Time", "Alarm Status",
                                       "Acknowledged By", "Acknowledged At", "Alarm Description", "Remarks"}));
    for (const QStringList& row : rows) {
        EXPECT_EQ(row.size(), 9);
    }
    // Newest first.
    EXPECT_EQ(rows.at(1).at(1), QStringLiteral("'=1+2"));
    // The line break survives inside a quoted field.
    EXPECT_EQ(rows.at(2).at(1), QStringLiteral("two\nlines"));
    EXPECT_EQ(rows.at(3).at(1), QStringLiteral("say \"hi\""));
    // A description of "Door" is exported as "Switch:Door".
    EXPECT_EQ(rows.at(3).at(7), QStringLiteral("Switch:Door"));
    EXPECT_EQ(rows.at(4).at(1), QStringLiteral("Gate, north"));
    EXPECT_EQ(rows.at(4).at(7), QString());  // "-1"
    EXPECT_EQ(rows.at(4).at(0), QStringLiteral("Motion Detection"));
}

TEST_F(AlarmHistoryTest, AMissingFolderPostsFailedToOpenAndWritesNothing)
{
    ASSERT_EQ(LoginAdmin(), 0);
    StoreMany(2);
    auto page = HistoryPage();
    TakeMessages();
    const QString path = AppPath(QStringLiteral("no-such-folder/alarms.csv"));
    Export(*page, path);
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("Failed to open file.")});
    // The failed open creates neither the file nor the missing folder.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QDir(AppPath(QStringLiteral("no-such-folder"))).exists());
}

TEST_F(AlarmHistoryTest, SlicesWithAlarmsArrivingMeanwhileWriteEachRecordOnce)
{
    constexpr int kRows = 25000;
    StoreMany(kRows);
    unsigned int count = 0;
    // An empty condition counts every record.
    ASSERT_EQ(Service()->AlarmQueryElement("", &count), 0);
    ASSERT_EQ(count, static_cast<unsigned int>(kRows));
    std::atomic<int> slices{0};
    std::atomic<int> arrived{0};
    AlarmExportThread task(AppPath(QStringLiteral("slices.csv")),
                           [&](int offset, unsigned int rows, std::list<CAlarmBean>& out) {
                               EXPECT_EQ(rows, AlarmExportThread::kSliceRows);
                               const int result = Service()->AlarmGetElement(offset, rows, out);
                               // New alarms after each slice shift the next one.
                               std::vector<StoredAlarm> fresh(7);
                               for (size_t i = 0; i < fresh.size(); ++i) {
                                   // Every slice uses the same 7 times, 00:00:00 to 00:00:06, so
                                   // arrivals from different slices share times.
                                   fresh[i].utcTime = "2026-04-01 00:00:0" + std::to_string(i);
                               }
                               arrived += static_cast<int>(Store(fresh).size());
                               ++slices;
                               return result;
                           });
    task.start();
    ASSERT_TRUE(task.Join(QDeadlineTimer(ScaledBound(60000))));
    EXPECT_EQ(task.GetResult(), AlarmExportThread::kOk);
    EXPECT_GE(slices.load(), 3);
    EXPECT_GT(arrived.load(), 0);
    const QList<QStringList> rows =
        ParseCsv(QString::fromLocal8Bit(ReadFileBytes(AppPath(QStringLiteral("slices.csv")))));
    // Exactly the records present at the start are written, with none of the arrivals.
    ASSERT_EQ(rows.size(), kRows + 1);
    QSet<QString> times;
    for (int i = 1; i < rows.size(); ++i) {
        times.insert(rows.at(i).at(3));
    }
    // StoreMany's times are one second apart, so kRows distinct times across kRows rows means no
    // record was written twice.
    EXPECT_EQ(times.size(), kRows);
    EXPECT_EQ(task.GetWrittenRows(), kRows);
}

TEST_F(AlarmHistoryTest, TheHistoryTabAsOperatorsSeeIt)
{
    UseShippedLook();
    ASSERT_EQ(LoginAdmin(), 0);
    Store({{"Gate camera", 0x40001, 0, "2026-03-01 08:00:00", "-1"},
           {"Hall recorder", 0x40003, 1, "2026-03-01 08:01:00", "Door"},
           {"Store room", 0x10005, 3, "2026-03-01 08:02:00", ""}});
    auto page = MakePage();
    // A click on the tab opens it.
    auto* tabs = page->findChild<CSubTabWidget*>(QStringLiteral("CustomTabWidget"));
    ASSERT_NE(tabs, nullptr);
    // Clicking the tab button, not calling ResetTab, is what switches the page here.
    QTest::mouseClick(tabs->GetButton(AlarmRecordForm::kHistoryTab), Qt::LeftButton);
    ASSERT_EQ(page->GetCurrentTab(), AlarmRecordForm::kHistoryTab);
    ASSERT_EQ(page->GetHistoryModel()->rowCount(), 3);
    // Newest first: column 2 of row 0 holds the device name of the 08:02 record.
    EXPECT_EQ(page->GetHistoryModel()->index(0, 2).data().toString(), QStringLiteral("Store room"));
    EXPECT_EQ(page->GetHistoryModel()->index(1, 5).data().toString(), QStringLiteral("Switch:Door"));
    const QImage shot = GrabShipped(page.get(), QStringLiteral("alarm-history"));
    // Each visible check box is at least its hinted minimum height, so its text is not clipped.
    for (const QCheckBox* box : page->findChildren<QCheckBox*>()) {
        if (box->isVisible()) {
            EXPECT_GE(box->height(), box->minimumSizeHint().height()) << box->text().toStdString();
        }
    }
    EXPECT_FALSE(OneColour(shot));
    page->ResetTab(AlarmRecordForm::kLatestTab);
    for (int id = 1; id <= 3; ++id) {
        // Live ids 1 to 3 get the times 08:01:00 to 08:03:00 and the levels 0 to 2.
        page->Update(Live(id, "2026-03-01 08:0" + std::to_string(id) + ":00", id - 1));
    }
    // The notified alarms reach the list later, so this waits until all three are there.
    ASSERT_TRUE(WaitUntil([&] { return page->GetLatestList().size() == 3; }));
    page->OnRefreshAllDelay();
    ALarmRecordModelEx* latest = page->GetLatestModel();
    // Checks the box of row 1 through the check-state role before the second grab.
    latest->setData(latest->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_FALSE(OneColour(GrabShipped(page.get(), QStringLiteral("alarm-latest"))));
}

}  // namespace
