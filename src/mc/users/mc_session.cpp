/*
 * Holds the process's session user in one static record guarded by a shared mutex. The getters and
 * the right check take a shared lock, while SetCurrentUser and ClearCurrentUser take an exclusive
 * one. The record to install is built before the lock is taken, so writers hold it only for the
 * assignment.
 */
#include "mc/users/mc_session.h"

#include <algorithm>
#include <mutex>

CUserBean CSession::sm_oCurLoginUser;
std::shared_mutex CSession::sm_oLock;

std::string CSession::GetCurrentUserName()
{
    std::shared_lock<std::shared_mutex> lock(sm_oLock);
    return sm_oCurLoginUser.m_strName;
}

int CSession::GetCurrentUserType()
{
    std::shared_lock<std::shared_mutex> lock(sm_oLock);
    return sm_oCurLoginUser.m_nLevel;
}

int CSession::GetCurrentUserId()
{
    std::shared_lock<std::shared_mutex> lock(sm_oLock);
    return sm_oCurLoginUser.m_nUserId;
}

int CSession::QueryUserPermission(int right, unsigned long long resource)
{
    std::shared_lock<std::shared_mutex> lock(sm_oLock);
    // Level 0 passes every check, even for rights absent from the map.
    if (sm_oCurLoginUser.m_nLevel == 0) {
        return 1;
    }
    const auto entry = sm_oCurLoginUser.m_oPermissionMap.find(right);
    if (entry == sm_oCurLoginUser.m_oPermissionMap.end()) {
        return 0;
    }
    // ANY_RESOURCE only asks whether the right is held, so the resource list is not consulted.
    if (resource == ANY_RESOURCE) {
        return 1;
    }
    const std::list<unsigned long long>& resources = entry->second.m_oResourceList;
    const bool listed = std::find(resources.begin(), resources.end(), resource) != resources.end();
    // An administrator's list names exclusions; every other level's list names grants.
    if (sm_oCurLoginUser.m_nLevel == 1) {
        return listed ? 0 : 1;
    }
    return listed ? 1 : 0;
}

void CSession::SetCurrentUser(const CUserBean& user)
{
    CUserBean copy(user);
    copy.m_strPassword.clear();
    std::unique_lock<std::shared_mutex> lock(sm_oLock);
    sm_oCurLoginUser = copy;
}

void CSession::ClearCurrentUser()
{
    const CUserBean empty;
    std::unique_lock<std::shared_mutex> lock(sm_oLock);
    sm_oCurLoginUser = empty;
}
