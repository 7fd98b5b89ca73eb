// The patrol route editor and the Set patrol dialog around it: new-route numbers, loading, the row
// buttons, and what OK writes to the stand-in's camera.

#include "api/api_service.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/vy_edit.h"
#include "gui/ptz/live_patrol_route.h"
#include "gui/ptz/patrol_route_logic.h"
#include "gui/ptz/set_patrol_dlg.h"
#include "gui/ptz/table_row_data.h"
#include "ptz_dialog_env.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Posted by the move buttons when not exactly one row is checked.
const char* const kSelectRow = "Please select a row.";

// Builds routes with the given ids, each named "R" plus its id.
std::list<CResourceBean> RoutesWithIds(std::initializer_list<int> ids)
{
    std::list<CResourceBean> routes;
    for (const int id : ids)
        routes.emplace_back(id, "R" + std::to_string(id));
    return routes;
}

TEST(PatrolRouteLogic, NewRouteNumbers)
{
    // Ids 2 to 16: fifteen routes, none free.
    std::list<CResourceBean> full;
    for (int id = 2; id <= 16; ++id)
        full.emplace_back(id, "R" + std::to_string(id));
    // Normally the shown number is the id minus 1, starting at id 2. For {2, 3, 5}, id 4 is the
    // first free one and shows as 3. When all fifteen are taken, the last route, id 16, is loaded
    // for editing as number 15. In compact mode the id is the number minus 1 and the name is the
    // number: for {0, 1}, id 2 is free and shows as 3, and for 0 to 3, id 3 is loaded as 4.
    const struct {
        const char* name;
        std::list<CResourceBean> routes;
        bool compact;
        int number;
        const char* routeName;
        int loadId;
    } cases[] = {
        {"none", {}, false, 1, "", -1},
        {"gap after 3", RoutesWithIds({2, 3, 5}), false, 3, "", -1},
        {"first id free", RoutesWithIds({3, 4}), false, 1, "", -1},
        {"all taken edits the last", full, false, 15, "R16", 16},
        {"compact none", {}, true, 1, "1", -1},
        {"compact 0 and 1", RoutesWithIds({0, 1}), true, 3, "3", -1},
        {"compact all taken", RoutesWithIds({0, 1, 2, 3}), true, 4, "4", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PatrolRouteLogic::NewRoute chosen = PatrolRouteLogic::ChooseNewRoute(c.routes, c.compact);
        EXPECT_EQ(chosen.number, c.number);
        EXPECT_EQ(chosen.name, QString::fromLatin1(c.routeName));
        EXPECT_EQ(chosen.loadId, c.loadId);
    }
    // RouteId turns a shown number into an id: plus 1 normally, minus 1 in compact mode.
    EXPECT_EQ(PatrolRouteLogic::RouteId(3, false), 4);
    EXPECT_EQ(PatrolRouteLogic::RouteId(3, true), 2);
}

TEST(PatrolRouteLogic, StepsBecomeRows)
{
    using Row = PatrolRouteLogic::Row;
    const auto row = [](int action, int speed, bool keep, const char* duration, int preset, const char* pause) {
        Row made;
        made.action = action;
        made.speed = speed;
        made.keepRotating = keep;
        made.duration = QString::fromLatin1(duration);
        made.preset = preset;
        made.pause = QString::fromLatin1(pause);
        return made;
    };
    // Beans are built as (action, pause, duration, speed). A preset step becomes a row with action
    // 10 and its preset and pause. A movement step and the 0x0901 step after it become one row:
    // the duration comes from the first, the pause from the second's duration field, and the speed
    // is shown one lower (4 becomes 3). With keep rotating, no duration or pause is shown. A
    // 0x0901 step that does not follow a movement is dropped.
    const struct {
        const char* name;
        std::list<CTrackBean> steps;
        QList<Row> rows;
    } cases[] = {
        {"preset step", {CTrackBean(3, 4000, 0, 0)}, {row(10, -1, false, "", 3, "4000")}},
        {"movement with its stop",
         {CTrackBean(0x0502, 0, 2500, 4), CTrackBean(0x0901, 0, 1200, 4)},
         {row(1, 3, false, "2500", -1, "1200")}},
        {"keep rotating: no pause",
         {CTrackBean(0x0302, 0, 0, 9), CTrackBean(0x0901, 0, 800, 9)},
         {row(8, 8, true, "", -1, "")}},
        {"a stop first is skipped",
         {CTrackBean(0x0901, 0, 500, 1), CTrackBean(2, 100, 0, 0)},
         {row(10, -1, false, "", 2, "100")}},
        {"a stop after a preset step is skipped",
         {CTrackBean(2, 100, 0, 0), CTrackBean(0x0901, 0, 500, 1), CTrackBean(5, 200, 0, 0)},
         {row(10, -1, false, "", 2, "100"), row(10, -1, false, "", 5, "200")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Row> rows = PatrolRouteLogic::StepsToRows(c.steps);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].action, c.rows[i].action) << i;
            EXPECT_EQ(rows[i].speed, c.rows[i].speed) << i;
            EXPECT_EQ(rows[i].keepRotating, c.rows[i].keepRotating) << i;
            EXPECT_EQ(rows[i].duration, c.rows[i].duration) << i;
            EXPECT_EQ(rows[i].preset, c.rows[i].preset) << i;
            EXPECT_EQ(rows[i].pause, c.rows[i].pause) << i;
        }
    }
}

TEST(PatrolRouteLogic, RowsBecomePresetStepsWithinTheLimit)
{
    std::list<CTrackBean> steps{CTrackBean(9, 9, 9, 9)};
    // Cells are (preset text, pause text). The number is read up to the first "[", so "12[a[b]"
    // gives action 12.
    const QList<QPair<QString, QString>> cells{{QStringLiteral("3[Gate]"), QStringLiteral("4000")},
                                               {QStringLiteral("12[a[b]"), QStringLiteral("10")},
                                               {QString(), QStringLiteral("10")}};
    // With a limit of 32 all three rows are read, and the empty third preset refuses the whole
    // save. The old single step is left in place.
    EXPECT_EQ(PatrolRouteLogic::RowsToSteps(cells, 32, steps), PatrolRouteLogic::kEmptyPreset);
    EXPECT_EQ(steps.size(), 1u) << "a refused save leaves the steps";
    // With a limit of 2 only the first two rows are read, so the empty third is never reached and
    // two preset steps replace the old one.
    ASSERT_EQ(PatrolRouteLogic::RowsToSteps(cells, 2, steps), PatrolRouteLogic::kOk);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps.front().m_nAction, 3);
    EXPECT_EQ(steps.front().m_nPause, 4000);
    EXPECT_EQ(steps.front().m_nDuration, 0);
    EXPECT_EQ(steps.front().m_nSpeed, 0);
    EXPECT_EQ(steps.back().m_nAction, 12);

    const std::list<CResourceBean> routes{{0, " "}, {3, "Gate"}, {5, "Gate"}};
    EXPECT_FALSE(PatrolRouteLogic::NameTaken(routes, QStringLiteral("Gate"), 3));
    EXPECT_TRUE(PatrolRouteLogic::NameTaken(routes, QStringLiteral("Gate"), 5));
    // The name comparison is case-sensitive: "gate" is not taken.
    EXPECT_FALSE(PatrolRouteLogic::NameTaken(routes, QStringLiteral("gate"), 4));
}

// The channel holds presets 1 "Door" (from the channel), 2 "Gate" and 3 "Yard", so preset combo
// index i shows preset i+1.
class PatrolEditorTest : public PtzDialogTest
{
protected:
    void SetUp() override
    {
        PtzDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        m_nCamera = AddPtzChannel(48);
        ASSERT_GE(m_nCamera, 0);
        ASSERT_EQ(Service()->PtzSetPreset(m_nCamera, CResourceBean(2, "Gate")), 0);
        ASSERT_EQ(Service()->PtzSetPreset(m_nCamera, CResourceBean(3, "Yard")), 0);
    }

    // An editor as the panel prepares it.
    std::unique_ptr<LivePatrolRoute> Editor(bool compact, const QString& routeText)
    {
        // SetCamera comes before the route text and LoadRoute. An empty text makes LoadRoute
        // prepare a new route.
        auto editor = std::make_unique<LivePatrolRoute>();
        editor->SetCamera(m_nCamera, compact);
        editor->m_strRouteText = routeText;
        editor->LoadRoute();
        return editor;
    }

    // Returns the text of the child VyEdit with that object name.
    static QString Text(LivePatrolRoute& editor, const char* field) { return editor.findChild<VyEdit*>(field)->text(); }

    // The rows as "preset text/pause".
    static QStringList Rows(LivePatrolRoute& editor)
    {
        QStringList rows;
        for (int i = 0; i < editor.GetRowCount(); ++i) {
            TableRowData* row = editor.GetRow(i);
            rows << row->PresetCombo()->currentText() + QLatin1Char('/') + row->PauseEdit()->text();
        }
        return rows;
    }

    // Adds rows with these presets (index into the camera's presets) and pauses.
    static void AddRows(LivePatrolRoute& editor, const QList<QPair<int, QString>>& rows)
    {
        // Each press appends a row, and the new row, the last one, is filled after it exists.
        for (const auto& wanted : rows) {
            editor.on_btnAddRoute_clicked();
            TableRowData* row = editor.GetRow(editor.GetRowCount() - 1);
            row->PresetCombo()->setCurrentIndex(wanted.first);
            row->PauseEdit()->setText(wanted.second);
        }
    }

    // A failed read counts as a test failure, with the id in the message.
    CCruiseBean Stored(int id)
    {
        Routes(m_nCamera);
        CCruiseBean route;
        route.m_nCruiseId = id;
        EXPECT_EQ(Service()->PtzGetCruise(m_nCamera, route), 0) << id;
        return route;
    }

    int m_nCamera = -1;
};

TEST_F(PatrolEditorTest, NewRouteReadsTheCamerasRoutes)
{
    // Each case gives the stored ids, the mode, and what the editor shows: number, name and row
    // count. With all fifteen ids taken, route 16 is loaded with its two steps as rows.
    const struct {
        const char* name;
        std::vector<int> ids;
        bool compact;
        const char* number;
        const char* routeName;
        int rows;
    } cases[] = {
        {"none", {}, false, "1", "", 0},
        {"gap", {2, 3, 5}, false, "3", "", 0},
        {"all taken", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, false, "15", "R16", 2},
        // The stand-in stores ids from 1: compact mode's 0 to 3 are the logic table's.
        {"compact, id 0 free", {1, 2}, true, "1", "1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every route is deleted first, so each case starts with only its own ids.
        for (const CResourceBean& route : Routes(m_nCamera))
            ASSERT_EQ(Service()->PtzDelCruise(m_nCamera, route.m_nId), 0);
        for (const int id : c.ids)
            ASSERT_EQ(StoreRoute(m_nCamera, id, "R" + std::to_string(id), {{1, 100}, {2, id * 10}}), 0) << id;
        auto editor = Editor(c.compact, QString());
        EXPECT_EQ(Text(*editor, "oNumber"), QString::fromLatin1(c.number));
        EXPECT_EQ(Text(*editor, "oName"), QString::fromLatin1(c.routeName));
        ASSERT_EQ(editor->GetRowCount(), c.rows);
        if (c.rows > 0) {
            const int last = c.ids.back();
            EXPECT_EQ(Rows(*editor),
                      (QStringList{QStringLiteral("1[Door]/100"), QStringLiteral("2[Gate]/%1").arg(last * 10)}));
        }
    }
}

TEST_F(PatrolEditorTest, LoadsTheListedRouteAndSavesItUnderItsName)
{
    // Ids 4 "Gate" and 2 "a[b" are stored. Shown numbers are the id minus 1, so "3[Gate]" refers
    // to id 4.
    ASSERT_EQ(StoreRoute(m_nCamera, 4, "Gate", {{3, 4000}, {7, 500}}), 0);
    ASSERT_EQ(StoreRoute(m_nCamera, 2, "a[b", {{2, 100}}), 0);
    Routes(m_nCamera);

    auto editor = Editor(false, QStringLiteral("3[Gate]"));
    EXPECT_EQ(Text(*editor, "oNumber"), QStringLiteral("3"));
    EXPECT_EQ(Text(*editor, "oName"), QStringLiteral("Gate"));
    // Preset 7 is unknown: its row shows the first preset.
    EXPECT_EQ(Rows(*editor), (QStringList{QStringLiteral("3[Yard]/4000"), QStringLiteral("1[Door]/500")}));
    TableRowData* row = editor->GetRow(0);
    // Rows loaded from preset steps are locked to Goto Preset, with no speed and the speed combo
    // disabled.
    EXPECT_EQ(row->ActionCombo()->currentIndex(), TableRowData::kGotoPreset);
    EXPECT_FALSE(row->ActionCombo()->isEnabled());
    EXPECT_EQ(row->SpeedCombo()->currentIndex(), -1);
    EXPECT_FALSE(row->SpeedCombo()->isEnabled());

    // A name with "[" loads whole and is saved as it was, not renamed.
    auto bracket = Editor(false, QStringLiteral("1[a[b]"));
    // The number stops at the first "[" and the name keeps the second "[", so "1[a[b]" names route
    // 1 "a[b".
    EXPECT_EQ(Text(*bracket, "oName"), QStringLiteral("a[b"));
    QStringList sent;
    QObject::connect(bracket.get(), &LivePatrolRoute::sendPatrolRoute, [&](const QString& text) { sent << text; });
    QObject::connect(bracket.get(), &LivePatrolRoute::closeDlg, [&] { sent << QStringLiteral("close"); });
    // OK sends the route text first, then closeDlg.
    bracket->on_btnOK_clicked();
    EXPECT_EQ(sent, (QStringList{QStringLiteral("1[a[b]"), QStringLiteral("close")}));
    // Number 1 is written to id 2, keeping the name. The list still has only the two stored
    // routes.
    EXPECT_EQ(Stored(2).m_strName, "a[b");
    std::list<CResourceBean> names;
    for (const CResourceBean& route : Routes(m_nCamera))
        names.push_back(route);
    EXPECT_EQ(names.size(), 2u) << "no route was added";
}

TEST_F(PatrolEditorTest, TextsWithoutANumberLoadNothing)
{
    ASSERT_EQ(StoreRoute(m_nCamera, 2, "Gate", {{1, 100}}), 0);
    Routes(m_nCamera);
    // None of these texts starts with a number before "[", so LoadRoute fills no field and adds no
    // row.
    for (const char* text : {"Gate", "Gate]", "]"}) {
        SCOPED_TRACE(text);
        auto editor = Editor(false, QString::fromLatin1(text));
        EXPECT_TRUE(Text(*editor, "oNumber").isEmpty());
        EXPECT_TRUE(Text(*editor, "oName").isEmpty());
        EXPECT_EQ(editor->GetRowCount(), 0);
    }
}

TEST_F(PatrolEditorTest, LoadedMovementStepsBecomePresetRowsThatBlockSaving)
{
    // A pan right with its stop, then a preset step.
    ASSERT_EQ(StoreRoute(m_nCamera, 2, "Mixed", {{0x0502, 0}, {0x0901, 0}, {3, 700}}), 0);
    Routes(m_nCamera);
    // Id 2 is shown as number 1.
    auto editor = Editor(false, QStringLiteral("1[Mixed]"));
    ASSERT_EQ(editor->GetRowCount(), 2);
    TableRowData* moved = editor->GetRow(0);
    // The movement pair becomes one row shown as Goto Preset with no preset chosen, which OK
    // refuses as an empty preset.
    EXPECT_EQ(moved->ActionCombo()->currentIndex(), TableRowData::kGotoPreset);
    EXPECT_EQ(moved->PresetCombo()->currentIndex(), -1);
    EXPECT_EQ(Rows(*editor).at(1), QStringLiteral("3[Yard]/700"));
    const long long writes = PtzWrites();
    editor->on_btnOK_clicked();
    EXPECT_EQ(PopTexts().last(), QStringLiteral("The preset cannot be empty."));
    // The refusal comes before any write.
    EXPECT_EQ(PtzWrites(), writes);
}

TEST_F(PatrolEditorTest, OkWritesPresetStepsTheCameraStores)
{
    // On a camera without routes, a new route is number 1, stored as id 2.
    auto editor = Editor(false, QString());
    editor->findChild<VyEdit*>("oName")->setText(QStringLiteral("Round"));
    // Combo indices 1 and 2 are presets 2 and 3, and they are stored as actions 2 and 3.
    AddRows(*editor, {{1, QStringLiteral("4000")}, {2, QStringLiteral("1500")}});
    QStringList sent;
    QObject::connect(editor.get(), &LivePatrolRoute::sendPatrolRoute, [&](const QString& text) { sent << text; });
    QObject::connect(editor.get(), &LivePatrolRoute::closeDlg, [&] { sent << QStringLiteral("close"); });
    editor->on_btnOK_clicked();
    EXPECT_EQ(sent, (QStringList{QStringLiteral("1[Round]"), QStringLiteral("close")}));
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    const CCruiseBean stored = Stored(2);
    EXPECT_EQ(stored.m_strName, "Round");
    std::vector<std::pair<int, int>> steps;
    for (const CTrackBean& step : stored.m_oTrackList)
        steps.emplace_back(step.m_nAction, step.m_nPause);
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{2, 4000}, {3, 1500}}));
}

TEST_F(PatrolEditorTest, AFailedWriteKeepsTheEditorOpen)
{
    // Compact route 1 is id 0, which the stand-in's camera refuses.
    auto editor = Editor(true, QString());
    // In compact mode the name is the number itself, and the field is read-only.
    EXPECT_EQ(Text(*editor, "oName"), QStringLiteral("1"));
    EXPECT_TRUE(editor->findChild<VyEdit*>("oName")->isReadOnly());
    AddRows(*editor, {{1, QStringLiteral("4000")}});
    QSignalSpy sent(editor.get(), &LivePatrolRoute::sendPatrolRoute);
    QSignalSpy closed(editor.get(), &LivePatrolRoute::closeDlg);
    const int before = PopMessages().size();
    editor->on_btnOK_clicked();
    EXPECT_EQ(sent.count(), 0);
    EXPECT_EQ(closed.count(), 0);
    // The failed write leaves the result not Accepted, keeps the row, and stores no route.
    EXPECT_NE(editor->result(), QDialog::Accepted);
    ASSERT_EQ(PopMessages().size(), before + 1);
    EXPECT_EQ(PopMessages().last().kind, 0);
    EXPECT_EQ(editor->GetRowCount(), 1);
    EXPECT_TRUE(Routes(m_nCamera).empty());
}

TEST_F(PatrolEditorTest, RefusedSavesPostTheirTextAndWriteNothing)
{
    // Id 2 "Gate" exists, so every new route here gets number 2 and the name "Gate" is taken.
    ASSERT_EQ(StoreRoute(m_nCamera, 2, "Gate", {{1, 100}}), 0);
    // Each case breaks one rule: an empty name, no rows, a taken name, or a row without a preset.
    const struct {
        const char* name;
        int rows;
        bool preset;
        const char* message;
    } cases[] = {
        {"", 1, true, "Please input a route name."},
        {"Hall", 0, true, "The list cannot be empty."},
        {"Gate", 1, true, "The route name already exists. Please try again."},
        {"Hall", 1, false, "The preset cannot be empty."},
    };
    const long long writes = PtzWrites();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto editor = Editor(false, QString());
        ASSERT_EQ(Text(*editor, "oNumber"), QStringLiteral("2"));
        editor->findChild<VyEdit*>("oName")->setText(QString::fromLatin1(c.name));
        for (int i = 0; i < c.rows; ++i)
            AddRows(*editor, {{c.preset ? 0 : -1, QStringLiteral("10")}});
        editor->on_btnOK_clicked();
        EXPECT_EQ(PopTexts().last(), QString::fromLatin1(c.message));
        EXPECT_NE(editor->result(), QDialog::Accepted);
    }
    // None of the refused saves wrote to the camera.
    EXPECT_EQ(PtzWrites(), writes);
}

TEST_F(PatrolEditorTest, AddStopsAtTheStepLimit)
{
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact);
        auto editor = Editor(compact, QString());
        // The step limit is 8 in compact mode and 32 otherwise. The press past it posts the limit
        // text and adds nothing.
        const int limit = compact ? 8 : 32;
        for (int i = 0; i < limit; ++i)
            editor->on_btnAddRoute_clicked();
        EXPECT_EQ(editor->GetRowCount(), limit);
        const int before = PopMessages().size();
        editor->on_btnAddRoute_clicked();
        EXPECT_EQ(editor->GetRowCount(), limit);
        ASSERT_EQ(PopMessages().size(), before + 1);
        EXPECT_EQ(PopTexts().last(), QStringLiteral("The number of actions in mode route reached the upper limit."));

        // A new row: Goto Preset locked, no speed, no preset chosen, pause 10000.
        TableRowData* row = editor->GetRow(0);
        EXPECT_FALSE(row->CheckBox()->isChecked());
        EXPECT_EQ(row->ActionCombo()->currentIndex(), TableRowData::kGotoPreset);
        EXPECT_FALSE(row->KeepRotatingBox()->isEnabled());
        EXPECT_TRUE(row->DurationEdit()->text().isEmpty());
        EXPECT_FALSE(row->DurationEdit()->isEnabled());
        EXPECT_TRUE(row->PresetCombo()->isEnabled());
        EXPECT_EQ(row->PresetCombo()->currentIndex(), -1);
        // The combo lists the camera's three presets.
        EXPECT_EQ(row->PresetCombo()->count(), 3);
        EXPECT_EQ(row->PauseEdit()->text(), QStringLiteral("10000"));
        auto* table = editor->findChild<QTableWidget*>("tableWidget");
        EXPECT_EQ(table->rowHeight(0), 25);
        // The preset combo sits in column 5.
        EXPECT_EQ(table->cellWidget(0, 5), row->PresetCombo());
    }
}

TEST_F(PatrolEditorTest, RowButtonsMoveTheCheckedRow)
{
    auto editor = Editor(false, QString());
    // Checks every row through the header, pressing it a second time if the first press unchecked
    // them, then deletes the checked rows. It repeats until the table is empty and then adds rows
    // a to d.
    const auto reset = [&] {
        while (editor->GetRowCount() > 0) {
            editor->widgetHeaderClicked(0);
            if (!editor->GetRow(0)->CheckBox()->isChecked())
                editor->widgetHeaderClicked(0);
            editor->on_btnDelRoute_clicked();
        }
        AddRows(
            *editor,
            {{0, QStringLiteral("1")}, {1, QStringLiteral("2")}, {2, QStringLiteral("3")}, {0, QStringLiteral("4")}});
    };
    const QString a = QStringLiteral("1[Door]/1"), b = QStringLiteral("2[Gate]/2"), c = QStringLiteral("3[Yard]/3"),
                  d = QStringLiteral("1[Door]/4");
    // Up and down move the checked row one place, and the check follows it. At an edge nothing
    // moves. Top and bottom move the row to that end. With no row checked, kSelectRow is posted
    // and the order stays.
    const struct {
        const char* name;
        int checked;  // -1 none
        void (LivePatrolRoute::*button)();
        QStringList rows;
        int checkedAfter;
        bool message;
    } cases[] = {
        {"up", 2, &LivePatrolRoute::on_btnUp_clicked, {a, c, b, d}, 1, false},
        {"up at the top", 0, &LivePatrolRoute::on_btnUp_clicked, {a, b, c, d}, 0, false},
        {"down", 1, &LivePatrolRoute::on_btnDown_clicked, {a, c, b, d}, 2, false},
        {"down at the bottom", 3, &LivePatrolRoute::on_btnDown_clicked, {a, b, c, d}, 3, false},
        {"set top", 3, &LivePatrolRoute::on_btnTop_clicked, {d, a, b, c}, 0, false},
        {"set bottom", 0, &LivePatrolRoute::on_btnBottom_clicked, {b, c, d, a}, 3, false},
        {"set bottom of the last", 3, &LivePatrolRoute::on_btnBottom_clicked, {a, b, c, d}, 3, false},
        {"set bottom without a check", -1, &LivePatrolRoute::on_btnBottom_clicked, {a, b, c, d}, -1, true},
        {"set top without a check", -1, &LivePatrolRoute::on_btnTop_clicked, {a, b, c, d}, -1, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        reset();
        if (test.checked >= 0)
            editor->GetRow(test.checked)->CheckBox()->setChecked(true);
        const int before = PopMessages().size();
        (editor.get()->*test.button)();
        EXPECT_EQ(Rows(*editor), test.rows);
        // Exactly the row at checkedAfter is checked afterwards, and -1 means none is.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(editor->GetRow(i)->CheckBox()->isChecked(), i == test.checkedAfter) << i;
        EXPECT_EQ(PopMessages().size(), before + (test.message ? 1 : 0));
        if (test.message) {
            EXPECT_EQ(PopTexts().last(), QString::fromLatin1(kSelectRow));
        }
    }

    // Two checked rows are no selection either.
    reset();
    editor->GetRow(0)->CheckBox()->setChecked(true);
    editor->GetRow(2)->CheckBox()->setChecked(true);
    // Two checked rows do not count as a single selection.
    editor->on_btnUp_clicked();
    EXPECT_EQ(PopTexts().last(), QString::fromLatin1(kSelectRow));
    // Delete removes the checked rows.
    editor->on_btnDelRoute_clicked();
    // Rows 0 and 2 (a and c) are deleted, leaving b and d, and the table shrinks to two rows.
    EXPECT_EQ(Rows(*editor), (QStringList{b, d}));
    EXPECT_EQ(editor->findChild<QTableWidget*>("tableWidget")->rowCount(), 2);
}

TEST_F(PatrolEditorTest, HeaderCheckBoxTogglesEveryRow)
{
    auto editor = Editor(false, QString());
    // With no rows the header toggle does nothing.
    editor->widgetHeaderClicked(0);  // no rows: nothing to do
    AddRows(*editor, {{0, QStringLiteral("1")}, {1, QStringLiteral("2")}, {2, QStringLiteral("3")}});
    editor->GetRow(1)->CheckBox()->setChecked(true);
    auto* header = editor->findChild<QTableWidget*>("tableWidget")->horizontalHeader();
    const auto checks = [&] {
        QList<bool> states;
        for (int i = 0; i < editor->GetRowCount(); ++i)
            states << editor->GetRow(i)->CheckBox()->isChecked();
        return states;
    };
    // Only row 1 is checked, so pressing section 0 checks all three rows. Section 3 is ignored.
    // Section 0 again, with all rows checked, unchecks all of them.
    Q_EMIT header->sectionPressed(0);
    EXPECT_EQ(checks(), (QList<bool>{true, true, true}));
    Q_EMIT header->sectionPressed(3);
    EXPECT_EQ(checks(), (QList<bool>{true, true, true}));
    Q_EMIT header->sectionPressed(0);
    EXPECT_EQ(checks(), (QList<bool>{false, false, false}));
}

TEST_F(PatrolEditorTest, SetPatrolDialogFramesTheEditorAndItsCloseWritesNothing)
{
    const long long writes = PtzWrites();
    for (const char* how : {"Cancel", "title", "Escape"}) {
        SCOPED_TRACE(how);
        SetPatrolDlg dialog(&m_oMain);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("PopDialog"));
        EXPECT_EQ(dialog.size(), QSize(770, 442));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set Patrol"));
        auto* tabs = dialog.findChild<QTabWidget*>("tabWidget");
        ASSERT_EQ(tabs->count(), 1);
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("Patrol Route Info"));
        EXPECT_EQ(tabs->currentIndex(), 0);
        // There is only one page, so index 1 gives null.
        EXPECT_EQ(dialog.GetTabPage(1), nullptr);
        auto* editor = qobject_cast<LivePatrolRoute*>(dialog.GetTabPage(0));
        ASSERT_NE(editor, nullptr);
        // QTabWidget keeps its pages in an internal stacked widget, so the tab widget is two
        // parents up.
        EXPECT_EQ(editor->parentWidget()->parentWidget(), tabs);
        editor->SetCamera(m_nCamera, false);
        editor->LoadRoute();
        editor->findChild<VyEdit*>("oName")->setText(QStringLiteral("Hall"));
        AddRows(*editor, {{0, QStringLiteral("10")}});
        // closeDlg is wired to close, so only a save in the editor would close the dialog this
        // way.
        QObject::connect(editor, &LivePatrolRoute::closeDlg, &dialog, &QWidget::close);
        AnswerNextModal([how, editor](QWidget* shown) {
            // Return in the name field presses no button: no row is added.
            QTest::keyClick(editor->findChild<VyEdit*>("oName"), Qt::Key_Return);
            EXPECT_EQ(editor->GetRowCount(), 1);
            if (QByteArray(how) == "title")
                static_cast<SetPatrolDlg*>(shown)->OnCloseWindow();
            else if (QByteArray(how) == "Escape")
                QTest::keyClick(editor->findChild<VyEdit*>("oName"), Qt::Key_Escape);
            else
                Click(shown, "Cancel");
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_EQ(PtzWrites(), writes);
    // Nothing was stored, even though a named route with one row was ready.
    EXPECT_TRUE(Routes(m_nCamera).empty());
}

TEST_F(PatrolEditorTest, SavedThroughTheDialogClosesIt)
{
    SetPatrolDlg dialog(&m_oMain);
    auto* editor = qobject_cast<LivePatrolRoute*>(dialog.GetTabPage(0));
    editor->SetCamera(m_nCamera, false);
    editor->LoadRoute();
    editor->findChild<VyEdit*>("oName")->setText(QStringLiteral("Hall"));
    AddRows(*editor, {{2, QStringLiteral("10")}});
    QObject::connect(editor, &LivePatrolRoute::closeDlg, &dialog, &QWidget::close);
    // OK saves the editor's route, and closeDlg then closes the dialog.
    AnswerNextModal([](QWidget* shown) { Click(shown, "OK"); });
    dialog.exec();
    EXPECT_FALSE(dialog.isVisible());
    const std::list<CResourceBean> routes = Routes(m_nCamera);
    ASSERT_EQ(routes.size(), 1u);
    // The first route on the camera is number 1, stored as id 2.
    EXPECT_EQ(routes.front().m_nId, 2);
    EXPECT_EQ(routes.front().m_strName, "Hall");
}

TEST_F(PatrolEditorTest, ATwentyCharacterCjkRouteNameComesBackCutAtACharacter)
{
    // Twenty copies of a 3-byte character. The camera keeps 31 bytes, so only the first ten are
    // stored.
    const QString name = QString(20, QChar(0x5DE1));
    auto editor = Editor(false, QString());
    editor->findChild<VyEdit*>("oName")->setText(name);
    AddRows(*editor, {{0, QStringLiteral("10")}});
    // The name was set from code, past the field's bound, and is cut when it is saved.
    editor->on_btnOK_clicked();
    const std::list<CResourceBean> routes = Routes(m_nCamera);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(QString::fromStdString(routes.front().m_strName), name.left(10));
}

TEST_F(PatrolEditorTest, RouteNamesAreCheckedAndReportedAsTheCameraKeepsThem)
{
    const QString ten(10, QChar(0x5DE1));
    {
        auto editor = Editor(false, QString());
        VyEdit* name = editor->findChild<VyEdit*>("oName");
        Type(name, QString(20, QChar(0x5DE1)));
        EXPECT_EQ(name->text(), ten) << "31 bytes hold ten whole characters";
        AddRows(*editor, {{0, QStringLiteral("10")}});
        QSignalSpy sent(editor.get(), &LivePatrolRoute::sendPatrolRoute);
        editor->on_btnOK_clicked();
        ASSERT_EQ(sent.count(), 1);
        EXPECT_EQ(sent.at(0).at(0).toString(), QStringLiteral("1[%1]").arg(ten));
    }
    // A second route whose longer name the camera would cut to the first one's is refused.
    auto editor = Editor(false, QString());
    // Twelve characters cut to ten equal the first route's name, so the second save is refused as
    // taken.
    editor->findChild<VyEdit*>("oName")->setText(ten + QString(2, QChar(0x5DE1)));
    AddRows(*editor, {{0, QStringLiteral("10")}});
    QSignalSpy sent(editor.get(), &LivePatrolRoute::sendPatrolRoute);
    const int before = PopMessages().size();
    editor->on_btnOK_clicked();
    EXPECT_EQ(sent.count(), 0);
    ASSERT_EQ(PopMessages().size(), before + 1);
    EXPECT_EQ(PopTexts().last(), QStringLiteral("The route name already exists. Please try again."));
    // Only the first route is on the camera.
    EXPECT_EQ(Routes(m_nCamera).size(), 1u);
}

TEST_F(PatrolEditorTest, UnreadableCameraLeavesTheFieldsEmpty)
{
    LivePatrolRoute editor;
    editor.SetCamera(9999, false);
    // Device 9999 was never added. LoadRoute returns 8, leaves the number empty and posts error
    // text 8.
    EXPECT_EQ(editor.LoadRoute(), 8);
    EXPECT_TRUE(Text(editor, "oNumber").isEmpty());
    EXPECT_EQ(PopTexts().last(), TxtErrCode::GetInstance()->GetText(8));
}

}  // namespace

TEST_F(PatrolEditorTest, EveryColumnShowsItsWholeHeaderUnderTheShippedLook)
{
    UseShippedLook();
    auto editor = Editor(false, QString());
    AddRows(*editor, {{0, QStringLiteral("3000")}});
    editor->show();
    auto* table = editor->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    ASSERT_NE(table, nullptr);
    // The grab's image is not checked here. The column widths below are read after it.
    GrabShipped(editor.get(), QStringLiteral("ptz-patrol-route-editor"));
    QHeaderView* header = table->horizontalHeader();
    // Every column except the last must be at least as wide as its header's size hint.
    for (int column = 0; column < table->columnCount() - 1; ++column) {
        EXPECT_GE(table->columnWidth(column), header->sectionSizeHint(column))
            << table->horizontalHeaderItem(column)->text().toStdString();
    }
    // The last column takes what is left: its header is whole in sight, not scrolled off.
    const int last = table->columnCount() - 1;
    // The last column's header must end inside the table's viewport.
    EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSizeHint(last), table->viewport()->width());
}
