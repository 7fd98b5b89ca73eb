#pragma once

#include "common/common_export.h"
#include "mc/db/mc_dbmanager.h"
#include "records/api_data_user.h"

#include <atomic>

// Checks a user name and password against the user table, installs the user as the session user
// and writes the login and logout rows of the operation log. Every attempt leaves a row; no row
// holds a password.
class VYM_SVC_EXPORT CLogin : public CDbManager
{
public:
    CLogin();
    ~CLogin() override;

    // 0 with id, name, level and rights in user; 8 no such user with that password, 2 a null
    // text, 1000 no database connection, 1003 the statement cannot be run, or the user's row or
    // rights cannot be read. Names and passwords compare case-sensitively. A row that still holds
    // the older scrambled form is checked that way and stored as a hash after the check.
    int Authenticate(const char* user, const char* password, CUserBean& out) const;

    // The result of Authenticate; on success the user becomes the session user. relogin 0 (the
    // start-up dialog) first logs out a user who is logged in; 1 (switch user, unlock) does not.
    static int Login(const char* user, const char* password, int relogin);
    // Ends the session: the session is empty afterwards (level -1, no rights).
    static void Logout();

    CLogin(const CLogin&) = delete;
    CLogin& operator=(const CLogin&) = delete;

private:
    static std::atomic<int> sm_bLogined;
};
