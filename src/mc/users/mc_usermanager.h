#pragma once

#include "common/common_export.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_imanager.h"
#include "records/api_data_user.h"

#include <list>
#include <map>
#include <mutex>

// The stored users (tbl_user) and their rights (tbl_userpermission), with a cache of every user.
// Passwords arrive scrambled, are stored as salted hashes and never leave the manager: the
// records it hands out carry PASSWORD_PLACEHOLDER instead. Changes need the session user's right
// 1000 and may only touch users of a lower level; a user editing its own record may change only
// its password. Refusals answer NO_PERMISSION and change nothing.
class VYM_SVC_EXPORT CUserManager : public IManager<CUserBean>, public CDbManager
{
public:
    // Stands for "the stored password" in the records handed out; a modify that carries it keeps it.
    static constexpr const char* PASSWORD_PLACEHOLDER = CUserBean::PASSWORD_PLACEHOLDER;
    static constexpr int NO_PERMISSION = 2026;
    static constexpr int RIGHT_USER_MANAGEMENT = 1000;

    CUserManager();
    ~CUserManager() override;

    // Reloads the cache from the database.
    void UpdateUserList();

    // 0 with the new id in user, 2 password not a scrambled text, 7 name taken, 2026, or a
    // database code.
    int AddElement(CUserBean& user) override;
    // 0 (also for an id no user has), 2026, or a database code.
    int DelElement(int id) override;
    // The whole list or nothing: one refused id refuses all.
    int DelElements(const std::list<int>& ids) override;
    // id must be the record's id. 0, 2, 7 name taken by another user, 8 no such user, 2026, or a
    // database code.
    int ModifyElement(int id, CUserBean& user) override;
    // Every user (the condition is not applied), passwords replaced by the placeholder.
    int QueryElement(const char* condition, std::list<CUserBean>* result) override;

    // The stored rights of one user: 0 or 1000.
    static int QueryUserPermission(int id, std::map<int, CUserPermissionParam>& rights);

    // 0 with a copy of the cached user, or 8.
    int GetUser(int id, CUserBean& user) const;
    void GetAllUsers(std::list<CUserBean>& users) const;

    CUserManager(const CUserManager&) = delete;
    CUserManager& operator=(const CUserManager&) = delete;

private:
    const CUserBean* FindCached(int id) const;
    int CheckAdd(const CUserBean& user) const;
    int CheckModify(const CUserBean& user) const;
    int CheckDelete(const std::list<int>& ids) const;
    void LogDeleted(int id);

    std::list<CUserBean> m_oUserList;
    // Held for the whole of each operation: the cache never changes under a reader.
    mutable std::mutex m_oMutex;
};
