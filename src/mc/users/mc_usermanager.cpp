/*
 * Keeps a cache of the stored users, with their rights but without their password hashes, and
 * applies changes to the user and rights tables. Each change takes m_oMutex and checks the session
 * caller against that cache through CheckAdd, CheckModify or CheckDelete. It then writes the
 * database, inside a transaction where one is opened, and only after success updates the cache and
 * the database log. A lower level number is the higher rank: a caller acts only on users whose
 * level number is larger than its own. Passwords arrive scrambled and are stored as hashes, and
 * the placeholder text stands for an unchanged password.
 */
#include "mc/users/mc_usermanager.h"

#include "common/api_log.h"
#include "common/common_passwordhash.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/users/mc_session.h"
#include "mc/users/mc_sysconfig.h"
#include "util/api_util.h"

#include <string>

namespace {

// The resource value written for a right with an empty resource list; as two 32-bit halves it
// becomes -1 and -1.
constexpr unsigned long long kAllOnes = ~0ull;

// Walking both maps in step works because std::map keeps its keys sorted, so equal maps pair equal
// keys. Resource lists are compared in order, so the same resources in another order count as a
// change.
bool SameRights(const std::map<int, CUserPermissionParam>& a, const std::map<int, CUserPermissionParam>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
        if (left->first != right->first || left->second.m_nRight != right->second.m_nRight ||
            left->second.m_oResourceList != right->second.m_oResourceList) {
            return false;
        }
    }
    return true;
}

// A copy for the cache and for callers: the stored password never leaves the manager.
CUserBean CacheCopy(const CUserBean& user)
{
    CUserBean copy(user);
    // ModifyElement reads this placeholder as "keep the current password", so a cached record sent
    // back as it is leaves the stored hash alone.
    copy.m_strPassword = CUserManager::PASSWORD_PLACEHOLDER;
    return copy;
}

// The scrambled text the program hands over, turned into the stored hash.
int HashScrambled(const std::string& scrambled, std::string& hash)
{
    std::string plain;
    // The placeholder is refused here because it carries no new password; a Decrypt failure is
    // refused the same way, with 2.
    if (scrambled == CUserManager::PASSWORD_PLACEHOLDER || CCommonUtil::Decrypt(scrambled, plain) != 0) {
        VYM_ERROR("invalid param, the password is no scrambled text");
        return 2;
    }
    hash = CPasswordHash::Make(plain);
    // Overwrites the decrypted text before the string is released, so the plain password does not
    // stay behind in freed memory.
    plain.assign(plain.size(), '\0');
    return 0;
}

// One row per right and resource; an empty list is one row with both halves -1.
int WritePermissions(IConnection* connection, int userId, const std::map<int, CUserPermissionParam>& rights)
{
    // Each right gets its own statement; the inner loop reuses it, binding all four parameters
    // again before each execute.
    for (const auto& entry : rights) {
        CDbStatementPtr statement(connection,
                                  connection->OpenStatement("INSERT INTO tbl_userpermission VALUES($1, $2, $3, $4)"));
        if (statement.get() == nullptr) {
            VYM_ERROR("OpenStatement failed");
            return DB_ERR_STATEMENT;
        }
        const CUserPermissionParam& right = entry.second;
        std::list<unsigned long long> resources = right.m_oResourceList;
        if (resources.empty()) {
            resources.push_back(kAllOnes);
        }
        for (unsigned long long resource : resources) {
            statement->SetLong(1, userId);
            statement->SetLong(2, right.m_nRight);
            // The high 32 bits go to $3 and the low ones to $4: 0x0000000500000003 gives 5 and 3,
            // and kAllOnes gives -1 and -1.
            statement->SetLong(3, static_cast<int>(static_cast<unsigned>(resource >> 32)));
            statement->SetLong(4, static_cast<int>(static_cast<unsigned>(resource & 0xFFFFFFFFull)));
            const int result = statement->ExecuteUpdate();
            if (result != DB_OK) {
                VYM_ERROR("ExecuteUpdate failed");
                return result;
            }
        }
    }
    return DB_OK;
}

// The caller of a change: the session user, which must be logged in with a real level.
bool SessionCaller(int& id, int& level)
{
    // An id of -1 means nobody is logged in; a negative level is refused as well.
    id = CSession::GetCurrentUserId();
    level = CSession::GetCurrentUserType();
    return id != -1 && level >= 0;
}

bool MayManageUsers()
{
    // Only an answer of exactly 1 grants the user management right.
    return CSession::QueryUserPermission(CUserManager::RIGHT_USER_MANAGEMENT, CSession::ANY_RESOURCE) == 1;
}

}  // namespace

CUserManager::CUserManager()
{
    // If the read fails the cache stays empty, so CheckModify answers 8 for every user and
    // CheckDelete finds nobody to check.
    UpdateUserList();
}

CUserManager::~CUserManager() = default;

void CUserManager::UpdateUserList()
{
    std::list<CUserBean> users;
    // The read runs without the lock, and the cache is replaced only after a complete read; a
    // failed read keeps the previous list.
    if (QueryElement("", &users) != DB_OK) {
        return;
    }
    std::scoped_lock lock(m_oMutex);
    m_oUserList.swap(users);
}

// The returned pointer points into m_oUserList, so it is valid only while m_oMutex is held and the
// list is not changed.
const CUserBean* CUserManager::FindCached(int id) const
{
    for (const CUserBean& user : m_oUserList) {
        if (user.m_nUserId == id) {
            return &user;
        }
    }
    return nullptr;
}

int CUserManager::CheckAdd(const CUserBean& user) const
{
    int callerId = -1;
    int callerLevel = -1;
    // The new user must rank strictly below the caller: a caller of level 1 may add level 2 or 3,
    // but not 1 or 0.
    if (!SessionCaller(callerId, callerLevel) || !MayManageUsers() || user.m_nLevel <= callerLevel) {
        VYM_WARN("add user(%s) refused for user(%d)", user.m_strName.c_str(), callerId);
        return NO_PERMISSION;
    }
    return 0;
}

int CUserManager::CheckModify(const CUserBean& user) const
{
    int callerId = -1;
    int callerLevel = -1;
    if (!SessionCaller(callerId, callerLevel)) {
        VYM_WARN("modify user(id:%d) refused: nobody is logged in", user.m_nUserId);
        return NO_PERMISSION;
    }
    // Editing one's own record needs no user management right, only that the name, level and
    // rights stay as they are.
    const bool self = user.m_nUserId == callerId;
    if (!self && !MayManageUsers()) {
        VYM_WARN("modify user(id:%d) refused for user(%d)", user.m_nUserId, callerId);
        return NO_PERMISSION;
    }
    const CUserBean* stored = FindCached(user.m_nUserId);
    if (stored == nullptr) {
        VYM_ERROR("modify user(id:%d) failed: no such user", user.m_nUserId);
        return 8;
    }
    if (self) {
        // Users editing themselves may change their password and nothing else.
        if (user.m_strName != stored->m_strName || user.m_nLevel != stored->m_nLevel ||
            !SameRights(user.m_oPermissionMap, stored->m_oPermissionMap)) {
            VYM_WARN("modify user(id:%d) refused: only the password of one's own record may change", callerId);
            return NO_PERMISSION;
        }
        return 0;
    }
    // Both the stored and the requested level must rank below the caller: a caller of level 1 may
    // change a level 2 user to level 3, but may neither raise it to 1 nor touch a level 1 user.
    if (stored->m_nLevel <= callerLevel || user.m_nLevel <= callerLevel) {
        VYM_WARN("modify user(id:%d) refused for user(%d): level", user.m_nUserId, callerId);
        return NO_PERMISSION;
    }
    return 0;
}

int CUserManager::CheckDelete(const std::list<int>& ids) const
{
    int callerId = -1;
    int callerLevel = -1;
    if (!SessionCaller(callerId, callerLevel) || !MayManageUsers()) {
        VYM_WARN("delete users refused for user(%d)", callerId);
        return NO_PERMISSION;
    }
    // Counts the level 0 users in the cache before any of them is taken out.
    int superLeft = 0;
    for (const CUserBean& user : m_oUserList) {
        if (user.m_nLevel == 0) {
            ++superLeft;
        }
    }
    // Deleting oneself is refused even when other ids are listed with it.
    for (int id : ids) {
        if (id == callerId) {
            VYM_WARN("delete users refused: user(%d) cannot delete itself", callerId);
            return NO_PERMISSION;
        }
    }
    // Walks the cache rather than the ids, so an id with no cached user is not checked here and a
    // duplicate id is counted once.
    for (const CUserBean& user : m_oUserList) {
        bool listed = false;
        for (int id : ids) {
            listed = listed || id == user.m_nUserId;
        }
        if (!listed) {
            continue;
        }
        if (user.m_nLevel <= callerLevel) {
            VYM_WARN("delete user(id:%d) refused for user(%d): level", user.m_nUserId, callerId);
            return NO_PERMISSION;
        }
        if (user.m_nLevel == 0 && --superLeft == 0) {
            VYM_WARN("delete user(id:%d) refused: the last super administrator", user.m_nUserId);
            return NO_PERMISSION;
        }
    }
    return 0;
}

int CUserManager::AddElement(CUserBean& user)
{
    VYM_DEBUG("call CUserManager::AddElement[type:%d name:%s]", user.m_nLevel, user.m_strName.c_str());
    // The lock is held from the checks through the database write to the cache update, so the name
    // check and the insert cannot interleave with another change.
    std::scoped_lock lock(m_oMutex);
    int result = CheckAdd(user);
    if (result != 0) {
        return result;
    }
    // Names are compared byte for byte with std::string equality; a taken name answers 7.
    for (const CUserBean& cached : m_oUserList) {
        if (cached.m_strName == user.m_strName) {
            return 7;
        }
    }
    std::string hash;
    result = HashScrambled(user.m_strPassword, hash);
    if (result != 0) {
        return result;
    }
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }

    // Only the Commit at the end commits the user row and its rights rows together; each earlier
    // return skips it.
    CDbTransaction transaction(connection);
    int newId = -1;
    {
        // The block ends the insert statement's life before WritePermissions opens its own
        // statements.
        CDbStatementPtr statement(connection, connection->OpenStatement("INSERT INTO tbl_user(fl_user_name, "
                                                                        "fl_user_password, fl_user_level) VALUES($1, "
                                                                        "$2, $3)"));
        if (statement.get() == nullptr) {
            VYM_ERROR("OpenStatement failed");
            return DB_ERR_STATEMENT;
        }
        statement->SetString(1, user.m_strName);
        statement->SetString(2, hash);
        statement->SetLong(3, user.m_nLevel);
        result = statement->ExecuteUpdate();
        if (result != DB_OK) {
            VYM_ERROR("ExecuteUpdate failed");
            return result;
        }
        // The transaction holds the connection's lock: no other insert comes in between.
        newId = statement->GetLastInsertRowId();
    }
    result = WritePermissions(connection, newId, user.m_oPermissionMap);
    if (result != DB_OK) {
        return result;
    }
    result = transaction.Commit();
    if (result != DB_OK) {
        VYM_ERROR("Commit failed");
        return result;
    }

    // The id is set only after the commit, so on any failure the caller's record keeps its old id.
    user.m_nUserId = newId;
    DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_USER, CSession::GetCurrentUserName(), 0, LOGMSG_USER_ADD, user.m_strName,
          std::to_string(user.m_nLevel));
    // The cache receives a copy with the placeholder, while the caller's record still holds the
    // scrambled password.
    m_oUserList.push_back(CacheCopy(user));
    VYM_DEBUG("add user(id:%d name:%s) succeed", newId, user.m_strName.c_str());
    return 0;
}

int CUserManager::ModifyElement(int id, CUserBean& user)
{
    VYM_DEBUG("call CUserManager::ModifyElement[id:%d type:%d name:%s]", id, user.m_nLevel, user.m_strName.c_str());
    if (id != user.m_nUserId) {
        VYM_ERROR("invalid param, id %d is not the record's id %d", id, user.m_nUserId);
        return 2;
    }
    std::scoped_lock lock(m_oMutex);
    int result = CheckModify(user);
    if (result != 0) {
        return result;
    }
    for (const CUserBean& cached : m_oUserList) {
        // A name already in use is accepted only when it belongs to the record being changed.
        if (cached.m_strName == user.m_strName && cached.m_nUserId != user.m_nUserId) {
            return 7;
        }
    }
    // With the placeholder the password column is left out of the update entirely.
    const bool keepPassword = user.m_strPassword == PASSWORD_PLACEHOLDER;
    std::string hash;
    if (!keepPassword) {
        result = HashScrambled(user.m_strPassword, hash);
        if (result != 0) {
            return result;
        }
    }
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }

    CDbTransaction transaction(connection);
    {
        CDbStatementPtr statement(
            connection,
            connection->OpenStatement(keepPassword ? "UPDATE tbl_user SET fl_user_name=$1, fl_user_level=$2 WHERE "
                                                     "fl_user_id=$3"
                                                   : "UPDATE tbl_user SET fl_user_name=$1, fl_user_level=$2, "
                                                     "fl_user_password=$3 WHERE fl_user_id=$4"));
        if (statement.get() == nullptr) {
            VYM_ERROR("OpenStatement failed");
            return DB_ERR_STATEMENT;
        }
        // Parameters are numbered in the order they appear in the text.
        statement->SetString(1, user.m_strName);
        statement->SetLong(2, user.m_nLevel);
        if (keepPassword) {
            statement->SetLong(3, user.m_nUserId);
        } else {
            statement->SetString(3, hash);
            statement->SetLong(4, user.m_nUserId);
        }
        result = statement->ExecuteUpdate();
        if (result != DB_OK) {
            VYM_ERROR("ExecuteUpdate failed");
            return result;
        }
        // The row can be missing from the table even though the cache still lists the user; that
        // answers 8.
        if (statement->GetUpdateCount() == 0) {
            VYM_ERROR("modify user(id:%d) failed: no such user", id);
            return 8;
        }
    }
    {
        // Rights are replaced as a whole: every old row goes, then the new map is written, so an
        // empty map leaves the user with no rights.
        CDbStatementPtr statement(connection,
                                  connection->OpenStatement("DELETE FROM tbl_userpermission WHERE fl_user_id=$1"));
        if (statement.get() == nullptr) {
            VYM_ERROR("OpenStatement failed");
            return DB_ERR_STATEMENT;
        }
        statement->SetLong(1, user.m_nUserId);
        result = statement->ExecuteUpdate();
        if (result != DB_OK) {
            VYM_ERROR("ExecuteUpdate failed");
            return result;
        }
    }
    result = WritePermissions(connection, user.m_nUserId, user.m_oPermissionMap);
    if (result != DB_OK) {
        return result;
    }
    result = transaction.Commit();
    if (result != DB_OK) {
        VYM_ERROR("Commit failed");
        return result;
    }

    // The cache and the log follow only after the commit, and only for a user the cache holds.
    for (CUserBean& cached : m_oUserList) {
        if (cached.m_nUserId == id) {
            DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_USER, CSession::GetCurrentUserName(), 0, LOGMSG_USER_EDIT,
                  user.m_strName, std::to_string(user.m_nLevel));
            cached = CacheCopy(user);
            break;
        }
    }

    // The remembered login follows a new password of the session user, as the program handed it
    // over (scrambled), and only while the login dialog remembers passwords.
    CSysConfig* config = CSysConfig::GetInstance();
    if (!keepPassword && config != nullptr && config->GetSysConfigItem("AutoReg") != 0 &&
        user.m_strName == CSession::GetCurrentUserName()) {
        // Any value other than 1 stores an empty login password.
        const bool remember = config->GetSysConfigItem("RememberPassword") == 1;
        config->SetSysConfigItem("LoginPassword", remember ? user.m_strPassword.c_str() : "");
        config->SaveSysConfig();
    }
    VYM_DEBUG("modify user(id:%d) succeed", id);
    return 0;
}

// Must run with m_oMutex held; an id the cache does not hold is neither logged nor removed.
void CUserManager::LogDeleted(int id)
{
    for (auto it = m_oUserList.begin(); it != m_oUserList.end(); ++it) {
        if (it->m_nUserId == id) {
            DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_USER, CSession::GetCurrentUserName(), 0, LOGMSG_USER_DELETE,
                  it->m_strName, std::to_string(it->m_nLevel));
            m_oUserList.erase(it);
            return;
        }
    }
}

int CUserManager::DelElement(int id)
{
    VYM_DEBUG("call CUserManager::DelElement[id:%d]", id);
    std::scoped_lock lock(m_oMutex);
    // The single id goes through the same rules as a list of one.
    int result = CheckDelete(std::list<int>{id});
    if (result != 0) {
        return result;
    }
    CDbTransaction transaction(GetConnection());
    // The schema's trigger removes the user's rights rows.
    result = DeleteFromTable("tbl_user", "fl_user_id", id);
    if (result == DB_OK) {
        result = transaction.Commit();
    }
    if (result != DB_OK) {
        VYM_ERROR("DeleteFromTable failed");
        return result;
    }
    LogDeleted(id);
    VYM_DEBUG("del user(id:%d) succeed", id);
    return 0;
}

int CUserManager::DelElements(const std::list<int>& ids)
{
    VYM_DEBUG("call CUserManager::DelElement[count:%d]", static_cast<int>(ids.size()));
    std::scoped_lock lock(m_oMutex);
    int result = CheckDelete(ids);
    if (result != 0) {
        return result;
    }
    // An empty list passes CheckDelete and returns 0 without touching the table.
    if (!ids.empty()) {
        result = DeleteFromTable("tbl_user", "fl_user_id", ids);
        if (result != DB_OK) {
            VYM_ERROR("DeleteFromTable failed");
            return result;
        }
        // Each id is logged and dropped from the cache only after the table delete succeeded.
        for (int id : ids) {
            LogDeleted(id);
        }
    }
    VYM_DEBUG("del users(count:%d) succeed", static_cast<int>(ids.size()));
    return 0;
}

// The condition is not used: every row of tbl_user is read.
int CUserManager::QueryElement(const char* /*condition*/, std::list<CUserBean>* result)
{
    VYM_DEBUG("call CUserManager::QueryElement");
    if (result == nullptr) {
        VYM_ERROR("QueryElement pstResult == NULL");
        return 2;
    }
    // Cleared first, so every failure below returns an empty list.
    result->clear();
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    {
        CDbStatementPtr statement(connection, connection->OpenStatement("SELECT * FROM tbl_user"));
        if (statement.get() == nullptr) {
            VYM_ERROR("OpenStatement failed");
            return DB_ERR_STATEMENT;
        }
        CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
        if (!rows) {
            VYM_ERROR("ExecuteQuery failed");
            return DB_ERR_STATEMENT;
        }
        while (rows->Next() != 0) {
            CUserBean user;
            user.m_nUserId = rows->GetLong("fl_user_id");
            user.m_strName = rows->GetString("fl_user_name");
            // The password column is never read into a record.
            user.m_strPassword = PASSWORD_PLACEHOLDER;
            user.m_nLevel = rows->GetLong("fl_user_level");
            result->push_back(user);
        }
        // A partial list would let the change rules miss a stored user.
        if (rows->GetError() != DB_OK) {
            VYM_ERROR("ExecuteQuery failed");
            result->clear();
            return DB_ERR_STATEMENT;
        }
    }
    // Rights are read per user once the user statement is closed.
    for (CUserBean& user : *result) {
        QueryUserPermission(user.m_nUserId, user.m_oPermissionMap);
    }
    return 0;
}

int CUserManager::QueryUserPermission(int id, std::map<int, CUserPermissionParam>& rights)
{
    rights.clear();
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    CDbStatementPtr statement(connection,
                              connection->OpenStatement("SELECT * FROM tbl_userpermission WHERE fl_user_id=$1"));
    if (statement.get() == nullptr) {
        VYM_ERROR("OpenStatement failed");
        return DB_ERR_NO_DATABASE;
    }
    statement->SetLong(1, id);
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    if (!rows) {
        VYM_ERROR("ExecuteQuery failed");
        return DB_ERR_NO_DATABASE;
    }
    while (rows->Next() != 0) {
        // Rows of the same right are merged into one entry, and its resources are appended in row
        // order.
        const int right = rows->GetLong("fl_permission_type");
        const unsigned long long resource =
            CCommonUtil::MakeCameraId(rows->GetLong("fl_group_id"), rows->GetLong("fl_dev_id"));
        auto entry = rights.find(right);
        if (entry == rights.end()) {
            entry = rights.emplace(right, CUserPermissionParam(right)).first;
        }
        // All ones marks a right without a particular resource.
        if (resource != kAllOnes) {
            entry->second.m_oResourceList.push_back(resource);
        }
    }
    if (rows->GetError() != DB_OK) {
        VYM_ERROR("ExecuteQuery failed");
        // On a read error no partial rights are returned.
        rights.clear();
        return DB_ERR_NO_DATABASE;
    }
    return 0;
}

// Answers from the cache, not the table: a copy of the record, or 8 for an unknown id.
int CUserManager::GetUser(int id, CUserBean& user) const
{
    std::scoped_lock lock(m_oMutex);
    const CUserBean* cached = FindCached(id);
    if (cached == nullptr) {
        return 8;
    }
    user = *cached;
    return 0;
}

// A copy of the whole cache, taken under the lock.
void CUserManager::GetAllUsers(std::list<CUserBean>& users) const
{
    std::scoped_lock lock(m_oMutex);
    users = m_oUserList;
}
