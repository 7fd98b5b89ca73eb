// The notification pop-up in its present form: messages queue only once a main window registered.
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "support/vym_gui_env.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

#include <memory>
#include <thread>

using PopInfoTest = GuiTest;

TEST_F(PopInfoTest, IgnoresMessagesUntilAMainWindowIsRegistered)
{
    PopInfo* pop = PopInfo::GetInstance();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(PopInfo::GetInstance(), pop);
    EXPECT_EQ(pop->parent(), nullptr);

    EXPECT_EQ(pop->AddMsg(PopMsg(0, QStringLiteral("lost"), "", -1)), PopInfo::kNoMainWindow);
    EXPECT_TRUE(PopMessages().isEmpty());
    EXPECT_FALSE(pop->isVisible());

    auto frame = std::make_unique<QWidget>();
    EXPECT_EQ(RegisterPopInfo(frame.get(), 1280), pop);
    EXPECT_EQ(pop->GetMainWindow(), frame.get());
    EXPECT_EQ(pop->GetScreenWidth(), 1280);
    EXPECT_EQ(pop->AddMsg(PopMsg(2, QStringLiteral("Recording succeeded (a.mp4)."), "/data/Record", -1)), PopInfo::kOk);
    EXPECT_TRUE(pop->isVisible());
    // Names inside messages come from devices: a camera called "<b>x</b>" must not turn into markup.
    for (const QLabel* label : pop->findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    EXPECT_EQ(pop->AddMsg(PopMsg(3, QStringLiteral("Started to configure alarms."), "", 4)), PopInfo::kOk);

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
    frame.reset();
    EXPECT_EQ(pop->AddMsg(PopMsg(1, QStringLiteral("late"), "", -1)), PopInfo::kNoMainWindow);
    EXPECT_TRUE(PopMessages().isEmpty());
    EXPECT_FALSE(pop->isVisible());
}

TEST_F(PopInfoTest, AMessageFromAnotherThreadIsQueuedOnTheGuiThread)
{
    QWidget frame;
    PopInfo* pop = RegisterPopInfo(&frame);
    PopInfo* seen = nullptr;
    int result = -1;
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

TEST(PopMsgTest, ElidesTheTextAndStampsTheTime)
{
    const QString longText = QString(400, QLatin1Char('W'));
    const struct {
        QString text;
        bool elided;
    } cases[] = {
        {QStringLiteral("Alarm records exported successfully."), false},
        {QString(), false},
        {longText, true},
    };
    const QFontMetrics metrics(QApplication::font());
    for (const auto& c : cases) {
        const PopMsg msg(0, c.text, "", -1);
        EXPECT_LE(metrics.horizontalAdvance(msg.text), PopMsg::kTextWidth) << qPrintable(c.text);
        EXPECT_EQ(msg.text != c.text, c.elided) << qPrintable(c.text);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(msg.time).hasMatch())
            << qPrintable(msg.time);
    }
    const PopMsg none;
    EXPECT_EQ(none.path, "");
    EXPECT_EQ(none.id, -1);
}
