#pragma once

#include "common/common_export.h"
#include "records/api_data_misc.h"

#include <list>

// The custom split layouts (tbl_customsplit_param) and their 8 x 8 cells (tbl_customsplit_screen).
// Every split has 64 cell rows, seeded with the schema; the manager reads and updates them and
// never inserts or deletes. It keeps no state: every call goes to the database.
class VYM_SVC_EXPORT CCustomSplitManager
{
public:
    static constexpr int kCellCount = 64;
    static constexpr int kMaxSide = 8;
    static constexpr int kInvalidParam = 2;
    static constexpr int kNotFound = 8;

    // Name, rows, columns and window count of the split whose id the record carries. 0; 8 when
    // no split has the id (the record unchanged); 1000, 1001 or 1003.
    int GetSplitInfo(CCustomSplitInfo& info) const;
    // Appends every split in ascending id. 0, 1000, 1001 or 1003; nothing appended on failure.
    int GetTblSplitInfo(std::list<CCustomSplitInfo>& infos) const;
    // As GetSplitInfo, then appends the 64 cells in cell order (window id = cell number). 8 when
    // the split or one of its cell rows is missing; on any failure nothing is appended.
    int GetSplitInfo(CCustomSplitInfo& info, std::list<CCustomSplitBean>& cells) const;
    // Stores the split's fields and its 64 merge marks (the cell at list position w is cell w)
    // in one transaction. 1 when the list does not hold 64 cells; 2 when rows or columns are not
    // 1..8, the window count not 1..rows x columns or a mark not -1 or 0..63; 8 when the split or
    // a cell row is missing; 1000, 1003 or the failing statement's code. Nothing is written
    // unless 0 is returned.
    int SaveSplitInfo(CCustomSplitInfo info, std::list<CCustomSplitBean> cells) const;

    // 0 when a save of the split and cells would be accepted, else 1 or 2 as SaveSplitInfo.
    static int CheckSplit(const CCustomSplitInfo& info, const std::list<CCustomSplitBean>& cells);
};
