// The notification pop-up: messages queue once a main window registered and show one at a time in the
// corner of its screen.
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "support/vym_gui_env.h"
#include "support/vym_picture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QRegularExpression>
#include <QWidget>

#include <functional>
#include <memory>
#include <thread>

using PopInfoTest = GuiTest;

namespace {

QString Shown(const PopInfo* pop)
{
    const QLabel* label = pop->findChild<QLabel*>(QStringLiteral("label"));
    return label != nullptr ? label->text() : QStringLiteral("<no label>");
}

QTimer* DisplayTimer(const PopInfo* pop)
{
    return pop->findChild<QTimer*>();
}

// One tick of the display timer, as its period ending would give it.
void Tick(PopInfo* pop)
{
    QTimer* timer = DisplayTimer(pop);
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
}

QStringList Texts(const QList<PopMsg>& msgs)
{
    QStringList texts;
    for (const PopMsg& msg : msgs) {
        texts << msg.text;
    }
    return texts;
}

}  // namespace

TEST_F(PopInfoTest, IgnoresMessagesUntilAMainWindowIsRegistered)
{
    // GetInstance hands out one shared pop-up with no parent; until a main window is registered,
    // AddMsg returns kNoMainWindow, keeps nothing and leaves the pop-up hidden.
    PopInfo* pop = PopInfo::GetInstance();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(PopInfo::GetInstance(), pop);
    EXPECT_EQ(pop->parent(), nullptr);

    // The PopMsg arguments are kind, text, path and id, in that order, as the field checks below
    // read them back.
    EXPECT_EQ(pop->AddMsg(PopMsg(0, QStringLiteral("lost"), "", -1)), PopInfo::kNoMainWindow);
    EXPECT_TRUE(PopMessages().isEmpty());
    EXPECT_FALSE(pop->isVisible());

    auto frame = std::make_unique<QWidget>();
    // RegisterPopInfo gives back the same singleton, and its second argument is the screen width
    // that GetScreenWidth then reports.
    EXPECT_EQ(RegisterPopInfo(frame.get(), 1280), pop);
    EXPECT_EQ(pop->GetMainWindow(), frame.get());
    EXPECT_EQ(pop->GetScreenWidth(), 1280);
    EXPECT_EQ(pop->AddMsg(PopMsg(2, QStringLiteral("Recording succeeded (a.mp4)."), "/data/Record", -1)), PopInfo::kOk);
    // The first accepted message shows the pop-up at once.
    EXPECT_TRUE(pop->isVisible());
    // Names inside messages come from devices: a camera called "<b>x</b>" must not turn into markup.
    for (const QLabel* label : pop->findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    EXPECT_EQ(pop->AddMsg(PopMsg(3, QStringLiteral("Started to configure alarms."), "", 4)), PopInfo::kOk);

    // The queue still holds the message on display at its front, so two additions give two entries
    // in the order they were posted.
    const QList<PopMsg> queued = PopMessages();
    ASSERT_EQ(queued.size(), 2);
    EXPECT_EQ(queued[0].kind, 2);
    EXPECT_EQ(queued[0].text, QStringLiteral("Recording succeeded (a.mp4)."));
    EXPECT_EQ(queued[0].path, "/data/Record");
    EXPECT_EQ(queued[0].id, -1);
    EXPECT_EQ(queued[1].kind, 3);
    EXPECT_EQ(queued[1].id, 4);

    // Hidden means nothing waits; a main window that is gone counts as none.
    pop->hide();
    EXPECT_TRUE(PopMessages().isEmpty());
    // Destroying the registered widget puts the pop-up back in the unregistered state, so AddMsg
    // refuses again.
    frame.reset();
    EXPECT_EQ(pop->AddMsg(PopMsg(1, QStringLiteral("late"), "", -1)), PopInfo::kNoMainWindow);
    EXPECT_TRUE(PopMessages().isEmpty());
    EXPECT_FALSE(pop->isVisible());
}

// AddMsg called off the GUI thread returns kHandedToGuiThread, and the queue is still empty right
// after the worker joins; the message lands only later, inside WaitUntil, and it shows the pop-up.
TEST_F(PopInfoTest, AMessageFromAnotherThreadIsQueuedOnTheGuiThread)
{
    QWidget frame;
    PopInfo* pop = RegisterPopInfo(&frame);
    PopInfo* seen = nullptr;
    int result = -1;
    // The lambda writes the test's locals by reference, and the test reads them only after join.
    std::thread worker([&] {
        seen = PopInfo::GetInstance();
        result = seen->AddMsg(PopMsg(1, QStringLiteral("from a worker"), "", -1));
    });
    worker.join();
    EXPECT_EQ(seen, pop);
    EXPECT_EQ(result, PopInfo::kHandedToGuiThread);
    EXPECT_TRUE(PopMessages().isEmpty());
    ASSERT_TRUE(WaitUntil([] { return PopMessages().size() == 1; }));
    EXPECT_EQ(PopMessages()[0].text, QStringLiteral("from a worker"));
    EXPECT_TRUE(pop->isVisible());
}

TEST_F(PopInfoTest, ShowsOneMessageAtATimeForThreeSecondsAndHidesWhenNoneIsLeft)
{
    // The timer runs as in the program; the test ends each period itself.
    QWidget frame;
    // Three messages are posted while the timer is left to run; the label keeps the first one
    // throughout.
    PopInfo* pop = RegisterPopInfo(&frame);
    const QStringList posted = {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")};
    for (const QString& text : posted) {
        EXPECT_EQ(pop->AddMsg(PopMsg(1, text, "", -1)), PopInfo::kOk);
        // Later messages wait: the first stays on display.
        EXPECT_EQ(Shown(pop), posted[0]);
    }
    EXPECT_TRUE(pop->isVisible());
    QTimer* timer = DisplayTimer(pop);
    ASSERT_NE(timer, nullptr);
    // While messages remain, a repeating 3000 ms timer is active, and each of its periods moves
    // the display on by one message.
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 3000);
    EXPECT_FALSE(timer->isSingleShot());
    EXPECT_EQ(Texts(PopMessages()), posted);

    // Each tick drops the message on display and shows the next; held is the queue after that
    // tick, and the message on display is its front. Trace: [first, second, third] → tick → second
    // shown, [second, third] → tick → third shown, [third].
    const struct {
        QString shown;
        QStringList held;
    } steps[] = {
        {posted[1], {posted[1], posted[2]}},
        {posted[2], {posted[2]}},
    };
    for (const auto& step : steps) {
        Tick(pop);
        EXPECT_EQ(Shown(pop), step.shown);
        EXPECT_TRUE(pop->isVisible()) << qPrintable(step.shown);
        EXPECT_TRUE(timer->isActive()) << qPrintable(step.shown);
        EXPECT_EQ(Texts(PopMessages()), step.held);
    }
    // A tick while the last message is on display hides the pop-up, stops the timer and leaves the
    // queue empty.
    Tick(pop);
    EXPECT_FALSE(pop->isVisible());
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(PopMessages().isEmpty());

    // The next message starts afresh.
    EXPECT_EQ(pop->AddMsg(PopMsg(0, QStringLiteral("again"), "", -1)), PopInfo::kOk);
    EXPECT_TRUE(pop->isVisible());
    EXPECT_EQ(Shown(pop), QStringLiteral("again"));
    EXPECT_TRUE(timer->isActive());
}

// The close button and Escape are each tried on three queued messages: either one hides the
// pop-up, drops the two that wait and stops the timer. A message posted afterwards shows alone,
// not behind the dropped ones; hide() then resets the pop-up for the next way.
TEST_F(PopInfoTest, CloseButtonAndEscapeHideTheToastAndDropWhatWaits)
{
    QWidget frame;
    PopInfo* pop = RegisterPopInfo(&frame);
    const struct {
        const char* what;
        std::function<void()> close;
    } ways[] = {
        {"close button",
         [pop] {
             // The button is found by its object name, and it must be visible for the simulated
             // click to reach it.
             QPushButton* close = pop->findChild<QPushButton*>(QStringLiteral("CloseBtn"));
             ASSERT_NE(close, nullptr);
             EXPECT_TRUE(close->isVisible());
             QTest::mouseClick(close, Qt::LeftButton);
         }},
        {"Escape", [pop] { QTest::keyClick(pop, Qt::Key_Escape); }},
    };
    for (const auto& way : ways) {
        pop->AddMsg(PopMsg(1, QStringLiteral("one"), "", -1));
        pop->AddMsg(PopMsg(1, QStringLiteral("two"), "", -1));
        pop->AddMsg(PopMsg(1, QStringLiteral("three"), "", -1));
        ASSERT_TRUE(pop->isVisible()) << way.what;
        way.close();
        EXPECT_FALSE(pop->isVisible()) << way.what;
        EXPECT_TRUE(PopMessages().isEmpty()) << way.what;
        QTimer* timer = DisplayTimer(pop);
        EXPECT_TRUE(timer != nullptr && !timer->isActive()) << way.what;

        pop->AddMsg(PopMsg(1, QStringLiteral("later"), "", -1));
        EXPECT_EQ(Shown(pop), QStringLiteral("later")) << way.what;
        EXPECT_EQ(Texts(PopMessages()), QStringList{QStringLiteral("later")}) << way.what;
        pop->hide();
    }
}

TEST_F(PopInfoTest, SitsInTheBottomRightCornerOfTheMainWindowsScreen)
{
    QWidget frame;
    frame.resize(200, 100);
    // The frame is shown and the cursor put on its screen, so the placement has to pick that
    // screen.
    frame.show();
    // The cursor on the main window's screen.
    QCursor::setPos(frame.screen()->geometry().topLeft());
    PopInfo* pop = RegisterPopInfo(&frame);
    pop->AddMsg(PopMsg(1, QStringLiteral("placed"), "", -1));
    ASSERT_TRUE(pop->isVisible());
    const QRect area = frame.screen()->availableGeometry();
    // The pop-up has a fixed size, and its outer frame's bottom-right corner sits on the
    // bottom-right corner of the screen's available area.
    EXPECT_EQ(pop->size(), QSize(333, 210));
    EXPECT_EQ(pop->frameGeometry().bottomRight(), area.bottomRight());
}

// PlaceIn is a pure function of the area, the screen width, the cursor's x and the size, returning
// the top-left point. First case: 1920−333 = 1587 and 1040−210 = 830. A cursor at exactly 1920
// still counts as the main screen, while one at 2500 moves the point by the 1920 width to 3507.
TEST(PopInfoPlacement, BottomRightOfTheAreaOrOfTheScreenRightOfItUnderTheCursor)
{
    const QSize size(333, 210);
    const struct {
        const char* what;
        QRect area;
        int screenWidth;
        int cursorX;
        QPoint at;
    } cases[] = {
        {"cursor on the main screen", {0, 0, 1920, 1040}, 1920, 500, {1587, 830}},
        {"cursor at the main screen's right edge", {0, 0, 1920, 1040}, 1920, 1920, {1587, 830}},
        {"cursor on a screen to the right", {0, 0, 1920, 1040}, 1920, 2500, {3507, 830}},
        {"task bar on the left and top", {60, 30, 1860, 1050}, 1920, 2500, {1587, 870}},
        {"main screen is the right one", {1920, 0, 1920, 1080}, 1920, 2500, {3507, 870}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PopInfo::PlaceIn(c.area, c.screenWidth, c.cursorX, size), c.at) << c.what;
    }
}

// Kind 0 picks the alarm image; every other kind tried, 7 included, picks the info image. The icon
// is a push button named "icon" whose style sheet names the image.
TEST_F(PopInfoTest, KindChoosesTheIcon)
{
    QWidget frame;
    PopInfo* pop = RegisterPopInfo(&frame);
    const struct {
        int kind;
        const char* image;
    } cases[] = {
        {0, ":/png/msg_alarm.png"}, {1, ":/png/msg_info.png"}, {2, ":/png/msg_info.png"},
        {3, ":/png/msg_info.png"},  {7, ":/png/msg_info.png"},
    };
    for (const auto& c : cases) {
        pop->AddMsg(PopMsg(c.kind, QStringLiteral("kind %1").arg(c.kind), "", -1));
        const QPushButton* icon = pop->findChild<QPushButton*>(QStringLiteral("icon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->styleSheet().contains(QString::fromLatin1(c.image))) << c.kind;
        // Hiding empties the queue, so the next AddMsg shows its own message at once instead of
        // waiting.
        pop->hide();
    }
}

TEST_F(PopInfoTest, IsDrawnWholeUnderTheShippedStyle)
{
    UseShippedLook();
    QWidget frame;
    PopInfo* pop = RegisterPopInfo(&frame);
    pop->AddMsg(
        PopMsg(0, QStringLiteral("Camera \"Front door\" is disconnected from the network. Check its cable."), "", -1));
    // The pop-up must be exposed first, so that the sizes and the grab come from a real layout.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pop));

    const QPushButton* close = pop->findChild<QPushButton*>(QStringLiteral("CloseBtn"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->size(), QSize(24, 24));
    // The close button's rectangle, mapped into the pop-up, must lie wholly inside the pop-up.
    EXPECT_TRUE(pop->rect().contains(QRect(close->mapTo(pop, QPoint(0, 0)), close->size())));
    const QLabel* label = pop->findChild<QLabel*>(QStringLiteral("label"));
    ASSERT_NE(label, nullptr);
    // The label must be at least as tall as its text needs at its width, so no wrapped line is cut
    // off.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));

    EXPECT_FALSE(OneColour(GrabShipped(pop, QStringLiteral("pop-info"))));
}

TEST_F(PopInfoTest, ShowsATextWholeInFourLinesAndElidesOnlyWhatPassesThem)
{
    UseShippedLook();
    QWidget frame;
    PopInfo* pop = RegisterPopInfo(&frame);
    // Eight copies of the sentence run well past four lines, so this text is the one that gets
    // elided.
    const QString tooLong = QStringLiteral("The recording of camera 12 could not be written. ").repeated(8);
    const struct {
        QString text;
        bool whole;
    } cases[] = {
        {QStringLiteral("Configuration files imported successfully. The new configuration will take effect after "
                        "the program restarts."),
         true},
        {QStringLiteral("Skip deleting user(Warehouse_Monitoring_Workstation), cause: users cannot delete themselves."),
         true},
        {QStringLiteral("Unbroken:") + QString(40, QLatin1Char('W')), true},
        {tooLong, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        pop->AddMsg(PopMsg(0, c.text, "", -1));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pop));
        // The queue keeps the full text of the single message even when the label shows a
        // shortened one.
        EXPECT_EQ(Texts(pop->GetMsgs()).join(QLatin1Char('|')).toStdString(), c.text.toStdString());
        // The pending layout gives the label the height of its lines.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QLabel* label = pop->findChild<QLabel*>(QStringLiteral("label"));
        ASSERT_NE(label, nullptr);
        // The label's text carries explicit line breaks: there are at most four lines, and each
        // line, trimmed, fits the contents width.
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        EXPECT_LE(lines.size(), 4);
        for (const QString& line : lines) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(line.trimmed()), label->contentsRect().width())
                << line.toStdString();
        }
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        // With the breaks removed, a text that fits must equal the original exactly, so breaking
        // only inserts '\n' and drops no character.
        QString shown = label->text().remove(QLatin1Char('\n'));
        if (c.whole) {
            EXPECT_EQ(shown.toStdString(), c.text.toStdString());
        } else {
            // A text that is too long fills exactly four lines and ends with U+2026; without that
            // character it must be a prefix of the original.
            EXPECT_EQ(lines.size(), 4);
            ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
            shown.chop(1);
            EXPECT_TRUE(c.text.startsWith(shown));
        }
        // &c - cases is the case's index, so the grabs are named pop-info-0 to pop-info-3.
        GrabShipped(pop, QStringLiteral("pop-info-%1").arg(&c - cases));
        pop->hide();
    }
}

TEST(PopMsgTest, KeepsTheWholeTextAndStampsTheTime)
{
    const QString longText = QString(400, QLatin1Char('W'));
    // The message keeps its text unchanged, whether it is empty or 400 characters long, and stamps
    // a time matching HH:MM:SS.
    for (const QString& text : {QStringLiteral("Alarm records exported successfully."), QString(), longText}) {
        const PopMsg msg(0, text, "", -1);
        EXPECT_EQ(msg.text.toStdString(), text.toStdString());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(msg.time).hasMatch())
            << qPrintable(msg.time);
    }
    // A default-built message has an empty path and id -1.
    const PopMsg none;
    EXPECT_EQ(none.path, "");
    EXPECT_EQ(none.id, -1);
}
