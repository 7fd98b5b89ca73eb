// The status strip: its buttons and user name, the task button's toggle, and "View Task" opening the
// task window on the task kind's tab.
#include "gui/app/frame_statue.h"
#include "gui/common/pop_info.h"
#include "gui/playback/task_window.h"
#include "support/vym_gui_env.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class FrameStatueTest : public GuiTest
{};

}  // namespace

TEST_F(FrameStatueTest, StripCarriesThreeStyledButtonsAndTheSessionUser)
{
    const std::string operatorName = "J\xc3\xb6rg";
    ASSERT_EQ(AddOperator(operatorName, "Pw-4-strip", {}), 0);
    FrameStatue strip;

    const struct {
        QPushButton* button;
        const char* name;
        const char* tip;
    } buttons[] = {
        {strip.GetAlarmButton(), "FrameAlarm", "Latest Alarm"},
        {strip.GetInfoButton(), "FrameInfo", "Info"},
        {strip.GetTaskButton(), "FrameTask", "Task Management"},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->objectName(), QLatin1String(b.name));
        EXPECT_EQ(b.button->toolTip(), QLatin1String(b.tip)) << b.name;
        EXPECT_TRUE(b.button->text().isEmpty()) << b.name;
        EXPECT_TRUE(b.button->icon().isNull()) << b.name;
    }
    EXPECT_EQ(strip.minimumHeight(), 33);
    EXPECT_EQ(strip.maximumHeight(), 35);
    EXPECT_EQ(strip.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(strip.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(strip.GetUserLabel()->toolTip(), QStringLiteral("Current User"));

    // Nobody is logged in yet: the form's placeholder gives way to the service's empty name.
    EXPECT_TRUE(strip.GetUserLabel()->text().isEmpty());

    ASSERT_EQ(LoginAs(operatorName, "Pw-4-strip"), 0);
    strip.ShowCurrentUser();
    EXPECT_EQ(strip.GetUserLabel()->text(), QString::fromUtf8(operatorName.c_str()));
    ASSERT_EQ(LoginAdmin(), 0);
    strip.ShowCurrentUser();
    EXPECT_EQ(strip.GetUserLabel()->text(), QStringLiteral("admin"));

    // The task window is the strip's, hidden until asked for.
    ASSERT_NE(strip.GetTaskWindow(), nullptr);
    EXPECT_EQ(strip.GetTaskWindow()->parentWidget(), &strip);
    EXPECT_TRUE(strip.GetTaskWindow()->isHidden());
}

TEST_F(FrameStatueTest, TaskButtonTogglesTheTaskWindow)
{
    FrameStatue strip;
    strip.show();
    TaskWindow* tasks = strip.GetTaskWindow();
    for (bool shown : {true, false, true, false}) {
        strip.GetTaskButton()->click();
        EXPECT_EQ(tasks->isVisible(), shown);
        if (shown) {
            EXPECT_EQ(tasks->windowState(), Qt::WindowActive);
        }
    }
}

TEST_F(FrameStatueTest, ViewTaskOpensTheKindsTabAndBringsTheWindowForward)
{
    FrameStatue strip;
    strip.show();
    TaskWindow* tasks = strip.GetTaskWindow();

    const struct {
        int kind;
        Qt::WindowStates before;  // hidden when 0
        int startTab;
        int tab;
    } cases[] = {
        {0, {}, TaskWindow::kBatchTab, TaskWindow::kDownloadTab},
        {1, Qt::WindowActive, TaskWindow::kBatchTab, TaskWindow::kDownloadTab},
        {2, Qt::WindowMinimized, TaskWindow::kDownloadTab, TaskWindow::kBatchTab},
        {7, {}, TaskWindow::kDownloadTab, TaskWindow::kBatchTab},
        // Not a task kind: the window comes forward on the tab it had.
        {8, Qt::WindowMinimized, TaskWindow::kBatchTab, TaskWindow::kBatchTab},
        {-1, {}, TaskWindow::kDownloadTab, TaskWindow::kDownloadTab},
    };
    for (const auto& c : cases) {
        tasks->SelectTabByType(c.startTab == TaskWindow::kBatchTab ? 2 : 0);
        if (c.before == Qt::WindowStates{}) {
            tasks->hide();
        } else {
            tasks->show();
            tasks->setWindowState(c.before);
        }
        Q_EMIT PopInfo::GetInstance()->show_task(c.kind);
        EXPECT_TRUE(tasks->isVisible()) << c.kind;
        EXPECT_EQ(tasks->windowState(), Qt::WindowActive) << c.kind;
        EXPECT_EQ(tasks->GetCurrentTab(), c.tab) << c.kind;
    }

    // The task button then hides the window it opened.
    strip.GetTaskButton()->click();
    EXPECT_FALSE(tasks->isVisible());
}
