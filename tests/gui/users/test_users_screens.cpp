// The user editor, the log details dialog and both pages as an operator sees them: the shipped style
// sheet and font, grabbed into screenshots/ for a look, each more than one colour.
#include "gui/users/log_detail_info_dlg.h"
#include "gui/users/log_form.h"
#include "gui/users/privilege_view.h"
#include "gui/users/user_form.h"
#include "gui/users/user_info.h"
#include "gui/users/users_test_env.h"
#include "support/vym_picture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class UsersScreensTest : public UsersTest
{};

}  // namespace

TEST_F(UsersScreensTest, TheEditorWithItsCameraTreeIsDrawnInTheShippedLook)
{
    ASSERT_EQ(LoginAdmin(), 0);
    unsigned long long camera = 0;
    int group = -1;
    ASSERT_NO_FATAL_FAILURE(AddRecorderChannel("127.0.30.1", "Gate", camera, group));
    UseShippedLook();
    UserInfo editor(nullptr);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // Pick "Live View", so the camera tree shows beside the table.
    auto* view = editor.findChild<PrivilegeView*>(QStringLiteral("oPrivilege"));
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(0, 2)).center());
    EXPECT_EQ(editor.CurrentRight(), 100);
    EXPECT_FALSE(OneColour(GrabShipped(&editor, QStringLiteral("user-editor"))));

    LogDetailInfoDlg details;
    details.SetLogInfo(QStringLiteral("2026-03-01 08:00:00"), QStringLiteral("admin"),
                       QStringLiteral("User admin add user(guard)(Operator), operation result: succeeded"));
    details.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&details));
    EXPECT_FALSE(OneColour(GrabShipped(&details, QStringLiteral("log-details"))));
}

TEST_F(UsersScreensTest, BothPagesAreDrawnInTheShippedLook)
{
    ASSERT_EQ(AddUser("manager", "pw-manager", 1, {1000}), 0);
    ASSERT_EQ(AddUser("guard", "pw-guard", 2, {}), 0);
    ASSERT_EQ(LoginAs("manager", "pw-manager"), 0);
    UseShippedLook();
    UserForm users;
    users.resize(900, 500);
    users.ResetForUser();
    users.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&users));
    EXPECT_FALSE(OneColour(GrabShipped(&users, QStringLiteral("users-page"))));

    // Without right 1000: Add and Delete look off.
    ASSERT_EQ(LoginAs("guard", "pw-guard"), 0);
    users.ResetForUser();
    EXPECT_FALSE(OneColour(GrabShipped(&users, QStringLiteral("users-page-no-rights"))));

    LogForm log;
    log.resize(1000, 560);
    log.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&log));
    // Both name filters on, with names an operator may type.
    for (const char* filter : {"userCheckBox", "devNameCheckBox"}) {
        log.findChild<QCheckBox*>(QString::fromLatin1(filter))->setChecked(true);
    }
    TypeInto(log.findChild<QLineEdit*>(QStringLiteral("editUser")), QStringLiteral("gary_p"));
    TypeInto(log.findChild<QLineEdit*>(QStringLiteral("editDevName")), QStringLiteral("Gate_jpq"));
    EXPECT_FALSE(OneColour(GrabShipped(&log, QStringLiteral("log-page"))));
}
