/*
 * Checks CSubject<int>. Attach and Detach return 0 on success, 2 for null, 7 for an observer
 * already attached and 8 for one not attached. Notify calls observers in attach order and passes
 * the caller's own object. Changes made inside Update keep the current walk valid: a detached
 * observer is skipped, a new one waits for the next Notify, and Clear stops the rest. Notify may
 * be re-entered from Update on the same thread.
 */
#include "common/common_observer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records its name on every call; an optional action runs inside Update.
class Recorder : public IObserver<int>
{
public:
    Recorder(std::string name, std::vector<std::string>& calls) : m_name(std::move(name)), m_calls(calls) {}
    void Update(const int& value) override
    {
        m_calls.push_back(m_name);
        // Keeping the address lets tests prove Notify passed the caller's object and not a copy.
        m_last = &value;
        if (action) {
            action();
        }
    }
    std::function<void()> action;
    const int* m_last = nullptr;

private:
    std::string m_name;
    // Refers to the test's vector, which must outlive the Recorder.
    std::vector<std::string>& m_calls;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST(Subject, AttachDetachCodes)
{
    CSubject<int> subject;
    Calls calls;
    Recorder a("A", calls);
    EXPECT_EQ(subject.Attach(nullptr), 2);
    EXPECT_EQ(subject.Detach(nullptr), 2);
    EXPECT_EQ(subject.Attach(&a), 0);
    EXPECT_EQ(subject.Attach(&a), 7);
    subject.Notify(1);
    EXPECT_EQ(calls, Calls({"A"}));
    EXPECT_EQ(subject.Detach(&a), 0);
    EXPECT_EQ(subject.Detach(&a), 8);
    // Clear empties the list, so the same observer can be attached again with 0.
    subject.Clear();
    EXPECT_EQ(subject.Attach(&a), 0);
}

TEST(Subject, NotifiesInAttachOrderWithTheCallersObject)
{
    CSubject<int> subject;
    Calls calls;
    Recorder a("A", calls), b("B", calls), c("C", calls);
    subject.Attach(&a);
    subject.Attach(&b);
    subject.Attach(&c);
    const int value = 42;
    subject.Notify(value);
    EXPECT_EQ(calls, Calls({"A", "B", "C"}));
    EXPECT_EQ(a.m_last, &value);
    EXPECT_EQ(c.m_last, &value);

    calls.clear();
    EXPECT_EQ(subject.Detach(&b), 0);
    subject.Notify(value);
    EXPECT_EQ(calls, Calls({"A", "C"}));

    calls.clear();
    subject.Clear();
    subject.Notify(value);
    EXPECT_TRUE(calls.empty());
}

TEST(Subject, ChangesDuringNotifyKeepTheWalkValid)
{
    CSubject<int> subject;
    Calls calls;
    Recorder a("A", calls), b("B", calls), c("C", calls), d("D", calls);
    subject.Attach(&a);
    subject.Attach(&b);
    subject.Attach(&c);
    // B detaches itself and C, and attaches D: C is not called, D only from the next walk.
    b.action = [&] {
        EXPECT_EQ(subject.Detach(&b), 0);
        EXPECT_EQ(subject.Detach(&c), 0);
        EXPECT_EQ(subject.Attach(&d), 0);
        // An observer still attached gives 7 even in the middle of a walk.
        EXPECT_EQ(subject.Attach(&a), 7);
    };
    subject.Notify(1);
    EXPECT_EQ(calls, Calls({"A", "B"}));

    calls.clear();
    b.action = nullptr;
    subject.Notify(2);
    EXPECT_EQ(calls, Calls({"A", "D"}));
}

TEST(Subject, NestedNotifyAndClearInsideUpdate)
{
    CSubject<int> subject;
    Calls calls;
    Recorder a("A", calls), b("B", calls);
    subject.Attach(&a);
    subject.Attach(&b);
    int depth = 0;
    a.action = [&] {
        if (depth++ == 0) {
            subject.Notify(2);  // same thread: the recursive lock lets it through
        }
    };
    subject.Notify(1);
    // The inner Notify finishes its own A-then-B walk before the outer walk goes on to B.
    EXPECT_EQ(calls, Calls({"A", "A", "B", "B"}));

    calls.clear();
    a.action = [&] { subject.Clear(); };
    subject.Notify(3);
    // Clear inside A's Update keeps B from being called in the same walk.
    EXPECT_EQ(calls, Calls({"A"}));
    EXPECT_EQ(subject.Attach(&b), 0);
    calls.clear();
    subject.Notify(4);
    EXPECT_EQ(calls, Calls({"B"}));
}
