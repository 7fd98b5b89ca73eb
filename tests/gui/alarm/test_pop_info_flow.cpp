// The corner notification's buttons and its hand-over to the message history: Next, History, Close
// and the link button of saved files and started tasks.
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "support/vym_gui_env.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using PopInfoFlowTest = GuiTest;

namespace {

// Text of the child QLabel named "label", or a marker text when it is absent so a failed lookup
// shows up in the failure message.
QString Shown(const PopInfo* pop)
{
    const QLabel* label = pop->findChild<QLabel*>(QStringLiteral("label"));
    return label != nullptr ? label->text() : QStringLiteral("<no label>");
}

// Returns the first push button whose text matches exactly, or nullptr if none does.
QPushButton* Button(const PopInfo* pop, const QString& text)
{
    for (QPushButton* button : pop->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

QPushButton* Link(const PopInfo* pop)
{
    return pop->findChild<QPushButton*>(QStringLiteral("CommandLinkBtn"));
}

// Emits the pop's timer timeout directly, as if the display period had run out, without waiting
// for it.
void Tick(PopInfo* pop)
{
    QTimer* timer = pop->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
}

// Collects the PopMsg text from the first argument of each already_show_msg emission, in emission
// order.
QStringList Handed(const QSignalSpy& spy)
{
    QStringList texts;
    for (const QList<QVariant>& args : spy) {
        texts << args.at(0).value<PopMsg>().text;
    }
    return texts;
}

}  // namespace

// The first post is shown and handed to the history at once. Each tick then shows the next message
// and hands it over, and the tick after the last one hides the pop. Next is enabled only while a
// message still waits.
TEST_F(PopInfoFlowTest, ThreePostsReachTheHistoryInOrderAsTheyAreShown)
{
    QWidget frame;
    PopInfo* pop = RegisterPopInfo(&frame);
    QSignalSpy handed(pop, &PopInfo::already_show_msg);
    QPushButton* next = Button(pop, QStringLiteral("Next"));
    ASSERT_NE(next, nullptr);

    pop->AddMsg(PopMsg(1, QStringLiteral("a"), "", -1));
    EXPECT_FALSE(next->isEnabled()) << "nothing waits yet";
    pop->AddMsg(PopMsg(1, QStringLiteral("b"), "", -1));
    pop->AddMsg(PopMsg(1, QStringLiteral("c"), "", -1));
    EXPECT_EQ(Shown(pop), QStringLiteral("a"));
    EXPECT_TRUE(next->isEnabled());
    EXPECT_EQ(Handed(handed), QStringList{QStringLiteral("a")});

    Tick(pop);
    EXPECT_EQ(Shown(pop), QStringLiteral("b"));
    EXPECT_TRUE(next->isEnabled());
    Tick(pop);
    EXPECT_EQ(Shown(pop), QStringLiteral("c"));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(pop->isVisible());
    Tick(pop);
    EXPECT_FALSE(pop->isVisible());
    EXPECT_EQ(Handed(handed), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST_F(PopInfoFlowTest, NextShowsTheFollowingMessageWithAFullPeriodAndHistoryAsksForThePage)
{
    QWidget frame;
    PopInfo* pop = RegisterPopInfo(&frame);
    QSignalSpy history(pop, &PopInfo::show_history);
    pop->AddMsg(PopMsg(1, QStringLiteral("a"), "", -1));
    pop->AddMsg(PopMsg(1, QStringLiteral("b"), "", -1));
    QTimer* timer = pop->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    // Stops the timer so only the Next click can restart it; a remaining time over 2000 ms then
    // shows that a full period began.
    timer->stop();

    QTest::mouseClick(Button(pop, QStringLiteral("Next")), Qt::LeftButton);
    EXPECT_EQ(Shown(pop), QStringLiteral("b"));
    EXPECT_TRUE(timer->isActive()) << "Next restarts the period";
    EXPECT_EQ(timer->remainingTime() > 2000, true);

    QTest::mouseClick(Button(pop, QStringLiteral("History")), Qt::LeftButton);
    EXPECT_EQ(history.count(), 1);
    EXPECT_EQ(Shown(pop), QStringLiteral("b")) << "the toast itself stays";
    EXPECT_TRUE(pop->isVisible());
}

// Close hides the pop and hands over the shown message, then the waiting ones in order, leaving
// PopMessages empty. A later post is shown and handed over once, which brings the count to four.
TEST_F(PopInfoFlowTest, CloseHandsTheWaitingMessagesToTheHistoryOldestFirst)
{
    QWidget frame;
    PopInfo* pop = RegisterPopInfo(&frame);
    QSignalSpy handed(pop, &PopInfo::already_show_msg);
    for (const char* text : {"shown", "second", "third"}) {
        pop->AddMsg(PopMsg(1, QString::fromLatin1(text), "", -1));
    }
    QTest::mouseClick(pop->findChild<QPushButton*>(QStringLiteral("CloseBtn")), Qt::LeftButton);
    EXPECT_FALSE(pop->isVisible());
    EXPECT_EQ(Handed(handed),
              (QStringList{QStringLiteral("shown"), QStringLiteral("second"), QStringLiteral("third")}));
    EXPECT_TRUE(PopMessages().isEmpty());

    // A later post starts afresh and is handed over once.
    pop->AddMsg(PopMsg(1, QStringLiteral("later"), "", -1));
    EXPECT_EQ(Shown(pop), QStringLiteral("later"));
    EXPECT_EQ(handed.count(), 4);
}

// Kind 2 with a path gets Open Folder, which opens that folder as a file URL. Kind 3 gets View
// Task, which emits show_task with the id. Kind 2 with no path but an id emits show_task and opens
// nothing. Kinds 0, 1 and 7 hide the button.
TEST_F(PopInfoFlowTest, TheKindDecidesTheLinkButtonAndWhatItDoes)
{
    QWidget frame;
    PopInfo* pop = RegisterPopInfo(&frame);
    QSignalSpy tasks(pop, &PopInfo::show_task);
    const struct {
        int kind;
        std::string path;
        int id;
        const char* link;  // nullptr: hidden
        int task;          // the show_task argument, -2: none
        const char* opened;
    } cases[] = {
        {2, "/data/Record", -1, "Open Folder", -2, "file:///data/Record"},
        {3, "", 4, "View Task", 4, nullptr},
        {2, "", 6, "Open Folder", 6, nullptr},
        {0, "", -1, nullptr, -2, nullptr},
        {1, "", -1, nullptr, -2, nullptr},
        {7, "", -1, nullptr, -2, nullptr},
    };
    for (const auto& c : cases) {
        // Clears the recorded URLs and signals per case, so each check sees only this case's
        // click.
        UrlRecorder::Clear();
        tasks.clear();
        pop->AddMsg(PopMsg(c.kind, QStringLiteral("kind %1").arg(c.kind), c.path, c.id));
        QPushButton* link = Link(pop);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->isVisible(), c.link != nullptr) << c.kind;
        if (c.link != nullptr) {
            EXPECT_EQ(link->text(), QString::fromLatin1(c.link)) << c.kind;
            QTest::mouseClick(link, Qt::LeftButton);
            EXPECT_TRUE(pop->isVisible()) << "the toast stays";
            if (c.task != -2) {
                ASSERT_EQ(tasks.count(), 1) << c.kind;
                EXPECT_EQ(tasks[0][0].toInt(), c.task);
            } else {
                EXPECT_EQ(tasks.count(), 0) << c.kind;
            }
            if (c.opened != nullptr) {
                ASSERT_EQ(UrlRecorder::Opened().size(), 1);
                EXPECT_EQ(UrlRecorder::Opened()[0], QUrl(QString::fromLatin1(c.opened)));
            } else {
                EXPECT_TRUE(UrlRecorder::Opened().isEmpty());
            }
        }
        // Hides the pop so the next case's message is the one shown rather than one left waiting.
        pop->hide();
    }
    // Messages without a link keep the folder of the last saved file.
    EXPECT_EQ(pop->GetOpenPath(), "");
    // The id 6 from the third case survives the three link-less posts that follow.
    EXPECT_EQ(pop->GetTaskType(), 6);
}

// Paths containing a blank, '#', '?' or '%' must reach the opened URL whole, as a local file, with
// nothing split off into a fragment or query.
TEST_F(PopInfoFlowTest, OpenFolderKeepsBlanksAndSpecialCharactersInThePath)
{
    QWidget frame;
    PopInfo* pop = RegisterPopInfo(&frame);
    const std::string folders[] = {"/data/My Records/#1", "/data/a?b", "/data/100%"};
    for (const std::string& folder : folders) {
        UrlRecorder::Clear();
        pop->AddMsg(PopMsg(2, QStringLiteral("Snapshot succeeded (x.jpg)."), folder, -1));
        QTest::mouseClick(Link(pop), Qt::LeftButton);
        ASSERT_EQ(UrlRecorder::Opened().size(), 1) << folder;
        const QUrl opened = UrlRecorder::Opened()[0];
        EXPECT_TRUE(opened.isLocalFile()) << folder;
        // The local path read back from the URL must equal the folder exactly, so no character is
        // lost or changed.
        EXPECT_EQ(opened.toLocalFile(), QString::fromStdString(folder));
        EXPECT_TRUE(opened.fragment().isEmpty());
        EXPECT_TRUE(opened.query().isEmpty());
        pop->hide();
    }
}
