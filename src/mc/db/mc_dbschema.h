#pragma once

#include "common/common_export.h"

#include <string>
#include <vector>

// The database format: the statements that create it and the names it is made of. Table and
// column names formatted into SQL must be among these names.
class VYM_SVC_EXPORT CDbSchema
{
public:
    // The code's database version.
    static const char* const DB_VERSION;

    // The 25 base tables, in creation order, then the 8 base triggers.
    static const std::vector<std::string>& BaseStatements();
    // Statements of the upgrade steps that create objects.
    static const char* const CREATE_TVWALLSCREEN;
    static const char* const CREATE_TRG_TVWALLWND;
    static const char* const CREATE_LINKTVWALL;
    static const char* const CREATE_TRG_DEVICE_LINKTVWALL;
    static const char* const CREATE_TRG_ALARMLINK;
    static const char* const CREATE_CUSTOMSPLIT_PARAM;
    static const char* const CREATE_CUSTOMSPLIT_SCREEN;
    // Removes the stored, preset and output actions of a deleted linkage configuration; created at
    // every start so that it reaches databases of any version.
    static const char* const CREATE_TRG_ALARMLINK_ACTIONS;
    // A purged alarm takes its link records along, so a later alarm under a reused id starts
    // without them; the indexes serve that delete, the link-record look-ups and alarm paging.
    static const char* const CREATE_TRG_ALARM;
    static const char* const CREATE_IDX_LINKRECORD_ALARM;
    static const char* const CREATE_IDX_ALARM_TIME;
    // The operation log is paged by its time and row id like the alarms.
    static const char* const CREATE_IDX_LOG_TIME;

    static bool IsKnownTable(const std::string& name);
    static bool IsKnownColumn(const std::string& name);
};
