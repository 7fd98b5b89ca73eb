// Custom split layouts against the seeded database, and the facade's reads of them.

#include "test_groups_env.h"

#include "api/api_service.h"
#include "mc/groups/mc_customsplitmanager.h"
#include "support/vym_service_env.h"
#include "util/api_util.h"

#include <QSettings>

namespace {

// Checks custom split layouts through CCustomSplitManager against a seeded database: split headers
// in tbl_customsplit_param and per-cell marks in tbl_customsplit_screen. The tests show that reads
// append to the caller's lists, that a save validates first and changes nothing when it fails, and
// that absent or incomplete splits answer 8 and leave the outputs alone. The fixture builds split
// headers and cell lists, reads marks back, snapshots both tables as one string, and points a
// config.ini slot at a split so the layout utilities count its panes.
class SplitTest : public GroupTest
{
protected:
    // Every row of both tables as one text, to see that a call changed nothing.
    static std::string Tables()
    {
        IConnection* connection = CDbDriverManager::GetConnection();
        // The rows of each table are joined in rowid order with ';', and the two tables are
        // separated by '|'. An empty string comes back if no row is read.
        CDbStatementPtr statement(
            connection,
            connection->OpenStatement(
                "SELECT (SELECT group_concat(x, ';') FROM (SELECT fl_customsplit_id || ':' || fl_customsplit_name || "
                "':' || fl_splitrow || ':' || fl_splitcol || ':' || fl_splitnum AS x FROM tbl_customsplit_param "
                "ORDER BY rowid)) || '|' || (SELECT group_concat(y, ';') FROM (SELECT fl_customsplit_id || ':' || "
                "fl_winid || ':' || fl_splitid AS y FROM tbl_customsplit_screen ORDER BY rowid))"));
        CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
        return rows && rows->Next() != 0 ? rows->GetString(0) : std::string();
    }

    static CCustomSplitInfo Split(int id, const std::string& name, int rows, int columns, int count)
    {
        CCustomSplitInfo info;
        info.m_nId = id;
        info.m_strName = name;
        info.m_nRows = rows;
        info.m_nColumns = columns;
        info.m_nWndCount = count;
        return info;
    }

    // 64 cells, all panes of their own except those given a mark.
    static std::list<CCustomSplitBean> Cells(std::initializer_list<std::pair<int, int>> marks = {}, int count = 64)
    {
        std::list<CCustomSplitBean> cells(static_cast<std::size_t>(count));
        for (const auto& mark : marks) {
            auto it = cells.begin();
            // mark.first is a cell index and must be below count; mark.second becomes that cell's
            // split mark.
            std::advance(it, mark.first);
            it->m_nSplitId = mark.second;
        }
        return cells;
    }

    // The marks of cells in list order; cells read back also carry their cell number.
    static std::vector<int> Marks(const std::list<CCustomSplitBean>& cells, bool read = true)
    {
        std::vector<int> out;
        int position = 0;
        for (const CCustomSplitBean& cell : cells) {
            if (read) {
                // Cells read back carry m_nWndId equal to their position modulo 64, so a list
                // filled by two reads is checked as two runs of 0 to 63.
                EXPECT_EQ(cell.m_nWndId, position % 64);
            }
            ++position;
            out.push_back(cell.m_nSplitId);
        }
        return out;
    }

    void UseSlot(int slot, int splitId) const
    {
        QSettings settings(AppPath("config.ini"), QSettings::IniFormat);
        // Slots are stored one-based: slot 0 writes CustomSplitId1.
        settings.setValue(QStringLiteral("CustomSplit/CustomSplitId%1").arg(slot + 1), splitId);
        settings.sync();
    }

    CCustomSplitManager m_oSplits;
};

}  // namespace

TEST_F(SplitTest, SeededSplitsReadBackAndReadsAppend)
{
    std::list<CCustomSplitInfo> infos;
    ASSERT_EQ(m_oSplits.GetTblSplitInfo(infos), 0);
    ASSERT_EQ(m_oSplits.GetTblSplitInfo(infos), 0);
    // Two reads of the five seeded splits give 10 entries, since the second read appends to the
    // first.
    ASSERT_EQ(infos.size(), 10u);
    int n = 0;
    for (const CCustomSplitInfo& info : infos) {
        // Seeded split n % 5 + 1 is a square grid of side id + 2, named after that side: id 1 is
        // "3", 3 × 3, with 9 windows.
        const int side = n % 5 + 3;
        EXPECT_EQ(info.m_nId, n % 5 + 1);
        EXPECT_EQ(info.m_strName, std::to_string(side));
        EXPECT_EQ(info.m_nRows, side);
        EXPECT_EQ(info.m_nColumns, side);
        EXPECT_EQ(info.m_nWndCount, side * side);
        ++n;
    }
    for (int id = 1; id <= 5; ++id) {
        CCustomSplitInfo info;
        info.m_nId = id;
        std::list<CCustomSplitBean> cells;
        ASSERT_EQ(m_oSplits.GetSplitInfo(info, cells), 0) << id;
        ASSERT_EQ(m_oSplits.GetSplitInfo(info, cells), 0) << id;
        EXPECT_EQ(info.m_nWndCount, (id + 2) * (id + 2));
        // The two appended reads give 128 cells, 64 per read, all with mark -1.
        EXPECT_EQ(Marks(cells), std::vector<int>(128, -1)) << id;
    }
}

TEST_F(SplitTest, SaveReadsBackInCellOrder)
{
    // A 2 x 4 grid whose top-left 2 x 2 cells make one pane: 5 panes.
    const std::list<CCustomSplitBean> cells = Cells({{0, 0}, {1, 0}, {8, 0}, {9, 0}, {63, 63}});
    ASSERT_EQ(m_oSplits.SaveSplitInfo(Split(3, "wide", 2, 4, 5), cells), 0);

    CCustomSplitInfo info;
    info.m_nId = 3;
    std::list<CCustomSplitBean> read;
    ASSERT_EQ(m_oSplits.GetSplitInfo(info, read), 0);
    EXPECT_EQ(info.m_strName, "wide");
    EXPECT_EQ(info.m_nRows, 2);
    EXPECT_EQ(info.m_nColumns, 4);
    EXPECT_EQ(info.m_nWndCount, 5);
    // The marks read back match those written, in cell order.
    EXPECT_EQ(Marks(read), Marks(cells, false));

    // The other splits keep theirs.
    CCustomSplitInfo other;
    other.m_nId = 4;
    std::list<CCustomSplitBean> untouched;
    ASSERT_EQ(m_oSplits.GetSplitInfo(other, untouched), 0);
    EXPECT_EQ(Marks(untouched), std::vector<int>(64, -1));

    // The layout code of the slot that names the split counts its panes.
    UseSlot(0, 3);
    int count = 0;
    EXPECT_EQ(CCommonUtil::GetWndCountByCustomSplit(0, count), 0);
    EXPECT_EQ(count, 5);
    // Layout 18 comes to the same count as slot 0 here.
    EXPECT_EQ(CCommonUtil::GetWndCountByViewLayout(18), 5);
}

TEST_F(SplitTest, RefusedSavesWriteNothing)
{
    const std::string before = Tables();
    const struct {
        const char* what;
        CCustomSplitInfo info;
        std::list<CCustomSplitBean> cells;
        int result;
    } cases[] = {
        {"63 cells", Split(2, "x", 4, 4, 16), Cells({}, 63), 1},
        {"65 cells", Split(2, "x", 4, 4, 16), Cells({}, 65), 1},
        {"no rows", Split(2, "x", 0, 4, 4), Cells(), 2},
        {"nine rows", Split(2, "x", 9, 4, 16), Cells(), 2},
        {"no columns", Split(2, "x", 4, 0, 4), Cells(), 2},
        {"nine columns", Split(2, "x", 4, 9, 16), Cells(), 2},
        {"no window", Split(2, "x", 4, 4, 0), Cells(), 2},
        {"more windows than cells", Split(2, "x", 4, 4, 17), Cells(), 2},
        {"mark below -1", Split(2, "x", 4, 4, 16), Cells({{5, -2}}), 2},
        {"mark past the grid", Split(2, "x", 4, 4, 16), Cells({{5, 64}}), 2},
        {"absent split", Split(99, "x", 4, 4, 16), Cells(), 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_oSplits.SaveSplitInfo(c.info, c.cells), c.result) << c.what;
        // Every refused save leaves both tables exactly as they were.
        EXPECT_EQ(Tables(), before) << c.what;
    }
}

TEST_F(SplitTest, AFailingCellUpdateLeavesTheWholeSplit)
{
    Exec(
        "CREATE TRIGGER test_refuse_cell BEFORE UPDATE ON tbl_customsplit_screen WHEN NEW.fl_winid = 40 BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    const std::string before = Tables();
    // The trigger refuses the update of cell 40 after cells 0 and 39 could already be written. The
    // whole save fails, and the header name "changed" is undone as well.
    EXPECT_NE(m_oSplits.SaveSplitInfo(Split(2, "changed", 2, 2, 4), Cells({{0, 1}, {39, 1}, {41, 1}})), 0);
    EXPECT_EQ(Tables(), before);
}

TEST_F(SplitTest, AbsentSplitsAndCellsAnswerNotFound)
{
    // A split whose cell 17 is gone.
    Exec("DELETE FROM tbl_customsplit_screen WHERE fl_customsplit_id = 2 AND fl_winid = 17");
    const std::string before = Tables();
    for (const int id : {99, 2}) {
        CCustomSplitInfo info = Split(id, "mine", 1, 1, 1);
        std::list<CCustomSplitBean> cells = Cells({}, 3);
        // Not found leaves the caller's header and cell list as passed in.
        EXPECT_EQ(m_oSplits.GetSplitInfo(info, cells), 8) << id;
        EXPECT_EQ(cells.size(), 3u) << id;
        EXPECT_EQ(info.m_strName, "mine") << id;
        EXPECT_EQ(info.m_nWndCount, 1) << id;
        EXPECT_EQ(m_oSplits.SaveSplitInfo(Split(id, "new", 4, 4, 16), Cells()), 8) << id;
    }
    EXPECT_EQ(Tables(), before);

    CCustomSplitInfo info = Split(99, "mine", 1, 1, 1);
    EXPECT_EQ(m_oSplits.GetSplitInfo(info), 8);
    EXPECT_EQ(info.m_strName, "mine");
    // The service facade passes on the same code 8 and leaves the header alone.
    EXPECT_EQ(CServiceManager::GetInstance()->CustomSplitGetInfo(info), 8);
    EXPECT_EQ(info.m_nWndCount, 1);

    // A slot naming it falls back to four panes.
    UseSlot(1, 99);
    int count = -1;
    // A slot that names an absent split answers 1 and falls back to four panes; layout 19 follows
    // slot 1 the same way.
    EXPECT_EQ(CCommonUtil::GetWndCountByCustomSplit(1, count), 1);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(CCommonUtil::GetWndCountByViewLayout(19), 4);
}
