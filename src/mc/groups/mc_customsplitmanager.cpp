/*
 * Keeps custom split layouts in two tables: one parameter row per split id (name, rows, columns,
 * pane count) and, in tbl_customsplit_screen, one row per cell keyed by fl_winid. Reads fill the
 * caller's info only after the whole read succeeds, so a failed read leaves it unchanged. The
 * two-table read runs inside one transaction. Saves first pass CheckSplit, then update the
 * existing parameter row and all kCellCount cell rows in one transaction; they never insert, so a
 * split or cell without a row gives kNotFound. When the library loads, the layout helpers are
 * handed a reader that builds a fresh manager for each call.
 */
#include "mc/groups/mc_customsplitmanager.h"

#include "common/api_log.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/db/mc_dbmanager.h"
#include "util/api_util_layout.h"

#include <array>

namespace {

// CheckSplit returns this when the cell list does not hold exactly kCellCount entries;
// SaveSplitInfo returns it without logging.
constexpr int kWrongCellCount = 1;

// A new manager for each call; only the split row is read, not its cells.
int ReadSplitForLayouts(CCustomSplitInfo& info)
{
    return CCustomSplitManager().GetSplitInfo(info);
}

// The layout helpers count a custom split's panes with this manager's read; the manager keeps no
// state, so it is handed over when the library loads and answers alike before the start-up.
[[maybe_unused]] const CustomSplitReaderFn gfnNoReader = SetCustomSplitReader(&ReadSplitForLayouts);

// Reads the split row of info's id into info; 8 when there is none. The caller holds the
// connection.
int ReadSplit(IConnection* connection, CCustomSplitInfo& info)
{
    CDbStatementPtr statement(
        connection, connection->OpenStatement("SELECT * FROM tbl_customsplit_param WHERE fl_customsplit_id=$1"));
    if (statement.get() == nullptr) {
        VYM_ERROR("OpenStatement failed");
        return DB_ERR_STATEMENT;
    }
    statement->SetLong(1, info.m_nId);
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    if (!rows) {
        VYM_ERROR("ExecuteQuery faild");
        return DB_ERR_COMMAND;
    }
    // Next() gives 0 both at the end of the rows and on an error. GetError tells the two apart, so
    // a failed query is not reported as a missing split.
    if (rows->Next() == 0) {
        if (rows->GetError() != DB_OK) {
            VYM_ERROR("ExecuteQuery faild");
            return DB_ERR_COMMAND;
        }
        VYM_ERROR("custom split(id:%d) not found", info.m_nId);
        return CCustomSplitManager::kNotFound;
    }
    // Only these four fields are set; m_nId keeps the id the caller asked for.
    info.m_strName = rows->GetString("fl_customsplit_name");
    info.m_nRows = rows->GetLong("fl_splitrow");
    info.m_nColumns = rows->GetLong("fl_splitcol");
    info.m_nWndCount = rows->GetLong("fl_splitnum");
    return DB_OK;
}

// Runs one bound update; 8 when it matched no row.
int UpdateRow(IStatement* statement)
{
    const int result = statement->ExecuteUpdate();
    if (result != DB_OK) {
        VYM_ERROR("ExecuteUpdate failed");
        return result;
    }
    // An update can succeed yet match no row. That means the split or cell row does not exist,
    // because updates never create rows.
    return statement->GetUpdateCount() > 0 ? DB_OK : CCustomSplitManager::kNotFound;
}

}  // namespace

// The checks run in this order: cell count, each side within 1..kMaxSide, pane count within
// 1..rows*columns, then each cell's split id within -1..kCellCount-1. Example: 3 rows by 2 columns
// with m_nWndCount 7 fails, since 7 > 6, and gives kInvalidParam.
int CCustomSplitManager::CheckSplit(const CCustomSplitInfo& info, const std::list<CCustomSplitBean>& cells)
{
    if (cells.size() != static_cast<std::size_t>(kCellCount)) {
        return kWrongCellCount;
    }
    if (info.m_nRows < 1 || info.m_nRows > kMaxSide || info.m_nColumns < 1 || info.m_nColumns > kMaxSide) {
        return kInvalidParam;
    }
    if (info.m_nWndCount < 1 || info.m_nWndCount > info.m_nRows * info.m_nColumns) {
        return kInvalidParam;
    }
    for (const CCustomSplitBean& cell : cells) {
        if (cell.m_nSplitId < -1 || cell.m_nSplitId >= kCellCount) {
            return kInvalidParam;
        }
    }
    return 0;
}

// Reads into a copy so that info is untouched on any failure; a missing id gives kNotFound.
int CCustomSplitManager::GetSplitInfo(CCustomSplitInfo& info) const
{
    IConnection* connection = CDbManager::GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    CCustomSplitInfo read(info);
    const int result = ReadSplit(connection, read);
    if (result == DB_OK) {
        info = read;
    }
    return result;
}

// Rows are gathered in a local list and spliced onto the end of infos only after the loop ends
// without error. Entries already in infos are kept, so the caller clears the list if needed.
int CCustomSplitManager::GetTblSplitInfo(std::list<CCustomSplitInfo>& infos) const
{
    IConnection* connection = CDbManager::GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    std::list<CCustomSplitInfo> read;
    {
        CDbStatementPtr statement(
            connection, connection->OpenStatement("SELECT * FROM tbl_customsplit_param ORDER BY fl_customsplit_id"));
        if (statement.get() == nullptr) {
            VYM_ERROR("OpenStatement failed");
            return DB_ERR_STATEMENT;
        }
        CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
        if (!rows) {
            VYM_ERROR("ExecuteQuery faild");
            return DB_ERR_COMMAND;
        }
        while (rows->Next() != 0) {
            CCustomSplitInfo info;
            info.m_nId = rows->GetLong("fl_customsplit_id");
            info.m_strName = rows->GetString("fl_customsplit_name");
            info.m_nRows = rows->GetLong("fl_splitrow");
            info.m_nColumns = rows->GetLong("fl_splitcol");
            info.m_nWndCount = rows->GetLong("fl_splitnum");
            read.push_back(info);
        }
        // An error that stops Next() early is caught here, so a partial list is never handed out.
        if (rows->GetError() != DB_OK) {
            VYM_ERROR("ExecuteQuery faild");
            return DB_ERR_COMMAND;
        }
    }
    infos.splice(infos.end(), read);
    return DB_OK;
}

// Reads the split row and its cells and requires a row for every cell 0..kCellCount-1. Beans are
// appended to cells in cell order, with m_nWndId set to the cell index; cells is not cleared
// first.
int CCustomSplitManager::GetSplitInfo(CCustomSplitInfo& info, std::list<CCustomSplitBean>& cells) const
{
    IConnection* connection = CDbManager::GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    CCustomSplitInfo read(info);
    // Indexed by cell number. found marks the cells that have a row, and marks holds the split id
    // from that cell's first row.
    std::array<int, kCellCount> marks{};
    std::array<bool, kCellCount> found{};
    {
        // Held across both reads, so that a save on another thread cannot come in between.
        CDbTransaction snapshot(connection);
        const int result = ReadSplit(connection, read);
        if (result != DB_OK) {
            return result;
        }
        {
            CDbStatementPtr statement(
                connection, connection->OpenStatement("SELECT fl_winid, fl_splitid FROM tbl_customsplit_screen WHERE "
                                                      "fl_customsplit_id=$1 ORDER BY fl_winid, rowid"));
            if (statement.get() == nullptr) {
                VYM_ERROR("OpenStatement failed");
                return DB_ERR_STATEMENT;
            }
            statement->SetLong(1, read.m_nId);
            CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
            if (!rows) {
                VYM_ERROR("ExecuteQuery faild");
                return DB_ERR_COMMAND;
            }
            while (rows->Next() != 0) {
                const int cell = rows->GetLong(0);
                // The first row of a cell counts; rows outside the grid are not cells.
                if (cell >= 0 && cell < kCellCount && !found[static_cast<std::size_t>(cell)]) {
                    found[static_cast<std::size_t>(cell)] = true;
                    marks[static_cast<std::size_t>(cell)] = rows->GetLong(1);
                }
            }
            if (rows->GetError() != DB_OK) {
                VYM_ERROR("ExecuteQuery faild");
                return DB_ERR_COMMAND;
            }
        }
        snapshot.Commit();
    }
    // A missing cell is checked only after the transaction closes. Either way, info and cells stay
    // unchanged and kNotFound is returned.
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (!found[static_cast<std::size_t>(cell)]) {
            VYM_ERROR("custom split(id:%d) has no cell %d", read.m_nId, cell);
            return kNotFound;
        }
    }
    info = read;
    for (int cell = 0; cell < kCellCount; ++cell) {
        CCustomSplitBean bean;
        bean.m_nWndId = cell;
        bean.m_nSplitId = marks[static_cast<std::size_t>(cell)];
        cells.push_back(bean);
    }
    return DB_OK;
}

// Works on copies of info and cells. Only kInvalidParam is logged here; a wrong cell count is
// returned silently.
int CCustomSplitManager::SaveSplitInfo(CCustomSplitInfo info, std::list<CCustomSplitBean> cells) const
{
    const int check = CheckSplit(info, cells);
    if (check != 0) {
        if (check == kInvalidParam) {
            VYM_ERROR("invalid custom split(id:%d rows:%d cols:%d num:%d)", info.m_nId, info.m_nRows, info.m_nColumns,
                      info.m_nWndCount);
        }
        return check;
    }
    IConnection* connection = CDbManager::GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    // The split row and its 64 cells together, or nothing.
    CDbTransaction transaction(connection);
    {
        // The parameter row is updated first; if its id has no row, kNotFound returns before any
        // cell is touched.
        CDbStatementPtr statement(connection,
                                  connection->OpenStatement("UPDATE tbl_customsplit_param SET fl_customsplit_name=$1, "
                                                            "fl_splitrow=$2, fl_splitcol=$3, fl_splitnum=$4 WHERE "
                                                            "fl_customsplit_id=$5"));
        if (statement.get() == nullptr) {
            VYM_ERROR("OpenStatement failed");
            return DB_ERR_STATEMENT;
        }
        statement->SetString(1, info.m_strName);
        statement->SetLong(2, info.m_nRows);
        statement->SetLong(3, info.m_nColumns);
        statement->SetLong(4, info.m_nWndCount);
        statement->SetLong(5, info.m_nId);
        const int result = UpdateRow(statement.get());
        if (result != DB_OK) {
            return result;
        }
    }
    {
        CDbStatementPtr statement(connection,
                                  connection->OpenStatement("UPDATE tbl_customsplit_screen SET fl_splitid=$1 WHERE "
                                                            "fl_customsplit_id=$2 and fl_winid=$3"));
        if (statement.get() == nullptr) {
            VYM_ERROR("OpenStatement failed");
            return DB_ERR_STATEMENT;
        }
        // Each cell row is chosen by the bean's position in the list, not by its m_nWndId. For
        // example, the third bean always updates fl_winid 2.
        int cell = 0;
        for (const CCustomSplitBean& bean : cells) {
            statement->SetLong(1, bean.m_nSplitId);
            statement->SetLong(2, info.m_nId);
            statement->SetLong(3, cell);
            const int result = UpdateRow(statement.get());
            if (result != DB_OK) {
                // A cell row missing from an existing split is logged here, giving the split id
                // and cell index.
                if (result == kNotFound) {
                    VYM_ERROR("custom split(id:%d) has no cell %d", info.m_nId, cell);
                }
                return result;
            }
            ++cell;
        }
    }
    // Nothing counts as saved until Commit succeeds; its result is the method's result.
    const int result = transaction.Commit();
    if (result != DB_OK) {
        VYM_ERROR("Commit failed");
    }
    return result;
}
