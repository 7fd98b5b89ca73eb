/*
 * Builds the display and export texts of operation-log rows from translated tables and the message
 * code's text, filling its %1 and %2 with the row's device name and parameter. Description applies
 * the per-module rules. TableText wraps that description with the user and the result for rows
 * that are not login rows. ExportFields fills the same placeholders without the module rules or
 * the wrap.
 */
#include "gui/users/log_text.h"

#include "gui/common/txt_err_code.h"
#include "gui/common/txt_log_str.h"
#include "gui/users/user_rules.h"
#include "records/api_data_tables.h"

#include <QCoreApplication>

namespace {

const char kFormContext[] = "LogForm";
const char kModelContext[] = "LogModel";
// Module and type codes with their own text rules; they match the cases User Management, System
// Configuration and Login/Logout below.
constexpr int kModuleUsers = 4;
constexpr int kModuleConfig = 5;
constexpr int kTypeLogin = 0;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// %1 and, where the text has it, %2 in one pass: values holding "%1" or "%2" stay as they are.
QString Fill(const QString& text, const QString& first, const QString& second)
{
    // Without %2 in the text, only %1 is filled and the second value is dropped.
    return text.contains(QLatin1String("%2")) ? text.arg(first, second) : text.arg(first);
}

}  // namespace

QString LogText::TypeText(int type)
{
    switch (type) {
        case 0:
            return QCoreApplication::translate(kFormContext, "Login/Logout");
        case 1:
            return QCoreApplication::translate(kFormContext, "Configuration");
        case 2:
            return QCoreApplication::translate(kFormContext, "Operation");
        default:
            return QString();
    }
}

QString LogText::ModuleText(int module)
{
    switch (module) {
        case 0:
            return QCoreApplication::translate(kFormContext, "Video Playing");
        case 1:
            return QCoreApplication::translate(kFormContext, "Device Management");
        case 2:
            return QCoreApplication::translate(kFormContext, "Storage");
        case 3:
            return QCoreApplication::translate(kFormContext, "Alarm");
        case 4:
            return QCoreApplication::translate(kFormContext, "User Management");
        case 5:
            return QCoreApplication::translate(kFormContext, "System Configuration");
        case 6:
            return QCoreApplication::translate(kFormContext, "Log Management");
        case 7:
            return QCoreApplication::translate(kFormContext, "Login/Logout");
        case 8:
            return QCoreApplication::translate(kFormContext, "PTZ");
        case 9:
            return QCoreApplication::translate(kFormContext, "Video Wall");
        case 10:
            return QCoreApplication::translate(kFormContext, "E-map");
        default:
            return QString();
    }
}

QString LogText::Description(const CLogBean& row)
{
    const QString text = TxtLogStr::GetInstance()->GetText(row.m_nMsgCode);
    const QString device = Text(row.m_strDevName);
    const QString param = Text(row.m_strParam);
    // Configuration rows that carry a parameter show the message text unfilled, any placeholders
    // included.
    if (row.m_nLogModule == kModuleConfig && !param.isEmpty()) {
        return text;
    }
    // One pass of arg() each: a name holding "%1" or "%2" is shown as typed, never filled in.
    if (row.m_nLogModule == kModuleUsers) {
        // An unreadable parameter counts as level 0.
        return Fill(text, device, UserRules::LevelText(param.toInt()));
    }
    // Example: text "%1 changed to %2", device "Cam1", parameter "HD" gives "Cam1 changed to HD".
    if (!param.isEmpty()) {
        return Fill(text, device, param);
    }
    if (!device.isEmpty()) {
        // With no parameter, only %1 receives the device name; a %2 in the text stays as it is.
        return text.arg(device);
    }
    return text;
}

QString LogText::TableText(const CLogBean& row)
{
    const QString description = Description(row);
    // Login and logout rows show the bare description, with no user and no result.
    if (row.m_nLogType == kTypeLogin) {
        return description;
    }
    const QString user = Text(row.m_strUser);
    if (row.m_nResult == 0) {
        return QCoreApplication::translate(kModelContext, "User %1 %2, operation result: succeeded")
            .arg(user, description);
    }
    // Any non-zero result counts as a failure, and both the error text and the code are shown;
    // result 5 ends in "reason:<its text>(5)".
    return QCoreApplication::translate(kModelContext, "User %1 %2, operation result: failed, reason:%3(%4)")
        .arg(user, description, TxtErrCode::GetInstance()->GetInlineText(row.m_nResult),
             QString::number(row.m_nResult));
}

QStringList LogText::ExportHeader()
{
    return QStringList{QCoreApplication::translate(kFormContext, "Log Time"),
                       QCoreApplication::translate(kFormContext, "Username"),
                       QCoreApplication::translate(kFormContext, "Log Description")};
}

QStringList LogText::ExportFields(const CLogBean& row)
{
    const QString text = TxtLogStr::GetInstance()->GetText(row.m_nMsgCode);
    const QString device = Text(row.m_strDevName);
    const QString param = Text(row.m_strParam);
    // Unlike Description, no module rule applies: a configuration row with a parameter is filled
    // in too, and a user-management row shows the raw parameter instead of the level text.
    QString description = text;
    if (!param.isEmpty()) {
        description = Fill(text, device, param);
    } else if (!device.isEmpty()) {
        description = text.arg(device);
    }
    return QStringList{Text(row.m_strTime), Text(row.m_strUser), description};
}
