#pragma once

#include "common/common_export.h"
#include "records/api_data_user.h"

#include <shared_mutex>
#include <string>

// The one logged-in user of the process and its right checks. Rights are loaded at login; a
// check never touches the database. Readers on any thread see either the whole previous user or
// the whole new one.
class VYM_SVC_EXPORT CSession
{
public:
    // Resource id that stands for the right itself rather than one camera.
    static constexpr unsigned long long ANY_RESOURCE = ~0ull;

    // A copy of the session user's name; empty while nobody is logged in.
    static std::string GetCurrentUserName();
    // The session user's level: -1 nobody, 0 super administrator, 1 administrator, 2 operator.
    static int GetCurrentUserType();
    // The session user's id, -1 while nobody is logged in.
    static int GetCurrentUserId();
    // 1 when the session user holds the right for the resource (camera id, or ANY_RESOURCE), else 0.
    static int QueryUserPermission(int right, unsigned long long resource);

    // Installs a user as the session user (a successful login); the password is never kept.
    static void SetCurrentUser(const CUserBean& user);
    // Empties the session (a logout): level -1, no name, no rights.
    static void ClearCurrentUser();

    CSession() = delete;

private:
    static CUserBean sm_oCurLoginUser;
    static std::shared_mutex sm_oLock;
};
