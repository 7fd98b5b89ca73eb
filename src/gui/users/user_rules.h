#pragma once

#include <QList>
#include <QString>

#include <list>
#include <string>

class CUserBean;

// What the user page and the user editor decide without widgets: which users a session may see and
// manage, which levels the editor offers, the editor's input checks and the password that goes to the
// service. Level 0 is the Super Administrator, 1 an Administrator, 2 an Operator.
class UserRules
{
public:
    static constexpr int kSuperAdmin = 0;
    static constexpr int kAdmin = 1;
    static constexpr int kOperator = 2;

    // Results of CheckInput, in the order the editor checks.
    enum Check {
        kInputOk = 0,
        kNoName,
        kPasswordsDiffer,
        kNoAdminPassword,
    };

    // The level's translated name (context "UserInfo"); empty for a level other than 0, 1 and 2.
    static QString LevelText(int level);

    // A session manages the users of a greater level number, and sees itself by its own name.
    static bool Visible(int sessionLevel, const std::string& sessionName, const CUserBean& user);
    // The visible users of the service's list, in its order.
    static QList<CUserBean> VisibleUsers(const std::list<CUserBean>& users, int sessionLevel,
                                         const std::string& sessionName);

    // The levels the editor's list offers, in order: those below the own level (greater numbers), and
    // the own level only for one's own record.
    static QList<int> OfferedLevels(int ownLevel, bool editingSelf);

    // A privileged level (0 or 1) needs a password. Placeholder is what the fields held when opened
    // for a stored user (empty in add mode): it hides whether the stored password is empty, so an
    // Operator raised to a privileged level must be given a typed one.
    static int CheckInput(const QString& name, const QString& password, const QString& confirm, bool privileged,
                          bool raisedFromOperator, const QString& placeholder);
    // The message of a failed check (context "UserInfo"); empty for kInputOk.
    static QString CheckText(int check);

    // The password the record carries to the service. In add mode, or when typed differs from what the
    // fields were opened with (kept), the typed text scrambled for storage; otherwise kept unchanged.
    // 0, or 2 when the text cannot be stored (too long, control characters): password is then unchanged.
    static int PasswordForSave(bool addMode, const QString& typed, const QString& kept, std::string& password);
    // What a stored user's password fields hold: the service's stand-in for the stored password.
    static QString StoredPasswordPlaceholder();
};
