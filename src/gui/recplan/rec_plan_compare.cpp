/*
 * Compares a saved and an edited recording plan field by field with the beans' own != operators.
 * The local plan also compares its state and two flags; the server plan compares only the week
 * plan and the store source.
 */
#include "gui/recplan/rec_plan_compare.h"

#include "records/api_data_record.h"

bool RecPlanCompare::LocalChanged(const CLocalRecordPlanBean& saved, const CLocalRecordPlanBean& edited)
{
    return saved.m_nPlanState != edited.m_nPlanState || saved.m_nStoreFlag != edited.m_nStoreFlag ||
           saved.m_nHolidayFlag != edited.m_nHolidayFlag || saved.m_oStoreSrc != edited.m_oStoreSrc ||
           saved.m_oPlan != edited.m_oPlan;
}

bool RecPlanCompare::ServerChanged(const CServerRecordPlanBean& saved, const CServerRecordPlanBean& edited)
{
    return saved.m_oPlan != edited.m_oPlan || saved.m_oStoreSrc != edited.m_oStoreSrc;
}
