#pragma once

class CLocalRecordPlanBean;
class CServerRecordPlanBean;

// When the recording plan page counts a plan as changed and asks before it leaves it.
class RecPlanCompare
{
public:
    // The plan state, the two flags, the store source or the week plan differ.
    static bool LocalChanged(const CLocalRecordPlanBean& saved, const CLocalRecordPlanBean& edited);
    // The store source or the week plan differ; the storage device alone does not count.
    static bool ServerChanged(const CServerRecordPlanBean& saved, const CServerRecordPlanBean& edited);
};
