#pragma once

#include <string>

class CStartupParam;

// What the login dialog shows, stores and accepts, apart from its widgets: the form filled from the
// start-up record (configuration 100), the record to write back after a successful login, whether
// start-up logs the remembered user in by itself, and who may end a lock.
class LoginLogic
{
public:
    static constexpr int kOk = 0;
    // The password cannot be kept scrambled (control characters, too long): it is not remembered.
    static constexpr int kErrPasswordNotKept = 2;
    // Lock mode without a readable session user: nobody can end the lock.
    static constexpr int kErrNoSessionUser = 3;

    struct Form {
        std::string user;
        std::string password;  // plain, empty unless remembered
        bool savePassword = false;
    };

    explicit LoginLogic(bool relogin = false) : m_relogin(relogin) {}

    bool IsRelogin() const { return m_relogin; }
    // The third argument of the session login. A lock re-checks the session user and never lets the
    // service end that session first.
    int ReloginArgument() const { return m_relogin || m_lock ? 1 : 0; }

    // From now on only sessionUser can end the dialog; an empty name (the session user could not be
    // read) keeps it locked. Returns kErrNoSessionUser for an empty name, the lock holding either way.
    int SetLockMode(const std::string& sessionUser);
    bool IsLockMode() const { return m_lock; }
    const std::string& LockedUser() const { return m_lockedUser; }

    // The name a login is tried with: the typed one, in lock mode always the locked session user.
    std::string LoginName(const std::string& typed) const;
    // Whether a login may be tried at all: in lock mode not without a session user.
    bool MayTryLogin() const { return !m_lock || !m_lockedUser.empty(); }

    // The user always; the unscrambled password (empty when it cannot be unscrambled) and a checked
    // box only when "RememberPassword" is 1.
    static Form FormFromRecord(const CStartupParam& stored);
    // Start-up logs in by itself only when "AutoReg" and "RememberPassword" are both 1.
    static bool TriesAutoLogin(const CStartupParam& stored);

    // The record to write after user logged in with password: next is stored with the user name; the
    // box decides "RememberPassword" outside lock mode, the stored flag stays in lock mode; the password
    // is kept scrambled only when that flag is 1, else emptied. Every other field stays as stored.
    // kErrPasswordNotKept when it cannot be scrambled: then the flag is 0 and the password empty.
    int RecordAfterLogin(const CStartupParam& stored, const std::string& user, const std::string& password,
                         bool savePassword, CStartupParam* next) const;

private:
    bool m_relogin = false;
    bool m_lock = false;
    std::string m_lockedUser;
};
