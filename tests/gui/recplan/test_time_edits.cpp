// The time-section edit and the day editor: texts in and out, hour 24, two-digit filling, and the
// checks a finished edit runs before the day is handed on.

#include "gui/recplan/rec_plan_time_section.h"
#include "gui/recplan/vy_time_section.h"
#include "recplan_test_env.h"
#include "records/api_data_record.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTime>

#include <gtest/gtest.h>

namespace {

using TimeEditTest = RecPlanTest;

// Builds a section from the texts as given, with no checks. The resource number goes in m_nKind
// and defaults to -1.
CTimeSectBean Sect(const char* begin, const char* end, int resource = -1)
{
    CTimeSectBean sect;
    sect.m_strBegin = begin;
    sect.m_strEnd = end;
    sect.m_nKind = resource;
    return sect;
}

// Clears the edit and types key by key, so each keystroke goes through the edit's input checks as
// an operator's would.
void Type(QLineEdit* edit, const QString& text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Sets the four texts (hour, minute, hour, minute) directly with setText, without typing.
void Show(VyTimeSection& edit, const char* sh, const char* sm, const char* eh, const char* em)
{
    edit.StartHour()->setText(QString::fromLatin1(sh));
    edit.StartMinute()->setText(QString::fromLatin1(sm));
    edit.EndHour()->setText(QString::fromLatin1(eh));
    edit.EndMinute()->setText(QString::fromLatin1(em));
}

TEST_F(TimeEditTest, TextsInAndOut)
{
    VyTimeSection edit;
    EXPECT_EQ(edit.objectName(), QStringLiteral("PanelBackgroud5"));
    // 23:59:59, as begin or end, is shown as 24 00 and read back as 23:59:59. Unpadded texts such
    // as 8:5:00 are shown and returned as they are.
    const struct {
        const char* begin;
        const char* end;
        const char* shown;  // start hour, minute, end hour, minute
        const char* beginOut;
        const char* endOut;
    } cases[] = {
        {"08:59:00", "10:30:00", "08 59 10 30", "08:59:00", "10:30:00"},
        {"23:59:59", "24:00:00", "24 00 24 00", "23:59:59", "23:59:59"},
        {"8:5:00", "9:7:00", "8 5 9 7", "8:5:00", "9:7:00"},  // kept until an edit ends
        {"00:00:00", "23:59:59", "00 00 24 00", "00:00:00", "23:59:59"},
    };
    for (const auto& c : cases) {
        CTimeSectBean in = Sect(c.begin, c.end, 7);
        edit.SetTimeSection(in);
        const QString shown = QStringList{edit.StartHour()->text(), edit.StartMinute()->text(), edit.EndHour()->text(),
                                          edit.EndMinute()->text()}
                                  .join(QLatin1Char(' '));
        EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << c.begin;
        // The output starts with other values, so it shows which fields the edit writes.
        CTimeSectBean out = Sect("x", "y", 3);
        edit.GetTimeSection(out);
        EXPECT_EQ(out.m_strBegin, c.beginOut);
        EXPECT_EQ(out.m_strEnd, c.endOut);
        EXPECT_EQ(out.m_nKind, 3);  // the resource is not the edit's
    }
}

TEST_F(TimeEditTest, HourTwentyFourIsTheEndOfTheDayWhateverTheMinute)
{
    VyTimeSection edit;
    edit.SetTimeSection(Sect("00:00:00", "00:00:00"));
    // Typing hour 24 sets the end minute to 00, and a minute typed after it is put back to 00.
    Type(edit.EndHour(), QStringLiteral("24"));
    EXPECT_EQ(edit.EndMinute()->text(), QStringLiteral("00"));
    Type(edit.EndMinute(), QStringLiteral("45"));
    EXPECT_EQ(edit.EndMinute()->text(), QStringLiteral("00"));
    // Signals are blocked so the reset to 00 does not run and 37 stays. This shows that GetTime
    // ignores the minute at hour 24.
    edit.EndMinute()->blockSignals(true);
    edit.EndMinute()->setText(QStringLiteral("37"));
    edit.EndMinute()->blockSignals(false);
    QTime begin;
    QTime end;
    edit.GetTime(begin, end);
    // Hour 24 with any minute reads as 23:59:59, the last second of the day.
    EXPECT_EQ(end, QTime(23, 59, 59));
    EXPECT_EQ(begin, QTime(0, 0));
    CTimeSectBean out;
    edit.GetTimeSection(out);
    EXPECT_EQ(out.m_strEnd, "23:59:59");
    // Typing cannot leave the ranges.
    Type(edit.StartHour(), QStringLiteral("25"));
    // The 5 of "25" is refused because it would leave the hour range, so "2" remains. The letter
    // of "7a" is refused the same way.
    EXPECT_EQ(edit.StartHour()->text(), QStringLiteral("2"));
    Type(edit.StartMinute(), QStringLiteral("7a"));
    EXPECT_EQ(edit.StartMinute()->text(), QStringLiteral("7"));
}

TEST_F(TimeEditTest, AFinishedEditIsFilledToTwoDigits)
{
    VyTimeSection edit;
    // The edit passes each finished inner edit on as its own editingFinished, one per case, five
    // in all.
    QSignalSpy finished(&edit, &VyTimeSection::editingFinished);
    const struct {
        const char* typed;
        const char* after;
    } cases[] = {{"", "00"}, {"5", "05"}, {"07", "07"}, {"12", "12"}, {"0", "00"}};
    for (const auto& c : cases) {
        // setText followed by a hand-emitted editingFinished stands for an edit the operator
        // finished. An empty text becomes 00, and a single digit gets a leading 0.
        edit.StartMinute()->setText(QString::fromLatin1(c.typed));
        Q_EMIT edit.StartMinute()->editingFinished();
        EXPECT_EQ(edit.StartMinute()->text(), QString::fromLatin1(c.after)) << c.typed;
    }
    EXPECT_EQ(finished.count(), 5);
    // Only the edit that finished is filled.
    edit.SetTimeSection(Sect("8:5:00", "9:7:00"));
    Q_EMIT edit.StartHour()->editingFinished();
    EXPECT_EQ(edit.StartHour()->text(), QStringLiteral("08"));
    EXPECT_EQ(edit.StartMinute()->text(), QStringLiteral("5"));
}

// A begin text without a time no longer leaves the end edits of the day shown before.
TEST_F(TimeEditTest, EachPairComesFromItsOwnText)
{
    VyTimeSection edit;
    edit.SetTimeSection(Sect("08:00:00", "17:30:00"));
    // An empty begin shows 00 00 rather than the 08 00 of the section before, while the end shows
    // its own text.
    edit.SetTimeSection(Sect("", "10:15:00"));
    EXPECT_EQ(edit.StartHour()->text(), QStringLiteral("00"));
    EXPECT_EQ(edit.StartMinute()->text(), QStringLiteral("00"));
    EXPECT_EQ(edit.EndHour()->text(), QStringLiteral("10"));
    EXPECT_EQ(edit.EndMinute()->text(), QStringLiteral("15"));
    // A begin with no minutes and an end that is no time both show 00 00.
    edit.SetTimeSection(Sect("7", "x"));
    EXPECT_EQ(edit.EndHour()->text(), QStringLiteral("00"));
    EXPECT_EQ(edit.EndMinute()->text(), QStringLiteral("00"));
}

TEST_F(TimeEditTest, DayChecksTable)
{
    // Sections 1..4 as "hh mm hh mm" ("" empty); the message posted and the sections framed red.
    const struct {
        const char* sections[4];
        const char* message;
        const char* red;  // '1' framed
    } cases[] = {
        {{"08 00 12 00", "12 00 18 00", "", ""}, "The 1 time period and the 2 time period overlap.", "1100"},
        {{"08 00 14 00", "10 00 11 00", "", ""}, "The 2 time period and the 1 time period overlap.", "1100"},
        {{"10 00 10 00", "", "", ""},
         "The start time of the 1 time period should be earlier than the end time.",
         "1000"},
        {{"08 00 09 00", "08 30 10 00", "12 00 11 00", ""},
         "The start time of the 3 time period should be earlier than the end time.",
         "0010"},
        {{"00 00 24 00", "", "", ""}, "", "0000"},
        {{"00 00 00 00", "01 00 02 00", "", "23 00 24 00"}, "", "0000"},
    };
    // Sections that meet at 12:00 already count as overlapping, and a section inside another is
    // named first. The reversed third section is reported and framed alone, though sections 1 and
    // 2 overlap too. An all-zero section counts as empty and passes.
    for (const auto& c : cases) {
        RecPlanTimeSection day;
        // edit_timesection is emitted only when the day passes its checks, so its count is 0 on
        // failure and 1 on success.
        QSignalSpy edited(&day, &RecPlanTimeSection::edit_timesection);
        const int before = PopMessages().size();
        for (int i = 0; i < 4; ++i) {
            const QStringList parts = QString::fromLatin1(c.sections[i]).split(QLatin1Char(' '));
            VyTimeSection* sect = day.Section(i);
            // An empty case text splits into one part, so that section is left at 00 00 00 00.
            if (parts.size() == 4)
                Show(*sect, qPrintable(parts[0]), qPrintable(parts[1]), qPrintable(parts[2]), qPrintable(parts[3]));
            else
                Show(*sect, "00", "00", "00", "00");
        }
        day.OnTimeEdited();
        const bool fails = c.message[0] != '\0';
        ASSERT_EQ(PopMessages().size(), before + (fails ? 1 : 0)) << c.message;
        if (fails) {
            EXPECT_EQ(PopTexts().last(), QString::fromLatin1(c.message));
            // A failed check posts a message of kind 0.
            EXPECT_EQ(PopMessages().last().kind, 0);
        }
        EXPECT_EQ(edited.count(), fails ? 0 : 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(!day.Section(i)->styleSheet().isEmpty(), c.red[i] == '1') << c.message << " " << i;
    }
}

TEST_F(TimeEditTest, ACorrectedDayClearsEveryFrameAndIsHandedOnOnce)
{
    RecPlanTimeSection day;
    QSignalSpy edited(&day, &RecPlanTimeSection::edit_timesection);
    Show(*day.Section(0), "08", "00", "12", "00");
    Show(*day.Section(1), "11", "00", "13", "00");
    day.OnTimeEdited();
    EXPECT_FALSE(day.Section(0)->styleSheet().isEmpty());
    EXPECT_EQ(edited.count(), 0);
    // Section 2 now starts at 12:30, after section 1 ends at 12:00, so the overlap is gone.
    day.Section(1)->StartHour()->setText(QStringLiteral("12"));
    day.Section(1)->StartMinute()->setText(QStringLiteral("30"));
    // Finishing the minute edit reruns the day's checks by itself, with no call to OnTimeEdited.
    Q_EMIT day.Section(1)->StartMinute()->editingFinished();
    EXPECT_EQ(edited.count(), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(day.Section(i)->styleSheet().isEmpty());
}

TEST_F(TimeEditTest, ResourcesCopyToAndDelete)
{
    RecPlanTimeSection day;
    // Each item carries a number before the bracket. Sections pick their resource by that number,
    // not by position.
    day.SetResourceList({QStringLiteral("0[ ]"), QStringLiteral("1[Round]"), QStringLiteral("3[Gate]")});
    EXPECT_EQ(day.ResourceCombo(2)->count(), 3);
    CTimeSectBean sects[4] = {Sect("08:00:00", "09:00:00", 3), Sect("10:00:00", "11:00:00", 1),
                              Sect("00:00:00", "00:00:00"), Sect("00:00:00", "00:00:00", 9)};
    // These choices are made before the sections are set, to see which ones SetTimeSections
    // clears.
    day.ResourceCombo(3)->setCurrentIndex(1);
    day.ResourceCombo(2)->setCurrentIndex(2);
    day.SetTimeSections(sects);
    // Section 0 has resource 3, which is found as the third item, "3[Gate]".
    EXPECT_EQ(day.GetResourceText(0), QStringLiteral("3[Gate]"));
    EXPECT_EQ(day.GetResourceText(1), QStringLiteral("1[Round]"));
    EXPECT_EQ(day.ResourceCombo(2)->currentIndex(), -1);  // -1 clears the choice
    EXPECT_EQ(day.ResourceCombo(3)->currentIndex(), 1);   // a number no item carries keeps it
    // An index beyond the four sections gives an empty text.
    EXPECT_EQ(day.GetResourceText(7), QString());

    day.SetCopyToList({QStringLiteral("All"), QStringLiteral("Monday"), QStringLiteral("Tuesday")});
    QSignalSpy copy(&day, &RecPlanTimeSection::copy_to);
    QSignalSpy resource(&day, &RecPlanTimeSection::sel_resource);
    QSignalSpy deleted(&day, &RecPlanTimeSection::del_row);
    // copy_to carries the chosen item index, 2.
    Q_EMIT day.CopyToCombo()->activated(2);
    Q_EMIT day.ResourceCombo(2)->activated(0);
    day.DeleteButton()->click();
    ASSERT_EQ(copy.count(), 1);
    EXPECT_EQ(copy.first().first().toInt(), 2);
    ASSERT_EQ(resource.count(), 1);
    // sel_resource carries the section whose combo was used, 2, not the item index 0.
    EXPECT_EQ(resource.first().first().toInt(), 2);
    // One click on the delete button emits del_row once.
    EXPECT_EQ(deleted.count(), 1);
}

}  // namespace
