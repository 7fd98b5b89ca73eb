/*
 * Test helpers for the user pages, run on top of the GUI fixture. SetUp registers the pop-up on
 * the fixture's frame after the base setup. TakeMessages collects the message texts and hides the
 * pop-up. WriteLog writes log rows through the database manager, and CountLog counts them through
 * the service.
 */
#include "gui/users/users_test_env.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "mc/db/mc_dbmanager.h"

void UsersTest::SetUp()
{
    GuiTest::SetUp();
    RegisterPopInfo(&m_frame);
}

QStringList UsersTest::TakeMessages()
{
    QStringList texts;
    for (const PopMsg& msg : PopMessages()) {
        texts.append(msg.text);
    }
    PopInfo::GetInstance()->hide();
    return texts;
}

void UsersTest::WriteLog(int type, int module, const std::string& user, int result, int message,
                         const std::string& deviceName, const std::string& parameter)
{
    // Plain ints are cast to the log enums, so tests pass raw type, module and message numbers.
    EXPECT_EQ(CDbManager::DbLog(static_cast<tagWux_DbLogType>(type), static_cast<tagWux_DbLogModule>(module), user,
                                result, static_cast<MURV_LOGMSG_E>(message), deviceName, parameter),
              0);
}

unsigned UsersTest::CountLog(const std::string& condition)
{
    unsigned count = 0;
    EXPECT_EQ(Service()->LogQueryElement(condition.c_str(), &count), 0);
    return count;
}
