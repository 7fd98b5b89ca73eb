// The latest-alarm list of the pop-up: which alarm goes when one too many came, the coalesced
// refresh, and the alarm mail through the mail worker.
#include "api/api_service.h"
#include "gui/alarm/alarm_mail_sender.h"
#include "gui/alarm/alarm_pop_values.h"
#include "gui/alarm/alarm_record_model_ex.h"
#include "gui/alarm/pop_alarm_list.h"
#include "gui/common/relayed_event.h"
#include "records/api_data_alarm.h"
#include "records/api_data_config.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "support/vym_gui_env.h"
#include "support/vym_smtp_peer.h"
#include "vodrel_sim.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using PopAlarmListTest = GuiTest;

// Builds an alarm whose source, type and level are fixed, so the cases differ only in the id and
// time they pass.
CAlarmBean AlarmAt(int id, const QString& time)
{
    CAlarmBean alarm;
    alarm.m_nAlarmId = id;
    alarm.m_strSource = "Cam";
    alarm.m_nAlarmType = 0x40001;
    alarm.m_nAlarmLevel = 2;
    alarm.m_strTime = time.toStdString();
    return alarm;
}

// Formats the current local time shifted by the given seconds in the same yyyy-MM-dd hh:mm:ss form
// the alarm times use. For example, Offset(-100) is a hundred seconds ago and Offset(3600) is an
// hour ahead, which lets cases place alarms before or after the test's own clock.
QString Offset(int seconds)
{
    return QDateTime::currentDateTime().addSecs(seconds).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Reduces alarms to their ids in list order so a whole list compares in one EXPECT_EQ.
QList<int> Ids(const QList<CAlarmBean>& alarms)
{
    QList<int> ids;
    for (const CAlarmBean& alarm : alarms) {
        ids << alarm.m_nAlarmId;
    }
    return ids;
}

// Builds the trap that a mail event points at; the mail tests pass -1 as the device id.
CAlarmTrapBean Trap(int devId, const std::string& time)
{
    CAlarmTrapBean trap;
    trap.m_nDevId = devId;
    trap.m_nAlarmType = 0x40001;
    trap.m_nAlarmLevel = 1;
    trap.m_strTime = time;
    return trap;
}

// Event 10 as the device events deliver it: p1 points at the alarm for the length of the call.
void DeliverMail(PopAlarmList& list, CAlarmTrapBean trap)
{
    // The trap's address travels inside the event as a long long, so Update has to take its own
    // copy before it returns.
    CEventBean event(RelayedEvent::kAlarmMail, trap.m_nDevId, reinterpret_cast<long long>(&trap), -1, -1);
    list.Update(event);
    // The sender's record is gone after the call: the copy must not read it.
    trap.m_strTime.assign(64, 'x');
}

// The zone of the process for one test.
class ZoneScope
{
public:
    // Remembers whether TZ was set and its value, then sets the new zone and calls tzset so the C
    // library's local-time conversions switch at once.
    explicit ZoneScope(const char* zone)
    {
        const char* old = std::getenv("TZ");
        m_bHad = old != nullptr;
        if (m_bHad) {
            m_strOld = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    // Restores the earlier TZ, or removes it if there was none, and calls tzset again so later
    // tests run in the process's earlier zone.
    ~ZoneScope()
    {
        if (m_bHad) {
            setenv("TZ", m_strOld.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Tells an unset TZ, which the destructor removes, apart from one it must restore.
    bool m_bHad = false;
    std::string m_strOld;
};

}  // namespace

// Each case lists times in arrival order and the index OldestAlarmIndex must return: the earliest
// parsed time wins whatever the present clock, ties go to the lowest index, times that don't parse
// rank before every readable time, and an empty list gives -1. In the fifth case both index 1 and
// index 2 fail to parse, so the tie rule picks index 1.
TEST(AlarmRemovalRule, TheEarliestTimeGoesWhateverTheClockSays)
{
    const struct {
        const char* what;
        QStringList times;  // arrival order
        int victim;
    } cases[] = {
        {"rising times: the first", {"2026-03-01 08:00:00", "2026-03-01 08:00:01", "2026-03-01 08:00:02"}, 0},
        {"the newest is the earliest", {"2026-03-01 08:00:05", "2026-03-01 08:00:06", "2026-03-01 08:00:01"}, 2},
        {"equal times: the first to arrive", {"2026-03-01 08:00:00", "2026-03-01 08:00:00", "2026-03-01 08:00:00"}, 0},
        {"all in the future", {"2099-01-01 00:00:02", "2099-01-01 00:00:01", "2099-01-01 00:00:03"}, 1},
        {"an unreadable time counts as the earliest", {"2026-03-01 08:00:00", "garbage", ""}, 1},
        {"empty", {}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OldestAlarmIndex(c.times), c.victim) << c.what;
    }
}

// Each case feeds eleven alarms, ids 0 to 10, which is one more than the list keeps; the expected
// ids are newest arrival first with the removed id missing. In the fourth case alarm 4 sits at
// -150 s, earlier than alarm 0 at -100 s, so 4 goes while the future-dated 10 stays.
TEST_F(PopAlarmListTest, KeepsTheTenLatestNewestFirst)
{
    const struct {
        const char* what;
        std::function<QString(int i)> time;  // of the i-th alarm to arrive (0-10)
        QList<int> kept;                     // ids, newest first
    } cases[] = {
        {"eleven rising times drop the first", [](int i) { return Offset(-100 + i); }, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"an earliest eleventh is dropped at once",
         [](int i) { return i == 10 ? Offset(-500) : Offset(-100 + i); },
         {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"of eleven equal times the first to arrive goes",
         [](int) { return Offset(-100); },
         {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"an eleventh in the future: the earliest past one goes",
         [](int i) { return i == 10 ? Offset(3600) : Offset(-100 + (i == 4 ? -50 : i)); },
         {10, 9, 8, 7, 6, 5, 3, 2, 1, 0}},
        {"all in the future still keeps ten", [](int i) { return Offset(3600 + i); }, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
    };
    for (const auto& c : cases) {
        // A fresh list per case, so no earlier case leaves alarms behind.
        PopAlarmList list;
        for (int i = 0; i <= 10; ++i) {
            list.OnAlarmReport(AlarmAt(i, c.time(i)));
        }
        EXPECT_EQ(Ids(list.GetAlarms()), c.kept) << c.what;
        // The delayed refresh hands them to the model.
        list.OnRefreshAllDelay();
        // Only after the refresh do the model's rows equal the list, in the same newest-first
        // order.
        EXPECT_EQ(Ids(list.GetModel()->GetRows()), c.kept) << c.what;
    }
    // Twelve and more stay at ten with clocks ahead.
    PopAlarmList list;
    // Fifteen alarms all ahead of the clock: each one beyond the limit pushes out the earliest, so
    // the size never grows past kMaxAlarms.
    for (int i = 0; i < 15; ++i) {
        list.OnAlarmReport(AlarmAt(i, Offset(3600 + i)));
    }
    EXPECT_EQ(list.GetAlarms().size(), PopAlarmList::kMaxAlarms);
}

// While shown, several reports within the refresh delay fold into one pending refresh and a single
// modelReset. While hidden, a report leaves nothing pending and makes no reset, and showing the
// list resets the model at once.
TEST_F(PopAlarmListTest, FiveAlarmsWhileVisibleGiveOneResetAndAHiddenListNone)
{
    PopAlarmList list;
    list.show();
    QSignalSpy resets(list.GetModel(), &QAbstractItemModel::modelReset);
    // Drops any reset caused by showing the list, so only the reports are counted.
    resets.clear();
    for (int i = 0; i < 5; ++i) {
        list.OnAlarmReport(AlarmAt(i, Offset(-10 + i)));
    }
    // Right after five reports a refresh is pending but has not yet run, so no reset has been
    // seen.
    EXPECT_TRUE(list.IsRefreshPending());
    EXPECT_EQ(resets.count(), 0);
    // Waits up to 3000 ms for the pending refresh; exactly one reset must follow the five reports.
    ASSERT_TRUE(WaitUntil([&] { return !list.IsRefreshPending(); }, 3000));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(list.GetModel()->rowCount(), 5);

    list.hide();
    resets.clear();
    // The hidden list still takes the alarm, which makes six rows once shown, but resets nothing
    // now.
    list.OnAlarmReport(AlarmAt(9, Offset(0)));
    EXPECT_FALSE(list.IsRefreshPending());
    EXPECT_EQ(resets.count(), 0);
    list.show();
    EXPECT_EQ(resets.count(), 1) << "showing refreshes at once";
    EXPECT_EQ(list.GetModel()->rowCount(), 6);
}

TEST_F(PopAlarmListTest, TheModelKeepsThePaintedRowsUntilTheDelayedRefresh)
{
    PopAlarmList list;
    list.show();
    list.OnAlarmReport(AlarmAt(1, Offset(-10)));
    list.OnRefreshAllDelay();
    list.OnAlarmReport(AlarmAt(2, Offset(-5)));
    // The second report arrives while the refresh is still pending, so the model must not change
    // yet.
    ASSERT_TRUE(list.IsRefreshPending());
    // A preview or a click in this second acts on the row the view paints.
    EXPECT_EQ(Ids(list.GetModel()->GetRows()), QList<int>{1});
    EXPECT_EQ(list.GetModel()->rowCount(), 1);
    ASSERT_TRUE(WaitUntil([&] { return !list.IsRefreshPending(); }, 3000));
    // Once the timer fires, the model holds both rows with the newer id first.
    EXPECT_EQ(Ids(list.GetModel()->GetRows()), (QList<int>{2, 1}));
}

// Events of types 0, 9 and 17 carry a trap just like a mail event, but must neither send mail nor
// add anything to the latest list. The mail event sent after them serves as a barrier for the
// count check.
TEST_F(PopAlarmListTest, OtherDeviceEventsChangeNothing)
{
    PopAlarmList list;
    std::mutex lock;
    std::vector<std::string> bodies;
    // The send function runs on the mail worker, so bodies is guarded by the mutex; a return of 0
    // counts as sent.
    list.GetMailSender()->SetSendFunction([&](CEmailLetter& letter) {
        std::lock_guard<std::mutex> hold(lock);
        bodies.push_back(letter.m_strContent);
        return 0;
    });
    for (const int type : {0, 9, 17}) {
        CAlarmTrapBean trap = Trap(1, "2026-03-01 08:00:00");
        CEventBean event(type, 1, reinterpret_cast<long long>(&trap), -1, -1);
        list.Update(event);
    }
    // Mails go out in arrival order: once this one is sent, any the others queued went before it.
    DeliverMail(list, Trap(-1, "2026-03-01 09:30:00"));
    ASSERT_TRUE(WaitUntil([&] { return list.GetMailSender()->GetSentCount() >= 1; }, 5000));
    // Lets any queued results reach the counters before checking that exactly one mail went out.
    QCoreApplication::processEvents();
    EXPECT_EQ(list.GetMailSender()->GetSentCount(), 1);
    std::lock_guard<std::mutex> hold(lock);
    ASSERT_EQ(bodies.size(), 1u);
    // rfind with position 0 equals 0 only when the body starts with the alarm time line.
    EXPECT_EQ(bodies[0].rfind("Alarm Time: 2026-03-01 09:30:00<br>", 0), 0u) << bodies[0];
    EXPECT_TRUE(list.GetAlarms().isEmpty());
}

TEST_F(PopAlarmListTest, TwentyMailsGoOutInArrivalOrderNoneDropped)
{
    PopAlarmList list;
    std::mutex lock;
    std::vector<std::string> bodies;
    list.GetMailSender()->SetSendFunction([&](CEmailLetter& letter) {
        std::lock_guard<std::mutex> hold(lock);
        bodies.push_back(letter.m_strContent);
        // Because the check uses bodies.size() % 3, calls 3, 6, …, 18 return nonzero, which makes
        // six failures out of twenty; that is the count GetFailedCount must report.
        return bodies.size() % 3 == 0 ? 2040 : 0;  // some fail: the next still goes
    });
    for (int i = 0; i < 20; ++i) {
        // Times run from 08:00:00 to 08:00:19, zero-padded to two digits, so each body shows its
        // arrival position.
        DeliverMail(list,
                    Trap(-1, QStringLiteral("2026-03-01 08:00:%1").arg(i, 2, 10, QLatin1Char('0')).toStdString()));
    }
    ASSERT_TRUE(WaitUntil([&] { return list.GetMailSender()->GetSentCount() == 20; }, 5000));
    std::lock_guard<std::mutex> hold(lock);
    ASSERT_EQ(bodies.size(), 20u);
    // The i-th body sent must carry the i-th time, so order holds across failed sends.
    for (int i = 0; i < 20; ++i) {
        const std::string time =
            QStringLiteral("Alarm Time: 2026-03-01 08:00:%1<br>").arg(i, 2, 10, QLatin1Char('0')).toStdString();
        EXPECT_EQ(bodies[i].rfind(time, 0), 0u) << bodies[i];
    }
    EXPECT_EQ(list.GetMailSender()->GetFailedCount(), 6);
}

// The mail server accepts connections but never speaks; the GUI thread must keep running its event
// loop while the letter waits.
TEST_F(PopAlarmListTest, ASilentMailServerDoesNotHoldTheGuiThread)
{
    ASSERT_EQ(LoginAdmin(), 0);
    // Takes connections into its backlog and never greets.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    CEmailParam mail;
    mail.m_strSmtpServer = "localhost";
    mail.m_nSmtpPort = silent.serverPort();
    mail.m_strSender = "vm@localhost";
    mail.m_strReceiver1 = "ops@localhost";
    ASSERT_EQ(Service()->SetSysConfig(202, &mail), 0);

    auto list = std::make_unique<PopAlarmList>();
    DeliverMail(*list, Trap(-1, "2026-03-01 08:00:00"));
    // A queued lambda runs only when the event loop turns, so its running within 2 s shows the
    // mail is not blocking the GUI thread.
    bool ran = false;
    QMetaObject::invokeMethod(
        list.get(), [&ran] { ran = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(WaitUntil([&] { return ran; }, 2000));
    EXPECT_EQ(list->GetMailSender()->GetSentCount(), 0) << "the mail still waits for its greeting";
    // Going away ends the letter in progress within the client's own time-outs.
    list.reset();
}

// Runs in a zone away from UTC and raises alarms on a simulated camera whose name holds HTML
// characters. It then turns on mail for the alarming channel and checks three things: the subject,
// the HTML-escaped source, and that the mailed time matches a stored alarm time.
TEST_F(PopAlarmListTest, ARaisedAlarmMailsTheStandInWithTheDeviceNameEscaped)
{
    const ZoneScope zone("Asia/Kolkata");
    SmtpPeer peer;
    const QString error = peer.Start(QStringLiteral("plain"));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(LoginAdmin(), 0);
    CEmailParam mail;
    mail.m_strSmtpServer = "localhost";
    mail.m_nSmtpPort = peer.Port();
    mail.m_strSender = "VyManager <vm@localhost>";
    mail.m_strReceiver1 = "ops@localhost";
    ASSERT_EQ(Service()->SetSysConfig(202, &mail), 0);

    // The name "<b>&x" contains characters the mail body has to escape.
    CDeviceBean camera = SimDevice("<b>&x", "127.0.30.2", 0);
    ASSERT_EQ(Service()->DevAddElement(camera, -1), 0);
    ASSERT_TRUE(DeviceOnline(camera.m_nDevId));
    PopAlarmList list;
    // The alarm comes from the camera's channel device: the link goes on that one.
    const auto raiseUntil = [&](const std::function<bool()>& done) {
        // Raises once, then raises again every 500 ms while done() is false, giving up after 30 s,
        // since one raise may not yet produce the awaited result.
        QElapsedTimer sinceRaise;
        sinceRaise.start();
        VSIM_RaiseAlarm("cam", 1, 1, "");
        return WaitUntil(
            [&] {
                if (!done() && sinceRaise.elapsed() > 500) {
                    VSIM_RaiseAlarm("cam", 1, 1, "");
                    sinceRaise.restart();
                }
                return done();
            },
            30000);
    };
    // Other alarms (the device's own state) may come first: the motion alarm names the channel.
    const auto motionDevice = [&list] {
        // Returns the device of the first alarm of type 0x40001 in the list, or -1 if there is
        // none yet.
        for (const CAlarmBean& alarm : list.GetAlarms()) {
            if (alarm.m_nAlarmType == 0x40001) {
                return alarm.m_nDevId;
            }
        }
        return -1;
    };
    ASSERT_TRUE(raiseUntil([&] { return motionDevice() >= 0; }));
    const int alarmDevice = motionDevice();
    CDeviceBean channel;
    ASSERT_EQ(Service()->DevGetElement(alarmDevice, channel), 0);
    // The channel device carries the camera's name, which the mail must show escaped.
    ASSERT_NE(channel.m_strName.find("<b>&x"), std::string::npos) << channel.m_strName;
    CAlarmLinkActCfg link;
    link.m_nMail = 1;
    // Turns on mail for this device and alarm type; only raises after this are expected to send
    // mail.
    ASSERT_EQ(Service()->AlarmSetLink(alarmDevice, 0x40001, "", link), 0);
    ASSERT_TRUE(raiseUntil([&] { return list.GetMailSender()->GetSentCount() > 0; }));
    EXPECT_EQ(list.GetMailSender()->GetFailedCount(), 0);
    ASSERT_FALSE(peer.Events(QStringLiteral("message")).isEmpty());
    const QByteArray data = peer.MessageData(0);
    EXPECT_TRUE(data.contains("Subject: Alarm Mail\r\n")) << data.constData();
    // Captures the time and source from the body; the source group stops at the first '<', so an
    // unescaped name would be cut short and fail the next check.
    const QRegularExpression body(QStringLiteral(
        "Alarm Time: (\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)<br>Alarm Source: ([^<]*)<br>Alarm Type: [^<]+<br>"
        "Alarm Level: [^<\\r\\n]+"));
    const QRegularExpressionMatch match = body.match(QString::fromUtf8(data));
    ASSERT_TRUE(match.hasMatch()) << data.constData();
    EXPECT_EQ(match.captured(2), QString::fromStdString(channel.m_strName).toHtmlEscaped());
    EXPECT_TRUE(match.captured(2).contains(QStringLiteral("&lt;b&gt;&amp;x")));
    // The alarm's local time, as the stored alarm reads in the latest list (5:30 away from UTC).
    const std::string mailed = match.captured(1).toStdString();
    // The mailed time must equal, character for character, the time of one alarm held in the
    // latest list.
    EXPECT_TRUE(std::any_of(list.GetAlarms().cbegin(), list.GetAlarms().cend(), [&](const CAlarmBean& alarm) {
        return alarm.m_strTime == mailed;
    })) << mailed;
}
