#pragma once

#include "common/common_export.h"
#include "db/db_interfaces.h"

// Opens SQLite connections. A connection is returned even when its file cannot be opened; its
// status then answers 1000.
class VYM_SVC_EXPORT CSqlite3DriverManager : public IDriverManager
{
public:
    CSqlite3DriverManager() = default;
    virtual ~CSqlite3DriverManager() = default;

    IConnection* GetConnection(const std::string& fileName, const std::string& user,
                               const std::string& password) override;
    IConnection* GetConnection(const std::string& fileName) override;
    void CloseConnection(IConnection* connection) override;
};
