// The split grid over 64 panes: built-in and custom layouts, corrupt stored layouts, maximise and
// swap, on the real service's custom split store.
#include "gui/live/split_grid.h"

#include "api/api_service.h"
#include "db/db_scoped.h"
#include "mc/db/mc_manager.h"
#include "support/vym_gui_env.h"

#include <QGridLayout>
#include <QSettings>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <list>
#include <map>
#include <ostream>
#include <string>
#include <utility>

// Readable failures.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

constexpr int kPanes = SplitGrid::kPaneCount;

class SplitGridTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pLayout = new QGridLayout(&m_oHost);
        for (int i = 0; i < kPanes; ++i) {
            m_oPanes[static_cast<size_t>(i)] = new QWidget(&m_oHost);
            m_oPanes[static_cast<size_t>(i)]->setObjectName(QString::number(i));
        }
    }

    // The cells of the layout row by row ("0 0 1 / 0 0 2 / 3 4 5"), each holding the number of the
    // pane widget covering it, "." where none does, "*" where several do; over the rows and columns
    // that have stretch 1.
    QString Cells() const
    {
        const int rows = StretchedRows();
        const int columns = StretchedColumns();
        std::map<std::pair<int, int>, QString> cells;
        for (int item = 0; item < m_pLayout->count(); ++item) {
            int row = 0;
            int column = 0;
            int rowSpan = 0;
            int columnSpan = 0;
            m_pLayout->getItemPosition(item, &row, &column, &rowSpan, &columnSpan);
            const QString name = m_pLayout->itemAt(item)->widget()->objectName();
            for (int r = row; r < row + rowSpan; ++r) {
                for (int c = column; c < column + columnSpan; ++c) {
                    QString& cell = cells[{r, c}];
                    cell = cell.isEmpty() ? name : QStringLiteral("*");
                }
            }
        }
        QStringList lines;
        for (int r = 0; r < rows; ++r) {
            QStringList line;
            for (int c = 0; c < columns; ++c) {
                const auto it = cells.find({r, c});
                line << (it == cells.end() ? QStringLiteral(".") : it->second);
            }
            lines << line.join(QLatin1Char(' '));
        }
        // Anything placed outside the stretched part shows up as an extra mark.
        for (const auto& cell : cells) {
            if (cell.first.first >= rows || cell.first.second >= columns) {
                lines << QStringLiteral("outside");
                break;
            }
        }
        return lines.join(QStringLiteral(" / "));
    }

    // Rows with stretch 1 must come first and the rest of the eight be 0; -1 when they do not.
    int StretchedRows() const
    {
        return Stretched([this](int k) { return m_pLayout->rowStretch(k); });
    }
    int StretchedColumns() const
    {
        return Stretched([this](int k) { return m_pLayout->columnStretch(k); });
    }
    static int Stretched(const std::function<int(int)>& stretch)
    {
        int n = 0;
        while (n < SplitGrid::kMaxSide && stretch(n) == 1) {
            ++n;
        }
        for (int k = n; k < SplitGrid::kMaxSide; ++k) {
            if (stretch(k) != 0) {
                return -1;
            }
        }
        return n;
    }

    // Panes shown are exactly those in the layout, and they are panes 0 to count - 1 unless one is
    // maximised.
    ::testing::AssertionResult ShownAreInLayout() const
    {
        for (int i = 0; i < kPanes; ++i) {
            QWidget* pane = m_oPanes[static_cast<size_t>(i)];
            const bool inLayout = m_pLayout->indexOf(pane) >= 0;
            if (inLayout == pane->isHidden()) {
                return ::testing::AssertionFailure()
                       << "pane " << i << (inLayout ? " hidden in" : " shown out of") << " the layout";
            }
        }
        return ::testing::AssertionSuccess();
    }

    void UseSlot(int slot, const QVariant& id) const
    {
        QSettings settings(AppPath(QStringLiteral("config.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("CustomSplit/CustomSplitId%1").arg(slot + 1), id);
        settings.sync();
    }

    // Stores a layout through the facade: every cell its own pane but those given a split id.
    int SaveLayout(int id, int rows, int columns, int count, const std::map<int, int>& marks) const
    {
        CCustomSplitInfo info;
        info.m_nId = id;
        info.m_strName = "layout " + std::to_string(id);
        info.m_nRows = rows;
        info.m_nColumns = columns;
        info.m_nWndCount = count;
        std::list<CCustomSplitBean> cells(static_cast<size_t>(kPanes));
        int k = 0;
        for (CCustomSplitBean& cell : cells) {
            const auto mark = marks.find(k++);
            if (mark != marks.end()) {
                cell.m_nSplitId = mark->second;
            }
        }
        return Service()->CustomSplitSaveInfo(info, cells);
    }

    // Writes straight into the store, past the facade's checks.
    static int Sql(const std::string& sql)
    {
        IConnection* connection = CDbDriverManager::GetConnection();
        if (connection == nullptr) {
            return -1;
        }
        CDbStatementPtr statement(connection, connection->OpenStatement(sql));
        return statement.get() == nullptr ? -1 : statement->ExecuteUpdate();
    }

    QWidget** Panes() { return m_oPanes.data(); }

    QWidget m_oHost;
    QGridLayout* m_pLayout = nullptr;
    std::array<QWidget*, kPanes> m_oPanes{};
};

QString Square(int n)
{
    QStringList lines;
    for (int r = 0; r < n; ++r) {
        QStringList line;
        for (int c = 0; c < n; ++c) {
            line << QString::number(r * n + c);
        }
        lines << line.join(QLatin1Char(' '));
    }
    return lines.join(QStringLiteral(" / "));
}

}  // namespace

TEST_F(SplitGridTest, EveryModeShowsItsPanesInItsCells)
{
    // Custom slots: 1 and 2 name the seeded 3 x 3 and 4 x 4 layouts of single cells, 3 is missing,
    // 4 names the seeded 6 x 6 one, 5 names a layout the store does not hold.
    UseSlot(0, 1);
    UseSlot(1, 2);
    UseSlot(3, 4);
    UseSlot(4, 99);
    const struct {
        int mode;
        int result;
        int panes;
        QString cells;
    } cases[] = {
        {-1, SplitGrid::kOnePane, 1, "0"},
        {0, SplitGrid::kOk, 1, "0"},
        {1, SplitGrid::kOnePane, 1, "0"},
        {2, SplitGrid::kOk, 4, "0 1 / 2 3"},
        {3, SplitGrid::kOk, 4, "0 1 1 / 0 1 1 / 0 2 3"},
        {4, SplitGrid::kOk, 5, "0 1 2 / 0 1 3 / 0 1 4"},
        {5, SplitGrid::kOk, 6, "0 0 1 / 0 0 2 / 3 4 5"},
        {6, SplitGrid::kOnePane, 1, "0"},
        {7, SplitGrid::kOk, 8, "0 0 0 1 / 0 0 0 2 / 0 0 0 3 / 4 5 6 7"},
        {8, SplitGrid::kOk, 9, Square(3)},
        {9, SplitGrid::kOk, 10, "0 0 0 0 1 / 0 0 0 0 2 / 0 0 0 0 3 / 0 0 0 0 4 / 5 6 7 8 9"},
        {10, SplitGrid::kOk, 10, "0 0 1 1 / 0 0 1 1 / 2 3 4 5 / 6 7 8 9"},
        {11, SplitGrid::kOk, 13, "0 1 2 3 / 4 5 5 6 / 7 5 5 8 / 9 10 11 12"},
        {12, SplitGrid::kOk, 16, Square(4)},
        {13, SplitGrid::kOk, 17, "0 1 2 3 4 / 5 6 6 6 7 / 8 6 6 6 9 / 10 6 6 6 11 / 12 13 14 15 16"},
        {14, SplitGrid::kOk, 25, Square(5)},
        {15, SplitGrid::kOk, 32,
         "0 0 1 1 2 3 4 / 0 0 1 1 5 6 7 / 8 8 9 9 9 10 11 / 8 8 9 9 9 12 13 / 14 15 9 9 9 16 17 / "
         "18 19 20 21 22 23 24 / 25 26 27 28 29 30 31"},
        {16, SplitGrid::kOk, 36, Square(6)},
        {17, SplitGrid::kOk, 64, Square(8)},
        {18, SplitGrid::kOk, 9, Square(3)},
        {19, SplitGrid::kOk, 16, Square(4)},
        {20, SplitGrid::kOnePane, 1, "0"},
        {21, SplitGrid::kOk, 36, Square(6)},
        {22, SplitGrid::kOnePane, 1, "0"},
        {23, SplitGrid::kOnePane, 1, "0"},
    };
    SplitGrid grid(Panes(), m_pLayout);
    // Each mode is reached from 17 and from 0, so nothing of a bigger or smaller one stays behind.
    for (const int before : {17, 0}) {
        for (const auto& c : cases) {
            ASSERT_EQ(grid.SetSplit(before, true), SplitGrid::kOk);
            EXPECT_EQ(grid.SetSplit(c.mode, false), c.result) << c.mode;
            EXPECT_EQ(grid.GetSplitMode(), c.mode);
            EXPECT_EQ(grid.GetPaneCount(), c.panes) << c.mode;
            EXPECT_EQ(Cells(), c.cells) << c.mode;
            EXPECT_EQ(m_pLayout->count(), c.panes) << c.mode;
            EXPECT_TRUE(ShownAreInLayout()) << c.mode;
        }
    }
}

TEST_F(SplitGridTest, NewGridShowsTwoByTwoAndSameModeWithoutForceKeepsAMaximisedPane)
{
    SplitGrid grid(Panes(), m_pLayout);
    EXPECT_EQ(grid.GetSplitMode(), 2);
    EXPECT_EQ(grid.GetPaneCount(), 4);
    EXPECT_EQ(Cells(), "0 1 / 2 3");
    EXPECT_TRUE(ShownAreInLayout());

    ASSERT_EQ(grid.MaximizePane(3), SplitGrid::kOk);
    EXPECT_EQ(grid.SetSplit(2, false), SplitGrid::kOk);
    EXPECT_EQ(Cells(), "3");
    EXPECT_EQ(grid.GetPaneCount(), 1);
    EXPECT_EQ(grid.SetSplit(2, true), SplitGrid::kOk);
    EXPECT_EQ(Cells(), "0 1 / 2 3");
    EXPECT_TRUE(ShownAreInLayout());
}

TEST_F(SplitGridTest, MaximiseShowsOnePaneAloneAndRefreshBringsTheModeBack)
{
    SplitGrid grid(Panes(), m_pLayout);
    ASSERT_EQ(grid.SetSplit(12, false), SplitGrid::kOk);
    ASSERT_EQ(grid.MaximizePane(5), SplitGrid::kOk);
    EXPECT_EQ(Cells(), "5");
    EXPECT_EQ(grid.GetPaneCount(), 1);
    EXPECT_EQ(grid.GetSplitMode(), 12);
    EXPECT_TRUE(ShownAreInLayout());

    // Out of range: nothing changes.
    for (const int index : {-1, 64, 1000}) {
        EXPECT_EQ(grid.MaximizePane(index), SplitGrid::kErrBadPane) << index;
        EXPECT_EQ(Cells(), "5") << index;
    }
    // Another pane, also one beyond the mode's own, takes the place of the maximised one.
    ASSERT_EQ(grid.MaximizePane(40), SplitGrid::kOk);
    EXPECT_EQ(Cells(), "40");
    EXPECT_TRUE(ShownAreInLayout());

    EXPECT_EQ(grid.Refresh(), SplitGrid::kOk);
    EXPECT_EQ(Cells(), Square(4));
    EXPECT_EQ(grid.GetPaneCount(), 16);
    EXPECT_TRUE(ShownAreInLayout());
}

TEST_F(SplitGridTest, SwappedPanesTakeEachOthersCellsAndSpans)
{
    SplitGrid grid(Panes(), m_pLayout);
    ASSERT_EQ(grid.SetSplit(10, false), SplitGrid::kOk);
    // The owner swaps its array entries first, then the widgets in their new places.
    std::swap(m_oPanes[0], m_oPanes[5]);
    EXPECT_EQ(grid.SwapPanes(m_oPanes[0], m_oPanes[5]), SplitGrid::kOk);
    EXPECT_EQ(Cells(), "5 5 1 1 / 5 5 1 1 / 2 3 4 0 / 6 7 8 9");
    // Laid out again, every pane stands in the cell of its array index.
    EXPECT_EQ(grid.Refresh(), SplitGrid::kOk);
    EXPECT_EQ(Cells(), "5 5 1 1 / 5 5 1 1 / 2 3 4 0 / 6 7 8 9");
    EXPECT_TRUE(ShownAreInLayout());

    // Swapped with itself, nothing moves; with a pane outside the layout, the mode is laid out again.
    EXPECT_EQ(grid.SwapPanes(m_oPanes[1], m_oPanes[1]), SplitGrid::kOk);
    EXPECT_EQ(m_pLayout->count(), 10);
    ASSERT_EQ(grid.MaximizePane(2), SplitGrid::kOk);
    EXPECT_EQ(grid.SwapPanes(m_oPanes[2], m_oPanes[7]), SplitGrid::kRelaidOut);
    EXPECT_EQ(Cells(), "5 5 1 1 / 5 5 1 1 / 2 3 4 0 / 6 7 8 9");
    EXPECT_EQ(grid.SwapPanes(m_oPanes[2], nullptr), SplitGrid::kErrBadPane);
    EXPECT_TRUE(ShownAreInLayout());
}

TEST_F(SplitGridTest, CountsPickTheSmallestModeThatHoldsThem)
{
    const std::pair<int, int> cases[] = {{-5, -1}, {0, -1},  {1, 0},   {2, 2},   {4, 2},   {5, 8},
                                         {9, 8},   {10, 12}, {16, 12}, {17, 14}, {25, 14}, {26, 15},
                                         {32, 15}, {33, 16}, {36, 16}, {37, 17}, {64, 17}, {100, 17}};
    SplitGrid grid(Panes(), m_pLayout);
    for (const auto& c : cases) {
        EXPECT_EQ(SplitGrid::CountToSplitMode(c.first), c.second) << c.first;
    }
    ASSERT_EQ(grid.SetSplit(8, false), SplitGrid::kOk);
    EXPECT_EQ(grid.SetSplitByCount(0), -1);
    EXPECT_EQ(grid.GetSplitMode(), 8);
    EXPECT_EQ(Cells(), Square(3));
    EXPECT_EQ(grid.SetSplitByCount(20), 14);
    EXPECT_EQ(grid.GetSplitMode(), 14);
    EXPECT_EQ(Cells(), Square(5));
}

TEST_F(SplitGridTest, CustomLayoutsSavedThroughTheFacade)
{
    SplitGrid grid(Panes(), m_pLayout);
    UseSlot(2, 3);
    // Cells (0, 0), (0, 1), (1, 0) and (1, 1) joined.
    ASSERT_EQ(SaveLayout(3, 3, 3, 6, {{0, 7}, {1, 7}, {8, 7}, {9, 7}}), 0);
    EXPECT_EQ(grid.SetSplit(20, false), SplitGrid::kOk);
    EXPECT_EQ(Cells(), "0 0 1 / 0 0 2 / 3 4 5");
    EXPECT_EQ(grid.GetPaneCount(), 6);
    EXPECT_TRUE(ShownAreInLayout());

    // The same mode again reads the store again.
    std::map<int, int> all;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            all[r * 8 + c] = 2;
        }
    }
    ASSERT_EQ(SaveLayout(3, 4, 4, 1, all), 0);
    EXPECT_EQ(grid.SetSplit(20, false), SplitGrid::kOk);
    EXPECT_EQ(Cells(), "0 0 0 0 / 0 0 0 0 / 0 0 0 0 / 0 0 0 0");
    EXPECT_EQ(grid.GetPaneCount(), 1);

    // Two blocks side by side and one below, in an 8 x 8 layout.
    std::map<int, int> blocks = {{0, 1}, {1, 1}, {8, 1}, {9, 1}, {2, 4}, {3, 4}, {10, 4}, {11, 4}};
    for (int c = 0; c < 8; ++c) {
        blocks[7 * 8 + c] = 9;
    }
    ASSERT_EQ(SaveLayout(3, 8, 8, 51, blocks), 0);
    EXPECT_EQ(grid.SetSplit(20, false), SplitGrid::kOk);
    EXPECT_EQ(grid.GetPaneCount(), 51);
    EXPECT_EQ(Cells(),
              "0 0 1 1 2 3 4 5 / 0 0 1 1 6 7 8 9 / 10 11 12 13 14 15 16 17 / 18 19 20 21 22 23 24 25 / "
              "26 27 28 29 30 31 32 33 / 34 35 36 37 38 39 40 41 / 42 43 44 45 46 47 48 49 / "
              "50 50 50 50 50 50 50 50");
    // 51 of 64 panes shown; the rest hidden and out of the layout.
    EXPECT_TRUE(ShownAreInLayout());
    EXPECT_TRUE(m_oPanes[51]->isHidden());
}

TEST_F(SplitGridTest, CorruptOrMissingStoredLayoutsShowPaneZeroOrStayInBounds)
{
    SplitGrid grid(Panes(), m_pLayout);
    UseSlot(0, 1);
    const struct {
        const char* what;
        std::string sql;
        int result;
        int panes;
        QString cells;
    } cases[] = {
        {"rows 9", "UPDATE tbl_customsplit_param SET fl_splitrow=9 WHERE fl_customsplit_id=1", SplitGrid::kOnePane, 1,
         "0"},
        {"columns 9", "UPDATE tbl_customsplit_param SET fl_splitrow=3, fl_splitcol=9 WHERE fl_customsplit_id=1",
         SplitGrid::kOnePane, 1, "0"},
        {"rows 0", "UPDATE tbl_customsplit_param SET fl_splitrow=0, fl_splitcol=3 WHERE fl_customsplit_id=1",
         SplitGrid::kOnePane, 1, "0"},
        {"columns -1", "UPDATE tbl_customsplit_param SET fl_splitrow=3, fl_splitcol=-1 WHERE fl_customsplit_id=1",
         SplitGrid::kOnePane, 1, "0"},
        // The count the cells give is shown, not the stored one.
        {"window count 70", "UPDATE tbl_customsplit_param SET fl_splitcol=3, fl_splitnum=70 WHERE fl_customsplit_id=1",
         SplitGrid::kOk, 9, Square(3)},
        {"8 x 8 and window count 70",
         "UPDATE tbl_customsplit_param SET fl_splitrow=8, fl_splitcol=8 WHERE fl_customsplit_id=1", SplitGrid::kOk, 64,
         Square(8)},
        {"window count 0", "UPDATE tbl_customsplit_param SET fl_splitrow=2, fl_splitcol=2, fl_splitnum=0",
         SplitGrid::kOk, 4, "0 1 / 2 3"},
        // Split ids no editor writes; a block that is not a rectangle overlaps but stays in the grid.
        {"odd split ids",
         "UPDATE tbl_customsplit_screen SET fl_splitid=CASE fl_winid WHEN 0 THEN 100000 WHEN 1 THEN -7 "
         "WHEN 8 THEN 100000 ELSE -1 END WHERE fl_customsplit_id=1",
         SplitGrid::kOk, 3, "0 1 / 0 2"},
        {"L-shaped block",
         "UPDATE tbl_customsplit_screen SET fl_splitid=CASE fl_winid WHEN 1 THEN 5 WHEN 8 THEN 5 WHEN 9 THEN 5 "
         "ELSE -1 END WHERE fl_customsplit_id=1",
         SplitGrid::kOk, 3, "0 1 / 2 *"},
        {"a cell row missing", "DELETE FROM tbl_customsplit_screen WHERE fl_customsplit_id=1 AND fl_winid=63",
         SplitGrid::kOnePane, 1, "0"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Sql(c.sql), 0) << c.what;
        EXPECT_EQ(grid.SetSplit(18, false), c.result) << c.what;
        EXPECT_EQ(grid.GetSplitMode(), 18) << c.what;
        EXPECT_EQ(grid.GetPaneCount(), c.panes) << c.what;
        EXPECT_EQ(Cells(), c.cells) << c.what;
        EXPECT_TRUE(ShownAreInLayout()) << c.what;
    }

    // A missing key, a key that is not a number, a zero id.
    for (const QVariant& id : {QVariant(), QVariant(QStringLiteral("abc")), QVariant(0)}) {
        if (id.isValid()) {
            UseSlot(1, id);
        }
        EXPECT_EQ(grid.SetSplit(19, false), SplitGrid::kOnePane) << id.toString().toStdString();
        EXPECT_EQ(grid.GetSplitMode(), 19);
        EXPECT_EQ(Cells(), "0");
        EXPECT_TRUE(ShownAreInLayout());
    }
}

TEST_F(SplitGridTest, WithoutPanesOrLayoutNothingHappens)
{
    SplitGrid noLayout(Panes(), nullptr);
    SplitGrid noPanes(nullptr, m_pLayout);
    for (SplitGrid* grid : {&noLayout, &noPanes}) {
        EXPECT_EQ(grid->SetSplit(12, true), SplitGrid::kErrNoGrid);
        EXPECT_EQ(grid->Refresh(), SplitGrid::kErrNoGrid);
        EXPECT_EQ(grid->MaximizePane(0), SplitGrid::kErrNoGrid);
        EXPECT_EQ(grid->SwapPanes(m_oPanes[0], m_oPanes[1]), SplitGrid::kErrNoGrid);
        EXPECT_EQ(grid->GetPaneCount(), 0);
    }
    EXPECT_EQ(m_pLayout->count(), 0);
}
