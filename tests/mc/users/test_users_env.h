/*
 * Shared fixture for the user, log and settings tests. It builds on ServiceTest's fresh folder and
 * started facade, keeps a pointer to that facade, and adds helpers that go straight to the
 * database through the driver manager's connection. Tests act through the facade or a manager
 * class, then judge the result by what was stored, using Rows, Text, LogRows and UserState.
 * TearDown passes -1 to SetFixedLoad before the base teardown, so a load fixed by one test does
 * not reach the next.
 */
#pragma once

#include "api/api_service.h"
#include "common/common_passwordhash.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/db/mc_manager.h"
#include "mc/users/mc_customized.h"
#include "mc/users/mc_session.h"
#include "mc/users/mc_sysconfig.h"
#include "mc/users/mc_sysinfo.h"
#include "records/api_data_user.h"
#include "support/vym_service_env.h"
#include "support/vym_test_env.h"
#include "util/api_util.h"

#include <list>
#include <map>
#include <string>
#include <vector>

// One operation-log row as stored.
struct LogRow {
    int type;
    int module;
    std::string user;
    int result;
    // Holds fl_log_str read as a number; LogRows maps that column here.
    int message;
    // Filled from fl_log_devname; the user tests find the changed user's name in it.
    std::string name;
    std::string param;

    // Compares all seven fields, so whole vectors of rows can be checked with one EXPECT_EQ.
    bool operator==(const LogRow& other) const
    {
        return type == other.type && module == other.module && user == other.user && result == other.result &&
               message == other.message && name == other.name && param == other.param;
    }
};

// Lets gtest print a mismatching row, with the text fields in quotes so empty or space-padded
// values stay visible.
inline std::ostream& operator<<(std::ostream& out, const LogRow& row)
{
    return out << "{" << row.type << "," << row.module << ",'" << row.user << "'," << row.result << "," << row.message
               << ",'" << row.name << "','" << row.param << "'}";
}

// A fresh program folder with its own database and settings, the facade started afresh in it and
// nobody logged in.
class UsersTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        // The base setup must run first; only after it does Service() refer to this test's facade.
        ServiceTest::SetUp();
        m_pService = Service();
    }

    void TearDown() override
    {
        // Undoes any fixed load before the base teardown.
        CSystemInfo::SetFixedLoad(-1);
        ServiceTest::TearDown();
    }

    // Starts the facade again over this folder's database.
    void RestartService() { ASSERT_EQ(m_oService.Start(), 0); }

    // The password LoginAdmin uses for the built-in admin.
    static std::string AdminPassword() { return CPasswordHash::InitialAdminPassword(); }

    // A failed Encrypt only records a failed expectation; the possibly empty text is still
    // returned, so the caller goes on.
    static std::string Scrambled(const std::string& plain)
    {
        std::string text;
        EXPECT_EQ(CCommonUtil::Encrypt(plain, text), 0);
        return text;
    }

    // A record as the program's user dialog hands it over: the password scrambled.
    static CUserBean MakeUser(const std::string& name, const std::string& plain, int level,
                              const std::map<int, std::list<unsigned long long>>& rights = {})
    {
        CUserBean user;
        user.m_strName = name;
        user.m_strPassword = Scrambled(plain);
        user.m_nLevel = level;
        // Each entry becomes one CUserPermissionParam keyed by its right; an empty list is still a
        // right, and is stored as one row with -1 group and device.
        for (const auto& right : rights) {
            CUserPermissionParam param(right.first);
            param.m_oResourceList = right.second;
            user.m_oPermissionMap[right.first] = param;
        }
        return user;
    }

    static int Exec(const std::string& sql)
    {
        IConnection* connection = CDbDriverManager::GetConnection();
        CDbStatementPtr statement(connection, connection->OpenStatement(sql));
        // Returns ExecuteUpdate's result; every caller treats 0 as success.
        return statement->ExecuteUpdate();
    }

    // Every row of a query, its first `columns` columns joined by "|".
    static std::vector<std::string> Rows(const std::string& sql, int columns)
    {
        std::vector<std::string> out;
        IConnection* connection = CDbDriverManager::GetConnection();
        CDbStatementPtr statement(connection, connection->OpenStatement(sql));
        CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
        // The rows check covers a query that gave no record set: the result is then an empty
        // vector, the same as no matching rows.
        while (rows && rows->Next() != 0) {
            std::string line;
            for (int column = 0; column < columns; ++column) {
                // Only later columns get a leading "|": a row 100, -1, -1 becomes "100|-1|-1".
                line += (column > 0 ? "|" : "") + std::string(rows->GetString(column));
            }
            out.push_back(line);
        }
        return out;
    }

    static std::string Text(const std::string& sql)
    {
        const std::vector<std::string> rows = Rows(sql, 1);
        return rows.empty() ? "<none>" : rows.front();
    }

    static std::vector<LogRow> LogRows()
    {
        std::vector<LogRow> out;
        IConnection* connection = CDbDriverManager::GetConnection();
        CDbStatementPtr statement(connection, connection->OpenStatement("SELECT * FROM tbl_log ORDER BY fl_log_id"));
        CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
        while (rows && rows->Next() != 0) {
            // Columns are read by name, so the order of columns in tbl_log does not matter here.
            out.push_back(LogRow{rows->GetLong("fl_log_type"), rows->GetLong("fl_log_module"),
                                 rows->GetString("fl_log_user"), rows->GetLong("fl_log_result"),
                                 rows->GetLong("fl_log_str"), rows->GetString("fl_log_devname"),
                                 rows->GetString("fl_log_param")});
        }
        return out;
    }

    // The log rows written since `before` rows were there.
    static std::vector<LogRow> NewLogRows(std::size_t before)
    {
        std::vector<LogRow> rows = LogRows();
        // The min keeps the erase in range if rows were deleted meanwhile: with before 5 and 3
        // rows left, all 3 are removed and the result is empty.
        rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(std::min(before, rows.size())));
        return rows;
    }

    static std::string StoredPassword(const std::string& name)
    {
        return Text("SELECT fl_user_password FROM tbl_user WHERE fl_user_name='" + name + "'");
    }

    // The stored rights rows of a user: "right|group|device", in row order.
    static std::vector<std::string> RightRows(int id)
    {
        // ORDER BY rowid gives the order in which the rows were inserted, so a test also sees the
        // order in which rights were written.
        return Rows("SELECT fl_permission_type, fl_group_id, fl_dev_id FROM tbl_userpermission WHERE fl_user_id=" +
                        std::to_string(id) + " ORDER BY rowid",
                    3);
    }

    // Users and rights as stored, plus the number of log rows: what a refused change must keep.
    static std::string UserState()
    {
        // Comparing two of these strings shows in one check that no user row, no rights row and no
        // log row count changed.
        std::string state;
        for (const std::string& row :
             Rows("SELECT fl_user_id, fl_user_name, fl_user_password, fl_user_level FROM tbl_user ORDER BY 1", 4)) {
            state += row + "\n";
        }
        // All four columns of tbl_userpermission, as the seeding in the manager tests writes them:
        // user, right, group, device.
        for (const std::string& row : Rows("SELECT * FROM tbl_userpermission ORDER BY 1, 2, 3, 4", 4)) {
            state += row + "\n";
        }
        return state + "log:" + std::to_string(LogRows().size());
    }

    // Returns SessionLogin's code, with 0 for success.
    int LoginAdmin() const { return m_pService->SessionLogin("admin", AdminPassword().c_str(), 0); }

    // Null until SetUp sets it; it is only used, not deleted, here.
    CServiceManager* m_pService = nullptr;
};
