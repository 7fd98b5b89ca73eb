#include "mc/users/mc_login.h"

#include "common/api_log.h"
#include "common/common_passwordhash.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/users/mc_session.h"
#include "mc/users/mc_usermanager.h"
#include "util/api_util.h"

#include <QByteArray>
#include <QEventLoop>
#include <QTimer>

#include <map>
#include <string>
#include <utility>
#include <vector>

std::atomic<int> CLogin::sm_bLogined{0};

namespace {

constexpr int kReloginPauseMs = 1000;

// A well-formed hash that no password matches, checked when no stored hash was: a refused login
// then costs one key derivation whether or not the name exists.
const std::string& DummyHash()
{
    static const std::string hash = std::string(CPasswordHash::PREFIX) + std::to_string(CPasswordHash::ITERATIONS) +
                                    "$" + QByteArray(16, '\x5a').toBase64().toStdString() + "$" +
                                    QByteArray(32, '\0').toBase64().toStdString();
    return hash;
}

struct StoredUser {
    int id = -1;
    int level = -1;
    std::string name;
    std::string password;
};

// Replaces a password still held in the older scrambled form by a hash, unless the row changed
// meanwhile. A failure is logged; the login stands.
void StoreAsHash(IConnection* connection, const StoredUser& user, const std::string& plain)
{
    const std::string hash = CPasswordHash::Make(plain);
    CDbStatementPtr statement(connection, connection->OpenStatement("UPDATE tbl_user SET fl_user_password=$1 WHERE "
                                                                    "fl_user_id=$2 AND fl_user_password=$3"));
    if (statement.get() == nullptr) {
        VYM_ERROR("OpenStatement failed");
        return;
    }
    statement->SetString(1, hash);
    statement->SetLong(2, user.id);
    statement->SetString(3, user.password);
    if (statement->ExecuteUpdate() != DB_OK) {
        VYM_ERROR("ExecuteUpdate failed");
        return;
    }
    VYM_INFO("user(%s) password stored as hash", user.name.c_str());
}

}  // namespace

CLogin::CLogin() = default;

CLogin::~CLogin() = default;

int CLogin::Authenticate(const char* user, const char* password, CUserBean& out) const
{
    VYM_DEBUG("call CLogin::Authenticate[user:%s]", user != nullptr ? user : "");
    if (user == nullptr || password == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    std::vector<StoredUser> candidates;
    {
        CDbStatementPtr statement(connection, connection->OpenStatement("SELECT fl_user_id, fl_user_name, "
                                                                        "fl_user_password, fl_user_level FROM "
                                                                        "tbl_user WHERE fl_user_name=$1"));
        if (statement.get() == nullptr) {
            VYM_ERROR("OpenStatement failed");
            return DB_ERR_STATEMENT;
        }
        statement->SetString(1, user);
        CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
        if (!rows) {
            VYM_ERROR("ExecuteQuery failed");
            return DB_ERR_STATEMENT;
        }
        while (rows->Next() != 0) {
            StoredUser stored;
            stored.id = rows->GetLong("fl_user_id");
            stored.level = rows->GetLong("fl_user_level");
            stored.name = rows->GetString("fl_user_name");
            stored.password = rows->GetString("fl_user_password");
            candidates.push_back(stored);
        }
        // A failed step ends the loop as the last row does; it is no "unknown name".
        if (rows->GetError() != DB_OK) {
            VYM_ERROR("reading tbl_user failed");
            return rows->GetError();
        }
    }

    // The checks run after the statement is closed: a hash check is slow by design and must not
    // hold the connection's lock.
    const std::string plain(password);
    std::string scrambled;
    bool scrambledReady = false;
    const StoredUser* match = nullptr;
    bool legacy = false;
    bool hashChecked = false;
    for (const StoredUser& stored : candidates) {
        if (CPasswordHash::IsHash(stored.password)) {
            hashChecked = true;
            if (CPasswordHash::Verify(plain, stored.password)) {
                match = &stored;
                break;
            }
            continue;
        }
        // A row of an older database: the scrambled form, compared as before.
        if (!scrambledReady) {
            scrambledReady = CCommonUtil::Encrypt(plain, scrambled) == 0;
            if (!scrambledReady) {
                break;
            }
        }
        if (stored.password == scrambled) {
            match = &stored;
            legacy = true;
            break;
        }
    }

    if (match == nullptr && !hashChecked) {
        CPasswordHash::Verify(plain, DummyHash());
    }

    int result = 8;
    if (match != nullptr) {
        // Rights that cannot be read fail the login rather than open a session without them.
        std::map<int, CUserPermissionParam> rights;
        if (CUserManager::QueryUserPermission(match->id, rights) != 0) {
            VYM_ERROR("reading the rights of user(%s) failed", match->name.c_str());
            return DB_ERR_STATEMENT;
        }
        out.m_nUserId = match->id;
        out.m_nLevel = match->level;
        out.m_strName = match->name;
        out.m_oPermissionMap = std::move(rights);
        if (legacy) {
            StoreAsHash(connection, *match, plain);
        }
        result = 0;
    }
    VYM_DEBUG("login authenticate completed, result:%d", result);
    return result;
}

int CLogin::Login(const char* user, const char* password, int relogin)
{
    const std::string name = user != nullptr ? user : "";
    VYM_DEBUG("call CLogin::Login[user:%s relogin:%d]", name.c_str(), relogin);
    CUserBean bean;
    const int result = CLogin().Authenticate(user, password, bean);
    if (result != 0) {
        VYM_ERROR("user(%s) login failed", name.c_str());
        // Every failed attempt leaves a trace, also those of the switch-user and unlock dialogs.
        DbLog(DBLOG_TYPE_LOGIN, DBLOG_MODULE_LOGIN, CSession::GetCurrentUserName(), result, LOGMSG_LOGIN_BAD_PASSWORD,
              name, std::to_string(result));
    } else {
        if (sm_bLogined.load() == 1 && relogin == 0 && CSession::GetCurrentUserId() != -1) {
            Logout();
            QEventLoop pause;
            QTimer::singleShot(kReloginPauseMs, &pause, &QEventLoop::quit);
            pause.exec();
        }
        sm_bLogined.store(1);
        CSession::SetCurrentUser(bean);
        VYM_INFO("user(%s) login success", name.c_str());
        DbLog(DBLOG_TYPE_LOGIN, DBLOG_MODULE_LOGIN, CSession::GetCurrentUserName(), 0, LOGMSG_LOGIN_OK, name,
              std::string());
    }
    VYM_DEBUG("login completed, result:%d", result);
    return result;
}

void CLogin::Logout()
{
    VYM_DEBUG("call CLogin::Logout");
    if (CSession::GetCurrentUserId() == -1) {
        return;
    }
    const std::string name = CSession::GetCurrentUserName();
    DbLog(DBLOG_TYPE_LOGIN, DBLOG_MODULE_LOGIN, name, 0, LOGMSG_LOGOUT_OK, name, std::string());
    CSession::ClearCurrentUser();
    VYM_INFO("user(%s) logout success", name.c_str());
}
