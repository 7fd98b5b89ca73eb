// The PTZ panel as an operator reaches it on the live page: the program folder's simulation file asks
// the stand-in for a trace, the PTZ camera plays in a pane of screen 0, the pane's context menu opens
// the panel and a direction press moves the simulated camera; the stand-in's trace shows both commands.

#include "ptz_test_env.h"

#include "api/api_service.h"
#include "gui/live/live_form.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kDomeChannel = 1;

class PtzLivePageTest : public PtzTest
{
protected:
    // The fixture's devices with the trace on, written where the program reads its simulation and
    // handed to the stand-in from there.
    void LoadSimulation() override
    {
        QByteArray text(PtzTest::Simulation());
        const int open = text.indexOf('{');
        ASSERT_GE(open, 0);
        text.insert(open + 1, " \"trace\": true,");
        const QString path = AppPath(QString::fromLatin1(kSimulationFile));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(text), text.size());
        }
        char error[256] = {};
        ASSERT_EQ(VSIM_LoadConfigFile(path.toUtf8().constData(), error, sizeof(error)), 1) << error;
    }

    void TearDown() override
    {
        Service()->AvStopPlay(0);
        m_pForm.reset();
        PtzTest::TearDown();
    }

    // The main live page as the frame builds it for a logged-in user, shown.
    LiveForm* ShowPage()
    {
        m_pForm = std::make_unique<LiveForm>(0);
        m_pForm->SetPageId(LiveForm::PageIdOfScreen(0));
        m_pForm->ResetForUser();
        m_pForm->resize(1000, 700);
        m_pForm->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pForm.get()));
        return m_pForm.get();
    }

    // Right-clicks the pane's picture through the page's window, as the window system delivers it, and
    // clicks the menu entry with that text. The entries the menu offered; empty when none opened.
    static QStringList ChooseFromMenu(LiveForm* form, VideoPlay* pane, const QString& entry)
    {
        QStringList shown;
        MenuWatch watch([&shown, &entry](QMenu* menu, const QStringList& entries) {
            shown = entries;
            const int at = static_cast<int>(entries.indexOf(entry));
            if (at < 0) {
                menu->close();
                return;
            }
            QAction* chosen = menu->actions().at(at);
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
        });
        const QPoint at = pane->mapTo(form, pane->rect().center());
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        return shown;
    }

    // The direction and lens commands of the trace that reached the dome ("0x0402"), oldest first.
    QStringList DomeCommands() const
    {
        QStringList commands;
        QFile file(AppPath(QStringLiteral("log/vodrelsim.log")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "no trace in the program's log folder";
        static const QRegularExpression line(
            QStringLiteral("^\\d+ PTZControl_Other .*\\bdev=dome\\b.* cmd=(0x[0-9A-F]{4}) speed=\\d+ -> 1$"));
        while (!file.atEnd()) {
            const QRegularExpressionMatch match = line.match(QString::fromUtf8(file.readLine()).trimmed());
            if (match.hasMatch()) {
                commands << match.captured(1);
            }
        }
        return commands;
    }

    std::unique_ptr<LiveForm> m_pForm;
};

}  // namespace

TEST_F(PtzLivePageTest, PaneMenuOpensThePanelAndADirectionPressReachesTheTrace)
{
    LiveForm* form = ShowPage();
    VideoPlay* pane = form->GetPane(0);
    ASSERT_EQ(pane->PlayCamera(m_ullDome, 0, true), 0);
    ASSERT_TRUE(WaitUntil(
        [pane] {
            VSIM_Advance(40);
            pane->RefreshPlayStatus();
            return !pane->IsBusy() && pane->GetLastPlayState() == VideoPlay::kStateLive;
        },
        5000));
    ASSERT_NE(pane->GetPtzCap(), 0);

    VideoPtz* panel = form->GetVideoPtz();
    ASSERT_FALSE(panel->isVisible());
    const QStringList entries = ChooseFromMenu(form, pane, QStringLiteral("PTZ Control"));
    ASSERT_TRUE(entries.contains(QStringLiteral("PTZ Control"))) << entries.join(", ").toStdString();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->IsOpened());
    EXPECT_EQ(panel->GetCameraId(), m_ullDome);
    EXPECT_EQ(panel->GetDeviceId(), m_nDomeDev);
    EXPECT_EQ(panel->GetPaneIndex(), 0);
    EXPECT_EQ(panel->GetWindow(), pane->GetPlayWnd());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));

    const int before = DomeCommands().size();
    Press(panel->GetForm()->btnN);
    EXPECT_EQ(Ptz("dome", kDomeChannel).nLastCommand, 0x0402);
    Release(panel->GetForm()->btnN);
    EXPECT_EQ(Ptz("dome", kDomeChannel).nLastCommand, 0x0901);
    // North on the press, stop on the release.
    EXPECT_EQ(DomeCommands().mid(before).join(' ').toStdString(), "0x0402 0x0901");
}
