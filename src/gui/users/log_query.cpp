/*
 * Turns the log page's filter values into a condition text and narrows a condition to the rows the
 * session may see. BuildCondition fills only the filters that are switched on. AddVisibility
 * appends to whatever condition it is given and joins with AND when that condition is not empty.
 */
#include "gui/users/log_query.h"

#include "gui/common/txt_rc.h"
#include "gui/users/user_rules.h"
#include "records/api_data_user.h"

#include <QStringList>

namespace {

const QString kTypeField = QStringLiteral("fl_log_type");
const QString kModuleField = QStringLiteral("fl_log_module");
const QString kUserField = QStringLiteral("fl_log_user");
const QString kResultField = QStringLiteral("fl_log_result");
const QString kDeviceField = QStringLiteral("fl_log_devname");
const QString kTimeField = QStringLiteral("fl_log_time");

}  // namespace

int LogQuery::BuildCondition(QString& where) const
{
    where.clear();
    // Start must be strictly earlier than end, so equal times are rejected as well, before any
    // text is built.
    if (byTime && !(start < end)) {
        return kErrTimeOrder;
    }
    // Built in a local so that a failed time range returns with where still empty rather than half
    // filled.
    QString built;
    if (byType) {
        TxtRc::AddIntCondition(kTypeField, type, built);
    }
    if (byModule) {
        TxtRc::AddIntCondition(kModuleField, module, built);
    }
    if (byUser && !user.isEmpty()) {
        TxtRc::AddLikeCondition(kUserField, user, built);
    }
    if (byResult) {
        // The comparison against 0 depends on whether the list item's data is 1; per the header, 1
        // selects succeeded rows (result 0).
        TxtRc::AddIntCompare(result == 1, kResultField, 0, built);
    }
    if (byDevice && !device.isEmpty()) {
        TxtRc::AddLikeCondition(kDeviceField, device, built);
    }
    if (byTime && TxtRc::AddTimeRange(kTimeField, start, end, built) != TxtRc::kOk) {
        return kErrParam;
    }
    where = built;
    return kOk;
}

void LogQuery::AddVisibility(int sessionLevel, const std::string& sessionName, const std::list<CUserBean>& users,
                             QString& where)
{
    if (sessionLevel == UserRules::kSuperAdmin) {
        return;
    }
    const QString name = QString::fromStdString(sessionName);
    if (sessionLevel == UserRules::kOperator) {
        TxtRc::AddStringCompare(true, kUserField, name, where);
        return;
    }
    // Neither super administrator nor operator: the session's own name and every operator's name
    // go quoted into one IN list.
    QStringList names;
    for (const CUserBean& user : users) {
        if (user.m_strName == sessionName || user.m_nLevel == UserRules::kOperator) {
            names.append(TxtRc::QuoteText(QString::fromStdString(user.m_strName)));
        }
    }
    if (!where.isEmpty()) {
        where.append(QLatin1String("AND "));
    }
    where.append(kUserField + QLatin1String(" IN (") + names.join(QLatin1Char(',')) + QLatin1Char(')'));
}
