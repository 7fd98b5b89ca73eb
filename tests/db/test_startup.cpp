#include "api/api_service.h"
#include "db_test_env.h"
#include "mc/db/mc_manager.h"

#include <QFile>
#include <QProcess>

namespace {

class StartupTest : public DbTest
{};

int RunProgram(const QString& appDir)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VYM_APP_DIR", appDir);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VYM_PROGRAM), QStringList());
    if (!program.waitForFinished(60000)) {
        program.kill();
        return -1;
    }
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

}  // namespace

TEST_F(StartupTest, ProgramCreatesTheDatabaseOnceAndASecondStartChangesNothing)
{
    ASSERT_EQ(RunProgram(m_oAppDir.path()), 0);
    ASSERT_TRUE(QFile::exists(DbPath()));
    EXPECT_EQ(QueryText("SELECT fl_db_version FROM tbl_version"), "2.1.9");
    const std::string schema = SchemaSignature();
    const std::string content = ContentSignature();
    CDbDriverManager::ReleaseConnection();

    ASSERT_EQ(RunProgram(m_oAppDir.path()), 0);
    EXPECT_EQ(SchemaSignature(), schema);
    EXPECT_EQ(ContentSignature(), content);
    EXPECT_TRUE(ReadFileBytes(AppPath("log/VYM00.log")).contains("service started"));
}

TEST_F(StartupTest, FacadeChecksTheDatabaseAndSchedulesBackupAndHealthCheck)
{
    CServiceManager* service = CServiceManager::GetInstance();
    ASSERT_EQ(service->StartupService(), 0);
    EXPECT_GT(service->GetBackupTimerId(), 0);
    EXPECT_GT(service->GetDbCheckTimerId(), 0);
    EXPECT_NE(service->GetBackupTimerId(), service->GetDbCheckTimerId());

    service->Run(service->GetDbCheckTimerId(), 0);  // a sound database: nothing happens
    EXPECT_FALSE(QFile::exists(DbPath() + ".backup"));
    service->Run(service->GetBackupTimerId(), 0);
    EXPECT_TRUE(ExecOnFile(DbPath() + ".backup", "SELECT * FROM tbl_version"));
}
