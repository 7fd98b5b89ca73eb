#pragma once

#include <QDateTime>
#include <QString>

#include <list>
#include <string>

class CUserBean;

// The operation log page's query as a value: which filters are on, what they hold, and the condition
// text the service counts and pages with. Every typed text enters through the TxtRc builders, quoted
// and with LIKE wildcards escaped.
class LogQuery
{
public:
    static constexpr int kOk = 0;
    static constexpr int kErrTimeOrder = 1;  // the start is not earlier than the end
    static constexpr int kErrParam = 2;      // a time that cannot be converted

    // A filter counts only when its box is checked (and, for the lists, an item is current).
    bool byType = false;
    int type = 0;
    bool byModule = false;
    int module = 0;
    bool byUser = false;
    QString user;
    // Item data of the result list: 1 "Succeeded" (result 0), anything else "Failed" (any other).
    bool byResult = false;
    int result = 1;
    bool byDevice = false;
    QString device;
    bool byTime = false;
    QDateTime start;
    QDateTime end;

    // The filters' condition in their fixed order: type, module, user, result, device name, time.
    // kErrTimeOrder or kErrParam leave where empty.
    int BuildCondition(QString& where) const;

    // Appends what the session may see: everything at level 0; an Operator his own rows; anyone else
    // (an Administrator, or nobody logged in) his own rows and those of every Operator.
    static void AddVisibility(int sessionLevel, const std::string& sessionName, const std::list<CUserBean>& users,
                              QString& where);
};
