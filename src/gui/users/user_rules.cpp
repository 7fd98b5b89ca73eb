/*
 * Holds the decisions of the user page and the editor as static functions over plain values, so
 * they need no widgets. Level numbers grow as rights shrink, and both Visible and OfferedLevels
 * rely on a greater number meaning a lesser level. CheckInput reports the first failed check in a
 * fixed order, and CheckText turns that result into the editor's message. PasswordForSave then
 * decides whether the record carries the scrambled typed password or keeps the one it had.
 */
#include "gui/users/user_rules.h"

#include "records/api_data_user.h"
#include "util/api_util.h"

#include <QCoreApplication>

namespace {

// The editor's translation context, so the page shows the same level names as the editor.
const char kEditorContext[] = "UserInfo";
// Returned by PasswordForSave when the typed text cannot be scrambled.
constexpr int kErrParam = 2;

}  // namespace

QString UserRules::LevelText(int level)
{
    switch (level) {
        case kSuperAdmin:
            return QCoreApplication::translate(kEditorContext, "Super Administrator");
        case kAdmin:
            return QCoreApplication::translate(kEditorContext, "Administrator");
        case kOperator:
            return QCoreApplication::translate(kEditorContext, "Operator");
        default:
            return QString();
    }
}

bool UserRules::Visible(int sessionLevel, const std::string& sessionName, const CUserBean& user)
{
    // Worked: a session at level 1 named "a" sees an Operator (2) and its own record. It does not
    // see another Administrator (1) or the Super Administrator (0).
    return user.m_nLevel > sessionLevel || user.m_strName == sessionName;
}

QList<CUserBean> UserRules::VisibleUsers(const std::list<CUserBean>& users, int sessionLevel,
                                         const std::string& sessionName)
{
    QList<CUserBean> shown;
    for (const CUserBean& user : users) {
        if (Visible(sessionLevel, sessionName, user)) {
            shown.append(user);
        }
    }
    return shown;
}

QList<int> UserRules::OfferedLevels(int ownLevel, bool editingSelf)
{
    QList<int> levels;
    // Worked: own level 1 gives [2] for another user and [1, 2] for one's own record; own level 0
    // editing itself gives [0, 1, 2].
    for (int level = kSuperAdmin; level <= kOperator; ++level) {
        if (level > ownLevel || (level == ownLevel && editingSelf)) {
            levels.append(level);
        }
    }
    return levels;
}

int UserRules::CheckInput(const QString& name, const QString& password, const QString& confirm, bool privileged,
                          bool raisedFromOperator, const QString& placeholder)
{
    if (name.isEmpty()) {
        return kNoName;
    }
    // The order matters: an empty name is reported before a mismatch, and a mismatch before the
    // privilege rule.
    if (password != confirm) {
        return kPasswordsDiffer;
    }
    // Worked: an Operator raised to Administrator whose fields still hold the placeholder fails
    // here. The same untouched fields on a user who already was an Administrator pass, since the
    // stored password is kept.
    if (privileged && (password.isEmpty() || (raisedFromOperator && password == placeholder))) {
        return kNoAdminPassword;
    }
    return kInputOk;
}

QString UserRules::CheckText(int check)
{
    switch (check) {
        case kNoName:
            return QCoreApplication::translate(kEditorContext, "Please enter a username.");
        case kPasswordsDiffer:
            return QCoreApplication::translate(kEditorContext,
                                               "The passwords entered are not the same. Please try again.");
        case kNoAdminPassword:
            return QCoreApplication::translate(kEditorContext, "The admin password must be set.");
        default:
            return QString();
    }
}

int UserRules::PasswordForSave(bool addMode, const QString& typed, const QString& kept, std::string& password)
{
    // An edit with untouched fields leaves password as the record had it and reports 0.
    if (!addMode && typed == kept) {
        return 0;
    }
    std::string scrambled;
    // Password is assigned only after the scramble succeeds, so a failure leaves it as it was.
    if (CCommonUtil::EncryptForStorage(typed.toStdString(), scrambled) != 0) {
        return kErrParam;
    }
    password = scrambled;
    return 0;
}

QString UserRules::StoredPasswordPlaceholder()
{
    return QString::fromLatin1(CUserBean::PASSWORD_PLACEHOLDER);
}
