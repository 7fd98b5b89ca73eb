// The device task threads: what an add task sends to the service, what it keeps of the refusals,
// and that runners complete and delete them once.

#include "api/api_service.h"
#include "dialog_test_env.h"
#include "gui/common/wait_task_dialog.h"
#include "gui/common/wait_task_widget.h"
#include "gui/devices/dev_add_thread.h"
#include "gui/devices/dev_delete_thread.h"
#include "records/api_data_device.h"

#include <QPointer>

#include <functional>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kDuplicate = 7;

// What a finished task showed its runner.
struct Completion {
    int result = -1;
    bool isAdd = false;
    int remaining = -1;
    int added = -1;
    int firstError = -1;
};

// A runner that notes every completion and reports an add's first refusal, as the page does.
template <class Base>
class NotingRunner : public Base
{
public:
    std::vector<Completion> completions;

protected:
    void OnTaskComplete(int result, TaskThread* task) override
    {
        Completion done;
        done.result = result;
        if (auto* adding = dynamic_cast<DevAddThread*>(task)) {
            done.isAdd = true;
            done.remaining = adding->GetRemaining();
            done.added = adding->GetAdded();
            done.firstError = adding->GetFirstError();
            adding->ReportFirstFailure();
            // A second report of the same task posts nothing.
            adding->ReportFirstFailure();
        }
        completions.push_back(done);
    }
};

class DevTaskThreadTest : public DevDialogTest
{
protected:
    CDeviceBean Record(const std::string& name, const std::string& address, int id = -1)
    {
        CDeviceBean device;
        device.m_nDevId = id;
        device.m_strName = name;
        device.m_strIp = address;
        device.m_nPort = 80;
        device.m_strUser = "admin";
        return device;
    }

    template <class Runner>
    bool RunToEnd(Runner& runner, TaskThread* task)
    {
        const size_t before = runner.completions.size();
        runner.StartTask(task);
        return WaitUntil([&] { return runner.completions.size() > before; }, 10000);
    }
};

TEST_F(DevTaskThreadTest, AddTaskSkipsRefusalsKeepsTheFirstAndCountsPlaces)
{
    const int existing = AddEncoder("Stored", "10.1.0.1");
    ASSERT_GE(existing, 0);

    const struct {
        const char* what;
        std::vector<CDeviceBean> devices;
        int remaining;
        int added;           // devices added by the task
        int remainingAfter;  // places left
        int firstError;      // kept code, 0 none
        QStringList addedNames;
    } cases[] = {
        // The second of three is the stored device again; it carries the stored device's id, which
        // must not let it pass the service's duplicate test.
        {"second of three refused",
         {Record("A1", "10.1.1.1", 5000), Record("Stored", "10.1.0.1", existing), Record("A3", "10.1.1.3", 77)},
         2,
         2,
         0,
         kDuplicate,
         {"A1", "A3"}},
        {"empty list", {}, 5, 0, 5, 0, {}},
        {"no place left", {Record("B1", "10.1.2.1")}, 0, 0, 0, 0, {}},
        {"bound by the places", {Record("C1", "10.1.3.1"), Record("C2", "10.1.3.2")}, 1, 1, 0, 0, {"C1"}},
        {"every add refused", {Record("Stored", "10.1.4.1"), Record("D2", "10.1.0.1")}, 3, 0, 3, kDuplicate, {}},
    };
    NotingRunner<WaitTaskWidget> runner;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int countBefore = EncoderCount();
        const int messagesBefore = PopMessages().size();
        const QList<CDeviceBean> devices(c.devices.begin(), c.devices.end());
        ASSERT_TRUE(RunToEnd(runner, new DevAddThread(devices, -1, c.remaining)));
        const Completion& done = runner.completions.back();
        EXPECT_EQ(done.result, 0);
        EXPECT_TRUE(done.isAdd);
        EXPECT_EQ(done.added, c.added);
        EXPECT_EQ(done.remaining, c.remainingAfter);
        EXPECT_EQ(done.firstError, c.firstError);
        EXPECT_EQ(EncoderCount(), countBefore + c.added);
        for (const QString& name : c.addedNames) {
            CDeviceBean stored;
            EXPECT_TRUE(FindDevice(name.toStdString(), stored)) << name.toStdString();
            EXPECT_NE(stored.m_nDevId, 5000);
            EXPECT_NE(stored.m_nDevId, 77);
        }
        // The first refusal's text, once; nothing when all went in.
        const QList<PopMsg> messages = PopMessages().mid(messagesBefore);
        if (c.firstError == 0) {
            EXPECT_TRUE(messages.isEmpty());
        } else {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(messages[0].text, ErrText(c.firstError));
            EXPECT_EQ(messages[0].kind, 0);
        }
    }
}

TEST_F(DevTaskThreadTest, EmptyAddThroughEachRunnerCompletesOnce)
{
    NotingRunner<WaitTaskWidget> widget;
    ASSERT_TRUE(RunToEnd(widget, new DevAddThread(QList<CDeviceBean>(), 3, 256)));
    NotingRunner<WaitTaskDialog> dialog;
    ASSERT_TRUE(RunToEnd(dialog, new DevAddThread(QList<CDeviceBean>(), -1, 256)));
    // Nothing more arrives once the queue is drained: each completion came once.
    DrainEvents();
    ASSERT_EQ(widget.completions.size(), 1u);
    ASSERT_EQ(dialog.completions.size(), 1u);
    EXPECT_EQ(widget.completions[0].result, 0);
    EXPECT_EQ(widget.completions[0].remaining, 256);
    EXPECT_FALSE(widget.IsBusy());
    EXPECT_FALSE(dialog.IsBusy());
    EXPECT_TRUE(PopMessages().isEmpty());
}

TEST_F(DevTaskThreadTest, DeleteTaskCompletesWithZeroWhateverTheService)
{
    const int first = AddEncoder("E1", "10.1.5.1");
    const int second = AddEncoder("E2", "10.1.5.2");
    NotingRunner<WaitTaskWidget> runner;

    ASSERT_TRUE(RunToEnd(runner, new DevDeleteThread(QList<int>{first, second})));
    EXPECT_EQ(runner.completions.back().result, 0);
    EXPECT_FALSE(runner.completions.back().isAdd);
    EXPECT_EQ(EncoderCount(), 0);

    // Ids the service does not know, and a user without the right: still 0, nothing reported.
    ASSERT_TRUE(RunToEnd(runner, new DevDeleteThread(QList<int>{first, 424242})));
    EXPECT_EQ(runner.completions.back().result, 0);
    const int kept = AddEncoder("E3", "10.1.5.3");
    ASSERT_EQ(AddOperator("viewer", "Viewer-pass1", {}), 0);
    ASSERT_EQ(LoginAs("viewer", "Viewer-pass1"), 0);
    ASSERT_TRUE(RunToEnd(runner, new DevDeleteThread(QList<int>{kept})));
    EXPECT_EQ(runner.completions.back().result, 0);
    EXPECT_EQ(EncoderCount(), 1);
    EXPECT_TRUE(PopMessages().isEmpty());
}

TEST_F(DevTaskThreadTest, TaskOfferedToABusyRunnerNeverRuns)
{
    NotingRunner<WaitTaskWidget> runner;
    // The runner stays busy until its queued completion runs, so the second offer meets a busy runner.
    QList<CDeviceBean> many;
    for (int i = 1; i <= 20; ++i)
        many.append(Record("F" + std::to_string(i), "10.1.6." + std::to_string(i)));
    runner.StartTask(new DevAddThread(many, -1, 256));
    ASSERT_TRUE(runner.IsBusy());
    runner.StartTask(new DevAddThread(QList<CDeviceBean>{Record("G1", "10.1.7.1")}, -1, 256));
    ASSERT_TRUE(WaitUntil([&] { return !runner.completions.empty(); }, 10000));
    DrainEvents();
    EXPECT_EQ(runner.completions.size(), 1u);
    CDeviceBean unused;
    EXPECT_FALSE(FindDevice("G1", unused));
    EXPECT_EQ(EncoderCount(), 20);
}

}  // namespace
