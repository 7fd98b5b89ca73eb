// The Patrol route information dialog: naming a route the camera holds, and putting it back.

#include "api/api_service.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/vy_edit.h"
#include "gui/ptz/live_patrol_route_dlg.h"
#include "ptz_dialog_env.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test starts with route 3 "Hall" of two steps on a channel. m_oSaved holds that route as
// read back, which is the state Cancel restores.
class RouteInfoTest : public PtzDialogTest
{
protected:
    void SetUp() override
    {
        PtzDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        m_nCamera = AddPtzChannel(48);
        ASSERT_GE(m_nCamera, 0);
        // Steps are given as (action, pause) pairs.
        ASSERT_EQ(StoreRoute(m_nCamera, 3, "Hall", {{1, 4000}, {1, 200}}), 0);
        // The route as it was, kept for Cancel.
        Routes(m_nCamera);
        m_oSaved.m_nCruiseId = 3;
        ASSERT_EQ(Service()->PtzGetCruise(m_nCamera, m_oSaved), 0);
    }

    // Finds the name edit by object name. findChild gives null if no child has that name.
    static VyEdit* NameEdit(LivePatrolRouteDlg& dialog) { return dialog.findChild<VyEdit*>("routeNameEdit"); }

    // Reads route id back from the camera. The return code of PtzGetCruise is not checked here.
    CCruiseBean Stored(int id)
    {
        Routes(m_nCamera);
        CCruiseBean route;
        route.m_nCruiseId = id;
        Service()->PtzGetCruise(m_nCamera, route);
        return route;
    }

    int m_nCamera = -1;
    CCruiseBean m_oSaved;
};

TEST_F(RouteInfoTest, OkNamesTheRouteAndReportsIt)
{
    LivePatrolRouteDlg dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("PopDialog"));
    EXPECT_EQ(dialog.size(), QSize(329, 199));
    // The arguments are the device, the route number, the current name and the saved route. The
    // number field then shows 3 and is read-only.
    dialog.SetRouteInfo(m_nCamera, 3, QStringLiteral("Hall"), m_oSaved);
    VyEdit* number = dialog.findChild<VyEdit*>("routeNumEdit");
    EXPECT_EQ(number->text(), QStringLiteral("3"));
    EXPECT_TRUE(number->isReadOnly());
    // OK is expected to emit sendPatrolRoute once, with the text "number[name]".
    QSignalSpy sent(&dialog, &LivePatrolRouteDlg::sendPatrolRoute);
    NameEdit(dialog)->setText(QStringLiteral("Porch"));
    dialog.on_okBtn_clicked();
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.at(0).at(0).toString(), QStringLiteral("3[Porch]"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const CCruiseBean stored = Stored(3);
    EXPECT_EQ(stored.m_strName, "Porch");
    // Only the name changes. Both steps are still stored.
    EXPECT_EQ(stored.m_oTrackList.size(), 2u) << "the steps stay";
}

TEST_F(RouteInfoTest, ANameIsBoundToWhatTheCameraKeepsAndReportedSo)
{
    // Ten copies of a 3-byte character fill 30 of the 31 bytes the camera keeps.
    const QString ten(10, QChar(0x5DE1));
    LivePatrolRouteDlg dialog;
    dialog.SetRouteInfo(m_nCamera, 3, QStringLiteral("Hall"), m_oSaved);
    dialog.show();
    NameEdit(dialog)->clear();
    // Twenty characters are typed and ten are kept, because an eleventh would need 33 bytes.
    Type(NameEdit(dialog), QString(20, QChar(0x5DE1)));
    EXPECT_EQ(NameEdit(dialog)->text(), ten);
    // Set from code, a longer name comes back as the camera stores it.
    NameEdit(dialog)->setText(ten + QChar(0x5DE1));
    QSignalSpy sent(&dialog, &LivePatrolRouteDlg::sendPatrolRoute);
    dialog.on_okBtn_clicked();
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.at(0).at(0).toString(), QStringLiteral("3[%1]").arg(ten));
    EXPECT_EQ(QString::fromStdString(Stored(3).m_strName), ten);
}

TEST_F(RouteInfoTest, RefusedOrFailedOkKeepsTheDialog)
{
    // An empty name is refused by the dialog itself. Route 9 is refused by the camera, with error
    // text 1. In both cases the dialog stays, sends nothing, and PtzWrites is unchanged.
    const struct {
        const char* name;
        int route;
        QString message;
    } cases[] = {
        {"", 3, QStringLiteral("Please input the patrol route name.")},
        // Route 9 is not on the camera.
        {"Porch", 9, TxtErrCode::GetInstance()->GetText(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        const long long writes = PtzWrites();
        LivePatrolRouteDlg dialog;
        dialog.SetRouteInfo(m_nCamera, c.route, QStringLiteral("Hall"), m_oSaved);
        NameEdit(dialog)->setText(QString::fromLatin1(c.name));
        QSignalSpy sent(&dialog, &LivePatrolRouteDlg::sendPatrolRoute);
        dialog.show();
        dialog.on_okBtn_clicked();
        EXPECT_EQ(PopTexts().last(), c.message);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(sent.count(), 0);
        EXPECT_EQ(PtzWrites(), writes);
    }
}

TEST_F(RouteInfoTest, CancelDeletesAnUnnamedRouteAndRestoresANamedOne)
{
    // A named route, renamed and changed meanwhile, comes back as it was.
    StoreRoute(m_nCamera, 3, "Changed", {{1, 10}});
    {
        LivePatrolRouteDlg dialog;
        dialog.SetRouteInfo(m_nCamera, 3, QStringLiteral("Hall"), m_oSaved);
        dialog.show();
        // Cancel with a name writes the saved route back and closes the dialog.
        dialog.on_canBtn_clicked();
        EXPECT_FALSE(dialog.isVisible());
        const CCruiseBean stored = Stored(3);
        EXPECT_EQ(stored.m_strName, "Hall");
        std::vector<std::pair<int, int>> steps;
        for (const CTrackBean& step : stored.m_oTrackList)
            steps.emplace_back(step.m_nAction, step.m_nPause);
        EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 4000}, {1, 200}}));
    }
    // A route just made (no name yet) is deleted.
    {
        LivePatrolRouteDlg dialog;
        // An empty current name marks the route as new, so Cancel deletes route 3 from the camera.
        dialog.SetRouteInfo(m_nCamera, 3, QString(), m_oSaved);
        dialog.show();
        dialog.on_canBtn_clicked();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(Routes(m_nCamera).empty());
    }
    // Even a refused delete closes, silently.
    {
        const int messages = PopMessages().size();
        LivePatrolRouteDlg dialog;
        // Device 9999 makes the delete fail. The dialog still closes and posts no message.
        dialog.SetRouteInfo(9999, 3, QString(), m_oSaved);
        dialog.show();
        dialog.on_canBtn_clicked();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(PopMessages().size(), messages);
    }
    // A failed restore keeps the dialog open with the error.
    {
        LivePatrolRouteDlg dialog;
        // With a name, the restore on device 9999 fails: the dialog stays open and error text 8 is
        // posted.
        dialog.SetRouteInfo(9999, 3, QStringLiteral("Hall"), m_oSaved);
        dialog.show();
        dialog.on_canBtn_clicked();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(PopTexts().last(), TxtErrCode::GetInstance()->GetText(8));
    }
}

TEST_F(RouteInfoTest, TheTitleBarRejectsWithoutTouchingTheCamera)
{
    const long long writes = PtzWrites();
    LivePatrolRouteDlg dialog(&m_oMain);
    dialog.SetRouteInfo(m_nCamera, 3, QString(), m_oSaved);
    // The title bar handler rejects without the delete or restore that Cancel performs, so route 3
    // remains.
    AnswerNextModal([](QWidget* shown) { static_cast<LivePatrolRouteDlg*>(shown)->OnCloseWindow(); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(PtzWrites(), writes);
    EXPECT_EQ(Routes(m_nCamera).size(), 1u);
    // 21 characters cannot be typed into the name.
    QTest::keyClicks(NameEdit(dialog), QStringLiteral("abcdefghijklmnopqrstu"));
    EXPECT_EQ(NameEdit(dialog)->text().size(), 20);
}

}  // namespace
