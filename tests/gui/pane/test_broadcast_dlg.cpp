// The voice broadcast dialog over the shared camera tree set: which cameras it offers, what it
// starts with, a refused set and the talk question.
#include "gui/pane/broadcast_dlg.h"

#include "../common/test_group_panel_env.h"
#include "api/api_service.h"
#include "gui/common/group_panel.h"
#include "gui/common/txt_err_code.h"
#include "util/api_util.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSet>

#include <gtest/gtest.h>

#include <list>

namespace {

// Fixture for the broadcast dialog tests. SetUp registers a host widget for pop-up messages, and
// TearDown stops any voice talk, because the talk-question test ends with a talk still running.
class BroadcastDlgTest : public GroupPanelTest
{
protected:
    void SetUp() override
    {
        GroupPanelTest::SetUp();
        // The refusal message read through PopMessages in the refused-set test relies on this host
        // being registered.
        RegisterPopInfo(&m_oMain);
    }

    void TearDown() override
    {
        // Runs even when a test fails part way, so a talk it started cannot reach the next test.
        Service()->AvVoiceStopTalk();
        GroupPanelTest::TearDown();
    }

    // Turns the panel's full camera list into a set, so the comparison ignores order.
    static QSet<unsigned long long> Offered(BroadcastDlg& dialog)
    {
        std::list<unsigned long long> ids;
        dialog.GetGroupPanel()->GetAllCameras(ids);
        return QSet<unsigned long long>(ids.begin(), ids.end());
    }
    // Kept as a list in panel order, so it can be compared with the exact list that was checked.
    static QList<unsigned long long> Checked(BroadcastDlg& dialog)
    {
        QList<unsigned long long> ids;
        dialog.GetGroupPanel()->GetCheckedCameras(ids);
        return ids;
    }
    static void ClickOk(BroadcastDlg& dialog)
    {
        // The button carries its style name; it is the first of the two.
        dialog.findChildren<QPushButton*>(QStringLiteral("btnPublic")).front()->click();
    }

    // A fixture member, so it outlives every dialog a test creates.
    QWidget m_oMain;
};

TEST_F(BroadcastDlgTest, OffersOnlineCamerasTheUserMayBroadcastTo)
{
    BroadcastDlg dialog;
    // Five cameras: the front recorder's three channels and its lobby, plus the back lobby.
    const QSet<unsigned long long> expected = {Camera(m_nFront, m_oChannels[0]), Camera(m_nFront, m_oChannels[1]),
                                               Camera(m_nFront, m_oChannels[2]), Camera(m_nFront, m_nLobby),
                                               Camera(m_nBack, m_nLobby)};
    EXPECT_EQ(Offered(dialog), expected) << "the offline channel is left out";
    EXPECT_TRUE(Checked(dialog).isEmpty());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Voice Broadcast List"));
    // Two buttons share this style name, which is why ClickOk takes the first one.
    EXPECT_EQ(dialog.findChildren<QPushButton*>(QStringLiteral("btnPublic")).size(), 2);

    // Right 501 cannot be granted, so an operator sees no camera even when it is listed.
    std::vector<int> devices = m_oChannels;
    devices.push_back(m_nLobby);
    // The operator gets rights 500 and 501 and every device, the lobby included, yet the dialog
    // offers nothing.
    LoginOperator({500, 501}, devices);
    BroadcastDlg other;
    EXPECT_TRUE(Offered(other).isEmpty());
}

TEST_F(BroadcastDlgTest, ARefusedSetIsShownAndTheDialogStaysOpen)
{
    BroadcastDlg dialog;
    dialog.show();
    const QList<unsigned long long> chosen = {Camera(m_nFront, m_oChannels[0])};
    ASSERT_EQ(dialog.GetGroupPanel()->SetCheckedCameras(chosen), 0);
    ClickOk(dialog);
    // The OK press runs as a task; the checks below wait for it to finish.
    ASSERT_TRUE(WaitUntil([&] { return !dialog.IsBusy(); }));
    EXPECT_TRUE(dialog.isVisible());
    // The result stays 0 and the dialog stays shown, so it was neither accepted nor closed.
    EXPECT_EQ(dialog.result(), 0);
    ASSERT_FALSE(PopMessages().isEmpty());
    // The shown text is the one TxtErrCode gives for code 4, and the message kind is 0.
    EXPECT_EQ(PopMessages().back().text, TxtErrCode::GetInstance()->GetText(4));
    EXPECT_EQ(PopMessages().back().kind, 0);
    std::list<unsigned long long> running;
    // The service reports no running broadcast, and the panel still holds the refused choice.
    EXPECT_EQ(Service()->AvVoiceGetBroadcastList(running), 0);
    EXPECT_TRUE(running.empty());
    EXPECT_EQ(Checked(dialog), chosen);

    // With nothing checked the broadcast ends and the dialog closes.
    ASSERT_EQ(dialog.GetGroupPanel()->SetCheckedCameras({}), 0);
    ClickOk(dialog);
    ASSERT_TRUE(WaitUntil([&] { return !dialog.IsBusy(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(BroadcastDlgTest, NoToTheTalkQuestionKeepsTheDialogAndItsChecks)
{
    int window = 0;
    // A talk already running makes OK ask whether to end it.
    ASSERT_EQ(Service()->AvVoiceStartTalk(Camera(m_nFront, m_oChannels[1]), &window), 0);
    int talk = 0;
    ASSERT_EQ(Service()->AvVoiceGetTalkStatus(talk), 0);
    ASSERT_EQ(talk, 1);

    BroadcastDlg dialog;
    dialog.show();
    const QList<unsigned long long> chosen = {Camera(m_nBack, m_nLobby)};
    ASSERT_EQ(dialog.GetGroupPanel()->SetCheckedCameras(chosen), 0);
    QString asked;
    // Records whether the question box has a label, then answers No by rejecting the box.
    AnswerNextModal([&](QWidget* box) {
        asked = box->findChild<QLabel*>() != nullptr ? QStringLiteral("asked") : QString();
        qobject_cast<QDialog*>(box)->reject();
    });
    ClickOk(dialog);
    EXPECT_EQ(asked, QStringLiteral("asked"));
    // After No, no task was started, nothing is checked off and the talk is left as it was.
    EXPECT_FALSE(dialog.IsBusy());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Checked(dialog), chosen);
    ASSERT_EQ(Service()->AvVoiceGetTalkStatus(talk), 0);
    EXPECT_EQ(talk, 1) << "the talk goes on";
}

}  // namespace
