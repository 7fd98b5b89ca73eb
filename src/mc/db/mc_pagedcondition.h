#pragma once

#include "common/common_export.h"

#include <QMutex>

#include <string>

// The condition of a paged reader: stored by its query, read by every page, from any thread.
// Pages run newest first; the row id breaks ties between rows of the same second, so pages
// neither repeat nor skip.
class VYM_SVC_EXPORT CPagedCondition
{
public:
    CPagedCondition(const char* table, const char* timeColumn, const char* idColumn);

    // Stores the condition (null: none) and answers the stored text.
    std::string Set(const char* condition);
    // The query of the stored condition, from offset; count 0 (or paged false) reads every row.
    std::string SelectText(bool paged, int offset, unsigned count) const;

private:
    const std::string m_strTable;
    const std::string m_strOrder;
    std::string m_strCondition;
    mutable QMutex m_oMutex;  // guards the condition
};
