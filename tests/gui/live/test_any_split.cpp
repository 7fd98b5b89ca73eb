// The custom split editor and the custom layout dialog on the real service's layout store: joins,
// cancels, shrinks, selections outside the grid, failed loads and stores, the "config.ini" keys and
// what the split grid makes of a confirmed layout.
#include "gui/live/any_split_cfg_dly.h"
#include "gui/live/any_split_widget.h"
#include "gui/live/split_list_delegate.h"
#include "gui/live/split_grid.h"
#include "gui/live/split_list_model_ex.h"
#include "gui/live/split_list_view_ex.h"

#include "api/api_service.h"
#include "db/db_scoped.h"
#include "gui/common/txt_err_code.h"
#include "mc/db/mc_manager.h"
#include "support/vym_gui_env.h"

#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <list>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSide = CAnySplitWidget::kSide;
constexpr int kCells = CAnySplitWidget::kCells;
// The editor is sized to 400 x 400, so CellCentre computes press points that land on the intended
// cells.
constexpr int kEditorSize = 400;

using Cells = std::array<int, kCells>;

// A GUI test fixture on the real service's custom-layout store. It drives the editor with
// synthetic mouse presses and reads the results back through the widget, the service, raw SQL and
// config.ini.
class AnySplitTest : public GuiTest
{
protected:
    // The editor alone, shown at a known size so that cells sit where the tests press.
    std::unique_ptr<CAnySplitWidget> MakeEditor() const
    {
        auto editor = std::make_unique<CAnySplitWidget>();
        editor->resize(kEditorSize, kEditorSize);
        editor->show();
        return editor;
    }

    static QPoint CellCentre(const CAnySplitWidget& editor, int row, int column)
    {
        // The cell size comes from the editor's current rows and columns. With 400 pixels and 4
        // columns, w is 100, so column 2's centre is x = 250.
        const double w = static_cast<double>(editor.width()) / editor.GetInfo().m_nColumns;
        const double h = static_cast<double>(editor.height()) / editor.GetInfo().m_nRows;
        return QPoint(static_cast<int>((column + 0.5) * w), static_cast<int>((row + 0.5) * h));
    }

    static void Select(CAnySplitWidget& editor, const QPoint& from, const QPoint& to)
    {
        // The press and release are sent with no move in between, so the editor sees only the two
        // end points of the selection.
        QTest::mousePress(&editor, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseRelease(&editor, Qt::LeftButton, Qt::NoModifier, to);
    }

    static void SelectCells(CAnySplitWidget& editor, int r1, int c1, int r2, int c2)
    {
        Select(editor, CellCentre(editor, r1, c1), CellCentre(editor, r2, c2));
    }

    static Cells EditorCells(const CAnySplitWidget& editor)
    {
        Cells cells{};
        for (int i = 0; i < kCells; ++i) {
            // Flattens the cells row by row: index i is row i / kSide and column i % kSide, with
            // the cell's join number or -1.
            cells[static_cast<size_t>(i)] = editor.GetCell(i / kSide, i % kSide).m_nSplitId;
        }
        return cells;
    }

    // Each number on exactly one full rectangle of the array; "" when that holds.
    static std::string Malformed(const Cells& cells)
    {
        // Only numbers 0 to kCells - 1 are checked, so unjoined cells (-1) are ignored. A number
        // passes when its count equals the area of its bounding box. For example, cells (1,1),
        // (1,2), (2,1) and (2,2) give a 2 x 2 box holding 4 cells, which passes; cells (0,0) and
        // (1,1) alone give 2 cells in a box of 4, which fails.
        for (int number = 0; number < kCells; ++number) {
            int top = kSide, left = kSide, bottom = -1, right = -1, count = 0;
            for (int i = 0; i < kCells; ++i) {
                if (cells[static_cast<size_t>(i)] == number) {
                    top = std::min(top, i / kSide);
                    bottom = std::max(bottom, i / kSide);
                    left = std::min(left, i % kSide);
                    right = std::max(right, i % kSide);
                    ++count;
                }
            }
            if (count != 0 && count != (bottom - top + 1) * (right - left + 1)) {
                return "number " + std::to_string(number) + " is not one rectangle";
            }
        }
        return std::string();
    }

    // What the store holds for a layout: its cells, or an empty optional-like flag.
    bool Stored(int id, Cells& cells, CCustomSplitInfo* record = nullptr) const
    {
        CCustomSplitInfo info;
        info.m_nId = id;
        std::list<CCustomSplitBean> beans;
        // Returns false when the service cannot load the layout, for instance after its parameter
        // row has been deleted; the cells are left untouched then.
        if (Service()->CustomSplitGetInfo(info, beans) != 0) {
            return false;
        }
        size_t k = 0;
        // Cells are copied in the order the service lists the beans.
        for (const CCustomSplitBean& bean : beans) {
            cells[k++] = bean.m_nSplitId;
        }
        if (record != nullptr) {
            *record = info;
        }
        return true;
    }

    // Runs a statement straight on the store, bypassing the service. It returns -1 when there is
    // no connection or the statement did not open, and otherwise the update's result, which
    // callers expect to be 0.
    static int Sql(const std::string& sql)
    {
        IConnection* connection = CDbDriverManager::GetConnection();
        if (connection == nullptr) {
            return -1;
        }
        CDbStatementPtr statement(connection, connection->OpenStatement(sql));
        return statement.get() == nullptr ? -1 : statement->ExecuteUpdate();
    }

    // A sixth layout, with its 64 cells.
    static void AddLayout(int id)
    {
        // The parameter row records a 2 x 2 layout with 4 windows named 'extra'.
        ASSERT_EQ(Sql("INSERT INTO tbl_customsplit_param(fl_customsplit_id, fl_customsplit_name, fl_splitrow, "
                      "fl_splitcol, fl_splitnum) VALUES(" +
                      std::to_string(id) + ", 'extra', 2, 2, 4)"),
                  0);
        // One screen row per window id from 0 to kCells - 1, all unjoined (-1).
        for (int w = 0; w < kCells; ++w) {
            ASSERT_EQ(Sql("INSERT INTO tbl_customsplit_screen(fl_customsplit_id, fl_winid, fl_splitid) VALUES(" +
                          std::to_string(id) + ", " + std::to_string(w) + ", -1)"),
                      0);
        }
    }

    static void RemoveLayoutRow(int id)
    {
        // Deletes only the parameter row and leaves the screen rows in place; the tests expect
        // loads and stores of that id to fail afterwards.
        ASSERT_EQ(Sql("DELETE FROM tbl_customsplit_param WHERE fl_customsplit_id = " + std::to_string(id)), 0);
    }

    QMap<QString, QVariant> Keys() const
    {
        // Reads the CustomSplit group of the test's config.ini; the map is empty when no key was
        // written.
        QMap<QString, QVariant> keys;
        QSettings settings(AppPath(QStringLiteral("config.ini")), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("CustomSplit"));
        for (const QString& key : settings.childKeys()) {
            keys.insert(key, settings.value(key));
        }
        return keys;
    }

    void SetUp() override
    {
        GuiTest::SetUp();
        // Routes pop-up messages to the recording hook with m_oMain as parent, so tests can read
        // them with PopMessages.
        RegisterPopInfo(&m_oMain);
    }

    static QString LastMessage()
    {
        const QList<PopMsg> messages = PopMessages();
        // Returns the text of the newest pop-up, or an empty string when none was shown.
        return messages.isEmpty() ? QString() : messages.back().text;
    }

    QWidget m_oMain;
};

TEST_F(AnySplitTest, JoinCancelAndShrinkFollowTheirRules)
{
    auto editor = MakeEditor();
    ASSERT_TRUE(editor->HasLayout());
    ASSERT_EQ(editor->GetInfo().m_nId, 1);
    // Resizes the grid to 8 x 8 before the spy is attached, so the spy counts only the signals of
    // the edits below.
    editor->OnChangeRowsColSlots(8);
    QSignalSpy counts(editor.get(), &CAnySplitWidget::ChangeSplitNumSigs);
    EXPECT_EQ(editor->CountWindows(), 64);

    SelectCells(*editor, 1, 1, 2, 2);
    editor->OnMergeSlots();
    ASSERT_EQ(counts.count(), 1);
    // Joining a 2 x 2 block turns 4 windows into 1: 64 - 4 + 1 = 61.
    EXPECT_EQ(counts.back().at(1).toInt(), 61);
    const int first = editor->GetCell(1, 1).m_nSplitId;
    EXPECT_EQ(first, 0);

    // Overlapping the joined window dissolves all of it, also its cells outside the selection.
    SelectCells(*editor, 2, 2, 3, 4);
    // The new selection covers 2 rows by 3 columns, 6 cells, and overlaps the old window at (2,2).
    // The old window dissolves and frees number 0, which the new window takes; the count becomes
    // 64 - 6 + 1 = 59.
    editor->OnMergeSlots();
    EXPECT_EQ(editor->GetCell(1, 1).m_nSplitId, -1);
    EXPECT_EQ(editor->GetCell(2, 2).m_nSplitId, 0) << "the lowest number nobody carries";
    EXPECT_EQ(counts.back().at(1).toInt(), 64 - 6 + 1);

    // Cancel inside one window dissolves the whole window.
    SelectCells(*editor, 3, 3, 3, 3);
    editor->OnCancelMergeSlots();
    for (int i = 0; i < kCells; ++i) {
        EXPECT_EQ(EditorCells(*editor)[static_cast<size_t>(i)], -1) << i;
    }
    EXPECT_EQ(counts.back().at(1).toInt(), 64);

    // A shrink cuts a window at the edge; the cut part keeps its number, the number stays in use,
    // and a selection recorded before the shrink still applies to all its cells.
    SelectCells(*editor, 2, 2, 5, 5);
    editor->OnMergeSlots();
    const int cut = editor->GetCell(2, 2).m_nSplitId;
    SelectCells(*editor, 6, 6, 7, 7);
    // Shrinking to 4 x 4 cuts the 4 x 4 window at (2,2) down to (2,2)-(3,3), 4 cells, giving 16 -
    // 4 + 1 = 13 windows. The earlier selection (6,6)-(7,7) now lies outside the grid.
    editor->OnChangeRowsColSlots(4);
    EXPECT_EQ(editor->GetCell(2, 2).m_nSplitId, cut);
    EXPECT_EQ(editor->GetCell(4, 4).m_nSplitId, -1);
    EXPECT_EQ(editor->GetCell(5, 2).m_nSplitId, -1);
    EXPECT_EQ(editor->CountWindows(), 16 - 4 + 1);
    // The remembered selection is joined even though it is outside the shrunk grid, and it gets a
    // number other than the one the cut window keeps.
    editor->OnMergeSlots();
    EXPECT_EQ(editor->GetCell(7, 7).m_nSplitId, editor->GetCell(6, 6).m_nSplitId);
    EXPECT_NE(editor->GetCell(6, 6).m_nSplitId, cut);
    EXPECT_EQ(Malformed(EditorCells(*editor)), "");
}

TEST_F(AnySplitTest, AReleaseOutsideTheGridSelectsNothing)
{
    auto editor = MakeEditor();
    // A 4 x 4 grid whose top-left 2 x 2 block is joined; every release outside the grid must leave
    // this as it is.
    editor->OnChangeRowsColSlots(4);
    SelectCells(*editor, 0, 0, 1, 1);
    editor->OnMergeSlots();
    const Cells before = EditorCells(*editor);
    QSignalSpy counts(editor.get(), &CAnySplitWidget::ChangeSplitNumSigs);

    const struct {
        const char* what;
        QPoint release;
    } cases[] = {
        {"far below and right", QPoint(kEditorSize * 3, kEditorSize * 3)},
        {"far above and left", QPoint(-kEditorSize, -kEditorSize)},
        {"just past the right edge", QPoint(kEditorSize + 2, kEditorSize / 2)},
    };
    for (const auto& c : cases) {
        Select(*editor, CellCentre(*editor, 0, 0), c.release);
        // A release outside the grid clears the selection. Merge and cancel then change no cell
        // and emit no count signal.
        EXPECT_FALSE(editor->HasSelection()) << c.what;
        editor->OnMergeSlots();
        editor->OnCancelMergeSlots();
        EXPECT_EQ(EditorCells(*editor), before) << c.what;
        EXPECT_EQ(counts.count(), 0) << c.what;
    }
    // A release a few pixels above the grid still counts as row 0 (truncation toward zero).
    Select(*editor, CellCentre(*editor, 1, 2), QPoint(CellCentre(*editor, 0, 3).x(), -3));
    EXPECT_TRUE(editor->HasSelection());
    EXPECT_EQ(editor->GetSelection(), QRect(QPoint(2, 0), QPoint(3, 1)));
}

TEST_F(AnySplitTest, SeededRandomEditingKeepsEveryStoredLayoutWhole)
{
    auto editor = MakeEditor();
    // A fixed seed makes the 600 steps the same on every run, so a failure can be reproduced.
    std::mt19937 random(20261214);
    // What the store is allowed to hold per id: what the test saw stored last.
    std::map<int, Cells> shadow;
    for (int id = 1; id <= 5; ++id) {
        ASSERT_TRUE(Stored(id, shadow[id]));
    }
    std::vector<int> removed;
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

    for (int step = 0; step < 600; ++step) {
        // Snapshot of the open layout's id and cells before the step's action. A save during the
        // step may only write exactly these cells, since saving does not edit.
        const int openId = editor->GetInfo().m_nId;
        const Cells open = EditorCells(*editor);
        // Ten equally likely outcomes: select 20%, join 20%, cancel 10%, resize 10%, switch 20%,
        // save 10%, remove 10%.
        const int action = pick(0, 9);
        SCOPED_TRACE("step " + std::to_string(step) + " action " + std::to_string(action));
        switch (action) {
            case 0:
            case 1: {
                // End points range 40 pixels beyond each edge of the 400-pixel editor, so some
                // selections start or end outside the grid.
                const QPoint from(pick(-40, kEditorSize + 40), pick(-40, kEditorSize + 40));
                const QPoint to(pick(-40, kEditorSize + 40), pick(-40, kEditorSize + 40));
                Select(*editor, from, to);
                break;
            }
            case 2:
            case 3:
                editor->OnMergeSlots();
                break;
            case 4:
                editor->OnCancelMergeSlots();
                break;
            case 5:
                editor->OnChangeRowsColSlots(pick(1, 8));
                break;
            case 6:
            case 7:
                // Ids 1 to 6 are tried; this test never adds layout 6, so some switches are loads
                // that fail.
                editor->OnSetSplitInfoSlots(pick(1, 6));
                break;
            case 8:
                editor->OnSaveConfigSlots();
                break;
            default:
                // Now and then a layout's row goes, the open one included: loads and stores of it fail.
                if (step > 300 && pick(0, 3) == 0 && removed.size() < 3) {
                    const int id = pick(1, 5);
                    RemoveLayoutRow(id);
                    removed.push_back(id);
                }
                break;
        }
        ASSERT_EQ(Malformed(EditorCells(*editor)), "");
        ASSERT_GE(editor->GetInfo().m_nRows, 1);
        ASSERT_LE(editor->GetInfo().m_nRows, 8);
        for (auto& entry : shadow) {
            Cells now{};
            // A layout that no longer loads, because its row was removed, is left out of the
            // checks.
            if (!Stored(entry.first, now)) {
                continue;
            }
            ASSERT_EQ(Malformed(now), "") << "layout " << entry.first;
            // Only the open layout may have changed, and only into the editor's cells.
            if (now != entry.second) {
                ASSERT_EQ(entry.first, openId) << "layout " << entry.first << " took cells it never had";
                ASSERT_EQ(now, open) << "layout " << entry.first;
                entry.second = now;
            }
        }
    }
    // No step calls OnSureConfigSlots, so config.ini must still have no CustomSplit keys.
    EXPECT_TRUE(Keys().isEmpty()) << "only OK writes keys";
}

TEST_F(AnySplitTest, OkWritesTheKeysOfTheFirstFiveLayouts)
{
    AddLayout(6);
    auto editor = MakeEditor();
    ASSERT_TRUE(Keys().isEmpty());
    // Layout 6 becomes the open layout, so the confirm below has an open layout that is not among
    // the first five.
    ASSERT_EQ(editor->OnSetSplitInfoSlots(6), 0);
    ASSERT_EQ(editor->OnSaveConfigSlots(), 0);
    EXPECT_TRUE(Keys().isEmpty()) << "only OK writes keys";

    ASSERT_EQ(editor->OnSureConfigSlots(), 0);
    QMap<QString, QVariant> keys = Keys();
    EXPECT_EQ(keys.size(), 5);
    // The confirm writes CustomSplitId1 to CustomSplitId5 with ids 1 to 5. Splitposition is left
    // out because the open layout 6 has no slot.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(keys.value(QStringLiteral("CustomSplitId%1").arg(i)).toInt(), i);
    }
    EXPECT_FALSE(keys.contains(QStringLiteral("Splitposition"))) << "the sixth layout has no slot";

    ASSERT_EQ(editor->OnSetSplitInfoSlots(3), 0);
    ASSERT_EQ(editor->OnSureConfigSlots(), 0);
    // Splitposition is the zero-based slot of the open layout: id 3 sits in slot 2.
    EXPECT_EQ(Keys().value(QStringLiteral("Splitposition")).toInt(), 2);
    // The confirm leaves config.ini unreadable by group and others.
    EXPECT_EQ(QFile(AppPath(QStringLiteral("config.ini"))).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(AnySplitTest, ALayoutConfirmedHereIsWhatTheSplitGridShows)
{
    CAnySplitCfgDly dialog;
    dialog.show();
    CAnySplitWidget* editor = dialog.GetEditor();
    // The dialog opens on layout 1, a 3 x 3 grid. Joining its top-left 2 x 2 block gives 9 - 4 + 1
    // = 6 panes.
    ASSERT_EQ(editor->GetInfo().m_nRows, 3);
    SelectCells(*editor, 0, 0, 1, 1);
    dialog.findChild<QPushButton*>(QStringLiteral("oMerge"))->click();
    dialog.findChild<QPushButton*>(QStringLiteral("oOk"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const int position = Keys().value(QStringLiteral("Splitposition")).toInt();
    // Layout 1 fills the first slot, so the confirmed position is 0.
    EXPECT_EQ(position, 0);

    QWidget host;
    auto* layout = new QGridLayout(&host);
    std::array<QWidget*, kCells> panes{};
    for (QWidget*& pane : panes) {
        pane = new QWidget(&host);
    }
    // The grid reads custom layouts from config.ini: mode kFirstCustomMode + 0 selects slot 0, the
    // layout confirmed above.
    SplitGrid grid(panes.data(), layout);
    ASSERT_EQ(grid.SetSplit(SplitGrid::kFirstCustomMode + position, true), SplitGrid::kOk);
    EXPECT_EQ(grid.GetPaneCount(), 6);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    layout->getItemPosition(layout->indexOf(panes[0]), &row, &column, &rowSpan, &columnSpan);
    // The QRect takes column, row, column span, row span, so pane 0 covers the 2 x 2 top-left
    // block.
    EXPECT_EQ(QRect(column, row, columnSpan, rowSpan), QRect(0, 0, 2, 2));
}

TEST_F(AnySplitTest, WithoutALoadedLayoutNothingIsStoredAndOkRejects)
{
    // The first listed layout lost a cell row: it cannot be opened.
    ASSERT_EQ(Sql("DELETE FROM tbl_customsplit_screen WHERE fl_customsplit_id = 1 AND fl_winid = 0"), 0);
    Cells second{};
    ASSERT_TRUE(Stored(2, second));
    CAnySplitCfgDly dialog;
    dialog.show();
    CAnySplitWidget* editor = dialog.GetEditor();
    EXPECT_FALSE(editor->HasLayout());
    EXPECT_EQ(LastMessage(), TxtErrCode::GetInstance()->GetText(8));
    SelectCells(*editor, 0, 0, 1, 1);
    dialog.findChild<QPushButton*>(QStringLiteral("oMerge"))->click();
    dialog.findChild<QPushButton*>(QStringLiteral("oSave"))->click();
    EXPECT_EQ(PopMessages().back().kind, 0) << "nothing was saved";
    // With no layout open, a direct save returns kFailed, and layout 2's cells must not have taken
    // the unsaved join.
    EXPECT_EQ(editor->OnSaveConfigSlots(), CAnySplitWidget::kFailed);
    Cells now{};
    ASSERT_TRUE(Stored(2, now));
    EXPECT_EQ(now, second);

    // Switching opens the pressed layout without storing anything under its id.
    QSignalSpy names(editor, &CAnySplitWidget::sendNameRowCol);
    ASSERT_EQ(editor->OnSetSplitInfoSlots(2), 0);
    ASSERT_TRUE(Stored(2, now));
    EXPECT_EQ(now, second);
    ASSERT_EQ(names.count(), 1);
    // The signal's first argument is the id of the layout open before the switch; -1 means none
    // was open.
    EXPECT_EQ(names.front().front().toInt(), -1) << "no layout was open before";
    EXPECT_TRUE(editor->HasLayout());

    CAnySplitCfgDly fresh;
    fresh.show();
    // A fresh dialog opens on the broken layout 1 again, so OK has no layout to confirm, rejects
    // and writes no keys.
    fresh.findChild<QPushButton*>(QStringLiteral("oOk"))->click();
    EXPECT_EQ(fresh.result(), QDialog::Rejected);
    EXPECT_TRUE(Keys().isEmpty());
}

TEST_F(AnySplitTest, TheLayoutListShowsWholeCountsAndTheIconOnTheSelectedRowUnderTheShippedStyle)
{
    // Switches to the shipped style sheet, so column widths and icon drawing are measured under
    // it.
    UseShippedLook();
    CAnySplitCfgDly dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    CSplitListViewEx* view = dialog.GetListView();
    ASSERT_EQ(view->selectionModel()->selectedRows().size(), 1);
    const int selected = view->selectionModel()->selectedRows().front().row();

    // Each count needs the width the delegate asks for it under the style.
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.widget = view;
    // Every count must fit the width the delegate asks for under the style, and the three columns
    // together must fit the viewport.
    for (int row = 0; row < dialog.GetModel()->rowCount(); ++row) {
        const QModelIndex count = dialog.GetModel()->index(row, CSplitListModelEx::kCountColumn);
        EXPECT_GE(view->columnWidth(CSplitListModelEx::kCountColumn),
                  view->itemDelegate()->sizeHint(option, count).width())
            << count.data().toString().toStdString();
    }
    const int used = view->columnWidth(CSplitListModelEx::kIconColumn) +
                     view->columnWidth(CSplitListModelEx::kNameColumn) +
                     view->columnWidth(CSplitListModelEx::kCountColumn);
    EXPECT_LE(used, view->viewport()->width());

    // The icon's square on the selected row and on another: each holds more than the row's band colour.
    const QImage picture = GrabShipped(view, QStringLiteral("any-split-list"));
    const QPoint offset = view->viewport()->mapTo(view, QPoint(0, 0));
    for (const int row : {selected, selected == 0 ? 1 : 0}) {
        const QRect cell = view->visualRect(dialog.GetModel()->index(row, CSplitListModelEx::kIconColumn));
        // The icon is centred vertically in its row: top = row top + (row height - icon size) / 2.
        // With a 30-pixel row and a 20-pixel icon, the icon starts 5 pixels down.
        const int top = cell.top() + (CSplitListViewEx::kRowHeight - CSplitListDelegate::kIconSize) / 2;
        const QRect icon =
            QRect(CSplitListDelegate::kIconLeft, top, CSplitListDelegate::kIconSize, CSplitListDelegate::kIconSize)
                .translated(offset);
        QSet<QRgb> colours;
        for (int y = icon.top(); y <= icon.bottom(); ++y) {
            for (int x = icon.left(); x <= icon.right(); ++x) {
                colours.insert(picture.pixel(x, y));
            }
        }
        // More than two colours in the icon square shows that an icon was drawn over the row's
        // band colour.
        EXPECT_GT(colours.size(), 2) << "row " << row;
    }
}

// Each test gets a newly shown dialog. It is destroyed before the base TearDown, while the
// fixture's environment is still in place.
class AnySplitDialogTest : public AnySplitTest
{
protected:
    void SetUp() override
    {
        AnySplitTest::SetUp();
        m_pDialog = std::make_unique<CAnySplitCfgDly>();
        m_pDialog->show();
    }
    void TearDown() override
    {
        m_pDialog.reset();
        AnySplitTest::TearDown();
    }

    // The helpers find the name field, the size spin box and the buttons by object name.
    QLineEdit* Name() const { return m_pDialog->findChild<QLineEdit*>(QStringLiteral("oSplitName")); }
    QSpinBox* Size() const { return m_pDialog->findChild<QSpinBox*>(QStringLiteral("oRowColNum")); }
    void Click(const char* button) const { m_pDialog->findChild<QPushButton*>(QLatin1String(button))->click(); }
    int SelectedRow() const
    {
        const QModelIndexList rows = m_pDialog->GetListView()->selectionModel()->selectedRows();
        // Returns -1 unless exactly one row is selected.
        return rows.size() == 1 ? rows.front().row() : -1;
    }
    void PressRow(int row) const
    {
        CSplitListViewEx* view = m_pDialog->GetListView();
        // Clicks the centre of column 1 of the row, the name column.
        const QRect cell = view->visualRect(m_pDialog->GetModel()->index(row, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    QVariant ListCell(int row, int column) const { return m_pDialog->GetModel()->index(row, column).data(); }

    std::unique_ptr<CAnySplitCfgDly> m_pDialog;
};

TEST_F(AnySplitDialogTest, OpensOnTheFirstLayout)
{
    EXPECT_EQ(SelectedRow(), 0);
    // Layout 1 is named "3" and is 3 x 3. The fifth row is layout "7" with 7 x 7 = 49 windows.
    EXPECT_EQ(Name()->text(), QStringLiteral("3"));
    EXPECT_EQ(Size()->value(), 3);
    EXPECT_EQ(m_pDialog->GetEditor()->GetInfo().m_nId, 1);
    EXPECT_EQ(m_pDialog->GetModel()->rowCount(), 5);
    EXPECT_EQ(ListCell(4, CSplitListModelEx::kNameColumn).toString(), QStringLiteral("7"));
    EXPECT_EQ(ListCell(4, CSplitListModelEx::kCountColumn).toInt(), 49);
    EXPECT_EQ(m_pDialog->size(), QSize(CAnySplitCfgDly::kWidth, CAnySplitCfgDly::kHeight));
}

TEST_F(AnySplitDialogTest, PressingTheOpenRowStoresAndReloadsIt)
{
    CAnySplitWidget* editor = m_pDialog->GetEditor();
    SelectCells(*editor, 0, 0, 1, 2);
    // Selecting cells marks them with window id 1 before any join.
    ASSERT_EQ(editor->GetCell(1, 2).m_nWndId, 1);
    Name()->setText(QStringLiteral("renamed"));
    // Pressing the row that is already open stores it under the new name, then reloads it, which
    // clears the selection marks.
    PressRow(0);
    EXPECT_EQ(editor->GetCell(1, 2).m_nWndId, 0) << "the marks are cleared";
    EXPECT_EQ(editor->GetInfo().m_nId, 1);
    EXPECT_EQ(SelectedRow(), 0);
    CCustomSplitInfo stored;
    Cells cells{};
    ASSERT_TRUE(Stored(1, cells, &stored));
    EXPECT_EQ(stored.m_strName, "renamed");
    EXPECT_EQ(ListCell(0, CSplitListModelEx::kNameColumn).toString(), QStringLiteral("renamed"));
}

TEST_F(AnySplitDialogTest, AJoinShowsItsCountAtOnceAndASizeChangeDoesNot)
{
    SelectCells(*m_pDialog->GetEditor(), 0, 0, 1, 1);
    Click("oMerge");
    // The join shows 9 - 4 + 1 = 6 in the list at once.
    EXPECT_EQ(ListCell(0, CSplitListModelEx::kCountColumn).toInt(), 6);
    EXPECT_EQ(SelectedRow(), 0);
    Size()->setValue(5);
    // A size change leaves the listed count at 6. The cancel that follows dissolves the window on
    // the 5 x 5 grid and shows 25.
    EXPECT_EQ(ListCell(0, CSplitListModelEx::kCountColumn).toInt(), 6);
    Click("oCancleMerger");
    EXPECT_EQ(ListCell(0, CSplitListModelEx::kCountColumn).toInt(), 25);
}

TEST_F(AnySplitDialogTest, SaveReportsTheStoreAndClosingWritesNoKey)
{
    Name()->setText(QStringLiteral("kept"));
    Click("oSave");
    EXPECT_EQ(LastMessage(), QStringLiteral("Saved successfully."));
    // A successful save shows a kind 1 pop-up; a refused save shows kind 0 with error text 8.
    EXPECT_EQ(PopMessages().back().kind, 1);

    // A store the service refuses is reported as the refusal.
    RemoveLayoutRow(1);
    Click("oSave");
    EXPECT_EQ(LastMessage(), TxtErrCode::GetInstance()->GetText(8));
    EXPECT_EQ(PopMessages().back().kind, 0);
    Click("oOk");
    // With layout 1's row gone, OK's store fails, the dialog stays open and writes no keys.
    EXPECT_TRUE(m_pDialog->isVisible()) << "OK after a failed store stays open";
    EXPECT_TRUE(Keys().isEmpty());

    // Closing the window rejects the dialog and writes no keys.
    m_pDialog->OnCloseWindow();
    EXPECT_EQ(m_pDialog->result(), QDialog::Rejected);
    EXPECT_TRUE(Keys().isEmpty());
}

TEST_F(AnySplitDialogTest, SwitchingAwayFromARemovedLayoutKeepsItOpen)
{
    CAnySplitWidget* editor = m_pDialog->GetEditor();
    SelectCells(*editor, 0, 0, 1, 1);
    Click("oMerge");
    const Cells edited = EditorCells(*editor);
    RemoveLayoutRow(1);
    // The open layout's row is gone, so the switch to row 2 does not happen: the dialog keeps
    // layout 1, its unsaved join, row 0 selected and the name "3", and reports error 8.
    PressRow(2);
    EXPECT_EQ(editor->GetInfo().m_nId, 1);
    EXPECT_EQ(EditorCells(*editor), edited) << "the edits stay";
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(LastMessage(), TxtErrCode::GetInstance()->GetText(8));
    EXPECT_EQ(Name()->text(), QStringLiteral("3"));
}

TEST_F(AnySplitDialogTest, AFailedLoadKeepsTheOpenLayout)
{
    CAnySplitWidget* editor = m_pDialog->GetEditor();
    QSignalSpy names(editor, &CAnySplitWidget::sendNameRowCol);
    // Layout 3 loses its row, layout 4 a cell, layout 5 gets an impossible size.
    RemoveLayoutRow(3);
    ASSERT_EQ(Sql("DELETE FROM tbl_customsplit_screen WHERE fl_customsplit_id = 4 AND fl_winid = 9"), 0);
    ASSERT_EQ(Sql("UPDATE tbl_customsplit_param SET fl_splitrow = 9 WHERE fl_customsplit_id = 5"), 0);
    const struct {
        int row;
        int code;
    } cases[] = {{2, 8}, {3, 8}, {4, 1}};
    for (const auto& c : cases) {
        PressRow(c.row);
        // After each failed load the editor still shows layout 1 at 3 rows, row 0 stays selected,
        // a kind 0 message appears, and sendNameRowCol is never emitted.
        EXPECT_EQ(editor->GetInfo().m_nId, 1) << c.row;
        EXPECT_EQ(editor->GetInfo().m_nRows, 3) << c.row;
        EXPECT_EQ(SelectedRow(), 0) << c.row;
        EXPECT_EQ(LastMessage(), TxtErrCode::GetInstance()->GetText(c.code)) << c.row;
        EXPECT_EQ(PopMessages().back().kind, 0) << c.row;
    }
    EXPECT_EQ(names.count(), 0);
}

}  // namespace
