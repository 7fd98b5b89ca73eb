#include "mc/db/mc_pagedcondition.h"

CPagedCondition::CPagedCondition(const char* table, const char* timeColumn, const char* idColumn)
    : m_strTable(table), m_strOrder(std::string(" ORDER BY ") + timeColumn + " DESC, " + idColumn + " DESC")
{}

std::string CPagedCondition::Set(const char* condition)
{
    QMutexLocker lock(&m_oMutex);
    m_strCondition = condition != nullptr ? condition : "";
    return m_strCondition;
}

std::string CPagedCondition::SelectText(bool paged, int offset, unsigned count) const
{
    std::string sql = "SELECT * FROM " + m_strTable + " ";
    {
        QMutexLocker lock(&m_oMutex);
        if (!m_strCondition.empty()) {
            // On lines of its own and in parentheses: a condition that ends in a line comment or an
            // OR cannot take the order and the page limit with it.
            sql += " WHERE (\n";
            sql += m_strCondition;
            sql += "\n)";
        }
    }
    sql += m_strOrder;
    if (paged && count > 0) {
        sql += " LIMIT " + std::to_string(count) + " OFFSET " + std::to_string(offset);
    }
    return sql;
}
