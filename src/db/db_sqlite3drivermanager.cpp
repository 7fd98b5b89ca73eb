/*
 * Creates each SQLite connection on the heap for the caller and deletes it on close; the user and
 * password of the three-argument form are ignored.
 */
#include "db/db_sqlite3drivermanager.h"

#include "db/db_sqlite3connection.h"

IConnection* CSqlite3DriverManager::GetConnection(const std::string& fileName, const std::string& /*user*/,
                                                  const std::string& /*password*/)
{
    return GetConnection(fileName);
}

IConnection* CSqlite3DriverManager::GetConnection(const std::string& fileName)
{
    return new CSqlite3Connection(fileName);
}

void CSqlite3DriverManager::CloseConnection(IConnection* connection)
{
    delete connection;
}
