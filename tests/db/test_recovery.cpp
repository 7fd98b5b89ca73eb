/*
 * Tests backup and recovery of the database file. A backup must be owner-only, readable as a
 * database, and left as it is when a new copy cannot be made. A file damaged before start is
 * restored from its backup or, without one, set aside as "zozo2.vi.damaged-*" while a new database
 * starts; Recovery during a run needs a usable backup. Each test starts with one device row, 'kept
 * cam', so restored content can be checked.
 */
#include "db/db_interfaces.h"
#include "db_test_env.h"
#include "mc/db/mc_manager.h"

#include <QDir>
#include <QFile>

namespace {

class RecoveryTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_EQ(CDbDriverManager::DatabaseValid(), 0);
        ASSERT_EQ(Exec("INSERT INTO tbl_device(fl_dev_name, fl_dev_ip) VALUES('kept cam', '127.0.0.1')"), 0);
    }
    QString BackupPath() const { return DbPath() + ".backup"; }
    // Overwrites the file header: SQLite no longer sees a database there.
    void Damage() const
    {
        QFile file(DbPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Overwrites the first 100 bytes, which is SQLite's database header.
        file.write(QByteArray(100, '\x5A'));
    }
    // Set-aside copies of damaged files carry this name prefix.
    QStringList KeptFiles() const { return QDir(m_oAppDir.path()).entryList({"zozo2.vi.damaged-*"}, QDir::Files); }
    long long Devices() const { return QueryInt("SELECT COUNT(*) FROM tbl_device WHERE fl_dev_name='kept cam'"); }
};

}  // namespace

TEST_F(RecoveryTest, BackupIsCheckedOwnerOnlyAndNeverReplacedByABadCopy)
{
    CDbDriverManager::BackupDatabase();
    ASSERT_TRUE(QFile::exists(BackupPath()));
    EXPECT_EQ(FileMode(BackupPath()), 0600);
    EXPECT_TRUE(ExecOnFile(BackupPath(), "SELECT fl_dev_name FROM tbl_device"));
    const QByteArray good = ReadFileBytes(BackupPath());

    // The temporary copy cannot be made: the last good backup stays as it is.
    ASSERT_TRUE(QDir(m_oAppDir.path()).mkdir("zozo2.vi.backup.tmp"));
    ASSERT_EQ(Exec("INSERT INTO tbl_device(fl_dev_name, fl_dev_ip) VALUES('later', '127.0.0.1')"), 0);
    EXPECT_NE(CDbDriverManager::GetConnection()->Backup(), 0);
    EXPECT_EQ(ReadFileBytes(BackupPath()), good);
}

TEST_F(RecoveryTest, DamagedDatabaseAtStartIsRestoredFromItsBackup)
{
    CDbDriverManager::BackupDatabase();
    // Released before damaging, so the next DatabaseValid meets the damaged file when it opens it.
    CDbDriverManager::ReleaseConnection();
    Damage();
    const QByteArray damaged = ReadFileBytes(DbPath());

    EXPECT_EQ(CDbDriverManager::DatabaseValid(), 0);
    EXPECT_EQ(Devices(), 1);
    EXPECT_EQ(FileMode(DbPath()), 0600);
    ASSERT_EQ(KeptFiles().size(), 1);
    // The set-aside copy holds exactly the damaged bytes.
    EXPECT_EQ(ReadFileBytes(AppPath(KeptFiles().front())), damaged);
}

TEST_F(RecoveryTest, DamagedDatabaseWithoutBackupIsKeptAsideAndANewOneStarts)
{
    CDbDriverManager::ReleaseConnection();
    Damage();
    const QByteArray damaged = ReadFileBytes(DbPath());

    EXPECT_EQ(CDbDriverManager::DatabaseValid(), 0);
    // A new database carries the current schema version and none of the old rows.
    EXPECT_EQ(QueryText("SELECT fl_db_version FROM tbl_version"), "2.1.11");
    EXPECT_EQ(Devices(), 0);
    ASSERT_EQ(KeptFiles().size(), 1);
    EXPECT_EQ(ReadFileBytes(AppPath(KeptFiles().front())), damaged);  // nothing lost
}

TEST_F(RecoveryTest, RestoreDuringARunNeedsAGoodBackup)
{
    IConnection* connection = CDbDriverManager::GetConnection();
    EXPECT_EQ(connection->GetStatus(), 0);
    // Without a backup nothing is set aside and the live rows stay readable.
    EXPECT_NE(connection->Recovery(), 0);  // no backup: the live file is kept and stays usable
    EXPECT_EQ(Devices(), 1);
    EXPECT_TRUE(KeptFiles().isEmpty());

    // An empty backup file is no backup either.
    QFile empty(BackupPath());
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_NE(connection->Recovery(), 0);
    EXPECT_EQ(Devices(), 1);

    CDbDriverManager::BackupDatabase();
    // With a good backup in place, deleting the device lets Recovery show the backup's row coming
    // back and the live file being set aside.
    ASSERT_EQ(Exec("DELETE FROM tbl_device"), 0);
    EXPECT_EQ(connection->Recovery(), 0);
    EXPECT_EQ(Devices(), 1);  // the backup's rows, through the same connection object
    EXPECT_EQ(KeptFiles().size(), 1);
}

TEST_F(RecoveryTest, AFolderWithoutWriteAccessHasNoDatabase)
{
    CDbDriverManager::ReleaseConnection();
    // A folder that was never created under the test folder; DatabaseValid then returns 1000.
    qputenv("VYM_APP_DIR", AppPath("missing/folder").toUtf8());
    EXPECT_EQ(CDbDriverManager::DatabaseValid(), 1000);
}
