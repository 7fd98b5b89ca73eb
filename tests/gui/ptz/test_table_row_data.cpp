// One step row of the patrol route editor: how its cells follow the action and keep-rotating.

#include "gui/common/vy_edit.h"
#include "gui/ptz/table_row_data.h"
#include "records/api_data_device.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListView>

#include <functional>

#include <gtest/gtest.h>

namespace {

// What a row shows: cell texts and selections plus the enabled state of each cell.
struct Shown {
    // Combo fields are currentIndex values, with -1 for no selection; duration and pause are the
    // edits' texts, which are empty once a cell is cleared; the On flags are the cells' enabled
    // states.
    int action;
    int speed;
    bool keep;
    const char* duration;
    int preset;
    const char* pause;
    bool speedOn;
    bool keepOn;
    bool durationOn;
    bool presetOn;
    bool pauseOn;
};

// Compares the whole row in one call, so each expectation states every cell rather than only the
// cells a step touched.
void ExpectShown(const TableRowData& row, const Shown& expected)
{
    EXPECT_EQ(row.ActionCombo()->currentIndex(), expected.action);
    EXPECT_EQ(row.SpeedCombo()->currentIndex(), expected.speed);
    EXPECT_EQ(row.KeepRotatingBox()->isChecked(), expected.keep);
    EXPECT_EQ(row.DurationEdit()->text(), QString::fromLatin1(expected.duration));
    EXPECT_EQ(row.PresetCombo()->currentIndex(), expected.preset);
    EXPECT_EQ(row.PauseEdit()->text(), QString::fromLatin1(expected.pause));
    EXPECT_EQ(row.SpeedCombo()->isEnabled(), expected.speedOn);
    EXPECT_EQ(row.KeepRotatingBox()->isEnabled(), expected.keepOn);
    EXPECT_EQ(row.DurationEdit()->isEnabled(), expected.durationOn);
    EXPECT_EQ(row.PresetCombo()->isEnabled(), expected.presetOn);
    EXPECT_EQ(row.PauseEdit()->isEnabled(), expected.pauseOn);
}

TEST(TableRowData, BuildsTheCellsWithoutRunningItsSlots)
{
    TableRowData row;
    // A fresh row starts on action 0 with speed index 5 (item "6") and both times at "10000". The
    // preset cell is disabled with nothing chosen.
    ExpectShown(row, {0, 5, false, "10000", -1, "10000", true, true, true, false, true});
    EXPECT_FALSE(row.CheckBox()->isChecked());
    EXPECT_EQ(row.ActionCombo()->count(), 11);
    EXPECT_EQ(row.ActionCombo()->itemText(10), QStringLiteral("Goto Preset"));
    EXPECT_EQ(row.SpeedCombo()->count(), 9);
    EXPECT_EQ(row.SpeedCombo()->itemText(0), QStringLiteral("1(Slowest)"));
    EXPECT_EQ(row.SpeedCombo()->itemText(5), QStringLiteral("6"));
    EXPECT_EQ(row.SpeedCombo()->itemText(8), QStringLiteral("9(Fastest)"));
    EXPECT_EQ(row.PresetCombo()->count(), 0);
    for (QComboBox* combo : {row.ActionCombo(), row.SpeedCombo(), row.PresetCombo()}) {
        EXPECT_EQ(combo->objectName(), QStringLiteral("combPublic"));
        EXPECT_NE(qobject_cast<QListView*>(combo->view()), nullptr);
    }
    EXPECT_EQ(row.DurationEdit()->GetMaxValue(), 300000u);
    EXPECT_EQ(row.PauseEdit()->GetMaxValue(), 1800000u);
    // Every cell widget is handed out without a parent, and Widget(7) yields nullptr instead of a
    // cell.
    for (int column = 0; column < TableRowData::ColumnCount; ++column)
        EXPECT_EQ(row.Widget(column)->parent(), nullptr) << column;
    EXPECT_EQ(row.Widget(7), nullptr);
}

TEST(TableRowData, CellsFollowTheActionAndKeepRotating)
{
    using Step = std::function<void(TableRowData&)>;
    const auto action = [](int index) {
        return Step([index](TableRowData& r) { r.ActionCombo()->setCurrentIndex(index); });
    };
    const auto keep = [](bool on) { return Step([on](TableRowData& r) { r.KeepRotatingBox()->setChecked(on); }); };
    // Puts non-default values in speed and both times, so the cases can show what survives. Speed
    // index 2 outlives keep rotating and an action change, while the times go back to "10000".
    const auto edit = [](TableRowData& r) {
        r.DurationEdit()->setText(QStringLiteral("7"));
        r.PauseEdit()->setText(QStringLiteral("8"));
        r.SpeedCombo()->setCurrentIndex(2);
    };
    // Going to a preset (index 10) clears speed and duration and disables them along with keep
    // rotating, leaving only preset and pause enabled. Keep rotating clears and disables both
    // times and the preset. In the last case, a movement after goto preset restores both times to
    // "10000" and enables them, even though keep rotating stays checked.
    const struct {
        const char* name;
        std::vector<Step> steps;
        Shown shown;
    } cases[] = {
        {"goto preset", {action(10)}, {10, -1, false, "", -1, "10000", false, false, false, true, true}},
        {"back to a movement",
         {action(10), action(3)},
         {3, -1, false, "10000", -1, "10000", true, true, true, false, true}},
        {"another movement resets the times",
         {edit, action(8)},
         {8, 2, false, "10000", -1, "10000", true, true, true, false, true}},
        {"keep rotating", {edit, keep(true)}, {0, 2, true, "", -1, "", true, true, false, false, false}},
        {"keep rotating cleared",
         {edit, keep(true), keep(false)},
         {0, 2, false, "10000", -1, "10000", true, true, true, false, true}},
        {"a movement re-enables the pause",
         {keep(true), action(10), action(1)},
         {1, -1, true, "10000", -1, "10000", true, true, true, false, true}},
    };
    // Each case replays its steps on a new row, so no state carries over between cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableRowData row;
        for (const Step& step : c.steps)
            step(row);
        ExpectShown(row, c.shown);
    }
}

TEST(TableRowData, PresetItemsCarryTheirIds)
{
    TableRowData row;
    // FillPresets appends rather than replaces: two calls give three items. Each item is shown as
    // number[name] with the id as item data. Filling never selects an item, so currentIndex stays
    // -1.
    row.FillPresets({});
    EXPECT_EQ(row.PresetCombo()->count(), 0);
    EXPECT_EQ(row.PresetCombo()->currentIndex(), -1);
    row.FillPresets({CResourceBean(3, "Gate"), CResourceBean(12, "a[b")});
    // A UTF-8 multi-byte name must reach the item text unchanged.
    row.FillPresets({CResourceBean(4, "\xe9\x97\xa8")});
    ASSERT_EQ(row.PresetCombo()->count(), 3);
    EXPECT_EQ(row.PresetCombo()->itemText(0), QStringLiteral("3[Gate]"));
    EXPECT_EQ(row.PresetCombo()->itemData(1).toInt(), 12);
    EXPECT_EQ(row.PresetCombo()->itemText(2), QString::fromUtf8("4[\xe9\x97\xa8]"));
    EXPECT_EQ(row.PresetCombo()->currentIndex(), -1);
}

TEST(TableRowData, StateCopiesEveryCell)
{
    TableRowData from;
    from.FillPresets({CResourceBean(3, "Gate"), CResourceBean(4, "Yard")});
    from.CheckBox()->setChecked(true);
    from.ActionCombo()->setCurrentIndex(10);
    from.PresetCombo()->setCurrentIndex(1);
    from.PauseEdit()->setText(QStringLiteral("2500"));
    TableRowData to;
    // The target gets the same preset list first, so the copied preset index 1 has an item to
    // select.
    to.FillPresets({CResourceBean(3, "Gate"), CResourceBean(4, "Yard")});
    // SetState returns 0 here. The copied row then looks like a goto-preset row, with pause text
    // "2500" and its leading check box checked as well.
    ASSERT_EQ(to.SetState(from.GetState()), 0);
    ExpectShown(to, {10, -1, false, "", 1, "2500", false, false, false, true, true});
    EXPECT_TRUE(to.CheckBox()->isChecked());
}

}  // namespace
