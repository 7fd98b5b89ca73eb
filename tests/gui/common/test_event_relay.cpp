// Service events reach GUI observers through the relay: copied on the notifying thread, delivered
// on the GUI thread, never after the observer is gone or detached.
#include "api/api_service.h"
#include "common/common_observer.h"
#include "gui/common/event_relay.h"
#include "gui/common/gui_meta_types.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "records/api_data.h"
#include "support/vym_gui_env.h"

#include <QApplication>
#include <QMetaType>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// CEventBean carries payload pointers as integers in its id and parameter fields, so the tests
// store a record's address there as a number.
long long Address(const void* record)
{
    return static_cast<long long>(reinterpret_cast<quintptr>(record));
}

// A delivery counts as off the GUI thread when it runs on any thread but the application's.
bool OnGuiThread()
{
    return QThread::currentThread() == qApp->thread();
}

// A GUI observer as the pages build one: its Update hands each event to its channel.
class EventSink : public QObject, public IObserver<CEventBean>
{
public:
    // The sink is the observer the service sees; its channel carries each event to the lambda,
    // which stores it and counts any delivery that ran off the GUI thread.
    explicit EventSink(std::vector<RelayedEvent>* received) : m_pChannel(new RelayChannel(this))
    {
        // The lambda's context object is the sink, so Qt drops this connection when the sink is
        // destroyed.
        connect(m_pChannel, &RelayChannel::report_event, this, [this, received](const RelayedEvent& event) {
            received->push_back(event);
            m_nOffGuiThread += OnGuiThread() ? 0 : 1;
        });
    }

    // Update runs on the service's thread; it posts the event and keeps Post's result for the test
    // to check.
    void Update(const CEventBean& event) override { m_nLastPost = m_pChannel->Post(event); }

    RelayChannel* Channel() const { return m_pChannel; }
    int OffGuiThread() const { return m_nOffGuiThread; }
    int LastPost() const { return m_nLastPost; }

private:
    RelayChannel* m_pChannel;
    int m_nOffGuiThread = 0;
    // Atomic because it is written on the sender thread and read on the test's thread.
    std::atomic<int> m_nLastPost{-1};
};

class EventRelayTest : public GuiTest
{
protected:
    // The service notifies its event observers from a thread of its own.
    void NotifyFromServiceThread(const std::vector<CEventBean>& events)
    {
        // The events vector is captured by reference, which holds because the thread is joined
        // before the function returns. Update is called once per event, in order, from this one
        // thread.
        std::thread sender([this, &events] {
            for (const CEventBean& event : events) {
                Service()->Update(event);
            }
        });
        // After the join every event has been posted, but none has been delivered, since delivery
        // waits for the GUI thread's event loop and this thread is not running it.
        sender.join();
    }
};

}  // namespace

// Two hundred events with distinct fields check that each copy keeps its fields and that events
// arrive in the order they were posted.
TEST_F(EventRelayTest, EventsFromAServiceThreadArriveOnTheGuiThreadInOrder)
{
    std::vector<RelayedEvent> received;
    EventSink sink(&received);
    ASSERT_EQ(Service()->AttachServiceEvent(&sink), 0);

    constexpr int kCount = 200;
    std::vector<CEventBean> events;
    for (int i = 0; i < kCount; ++i) {
        // The fields are type, object id and three parameters: for event i the object id is i, p1
        // is i * 3, p2 is -1 and p3 is i % 2.
        events.emplace_back(17, i, i * 3, -1, i % 2);
    }
    NotifyFromServiceThread(events);
    EXPECT_EQ(sink.LastPost(), EventRelay::kOk);
    // Nothing is delivered under the subject's lock: only the GUI thread's loop delivers.
    EXPECT_TRUE(received.empty());

    // WaitUntil lets the queued deliveries run on this thread until all 200 have arrived.
    ASSERT_TRUE(WaitUntil([&] { return received.size() == static_cast<size_t>(kCount); }));
    EXPECT_EQ(sink.OffGuiThread(), 0);
    // Index i must still hold event i, so any reordering fails here.
    for (int i = 0; i < kCount; ++i) {
        const RelayedEvent& event = received[static_cast<size_t>(i)];
        EXPECT_EQ(event.GetType(), 17);
        EXPECT_EQ(event.GetObjectId(), i);
        EXPECT_EQ(event.GetParam1(), i * 3);
        EXPECT_EQ(event.GetParam2(), -1);
        EXPECT_EQ(event.GetParam3(), i % 2);
    }
    EXPECT_EQ(Service()->DetachServiceEvent(&sink), 0);
}

TEST_F(EventRelayTest, EachPayloadArrivesIntactAfterTheSendersRecordIsGone)
{
    // Each case builds the sender's records (kept alive only until the event was notified), the
    // event pointing at them, and checks the GUI's copy.
    struct Case {
        const char* name;
        std::function<CEventBean(std::shared_ptr<void>& sent)> send;
        std::function<void(const RelayedEvent& got)> check;
    };

    // The records the cases send are built once here, and the checks compare the GUI's copies
    // against them by value.
    CAlarmTrapBean trap;
    trap.m_llStreamHandle = 77;
    trap.m_nDevId = 12;
    trap.m_nAlarmType = 0x40005;
    trap.m_nAlarmLevel = 2;
    trap.m_strSource = "Gate camera";
    trap.m_strTime = "2026-12-14 07:00:00";
    trap.m_strInputName = "Input 1";

    // Three linked views with group ids 100 to 102, device ids 200 to 202 and live windows 0 to 2.
    std::list<CLinkLiveViewBean> views(3);
    int n = 0;
    for (CLinkLiveViewBean& view : views) {
        view.m_nGroupId = 100 + n;
        view.m_nDevId = 200 + n;
        view.m_nLiveWnd = n++;
    }

    CNewDownloadTaskBean request;
    request.m_nTaskId = 5;
    request.m_llHandle = 9;
    request.m_ullCameraId = 0x0000000700000008ULL;
    request.m_nBeginTime = 1000;
    request.m_nEndTime = 2000;
    request.m_strFolder = "/tmp/rec";
    request.m_strFileName = "gate_1000.mp4";
    request.m_nFlag = 1;

    CRecordBean record;
    record.m_llCameraId = 0x0000000300000004LL;
    record.m_nSource = 260;
    record.m_nBeginTime = 100;
    record.m_nEndTime = 200;
    record.m_nRecordType = 255;

    // The event type decides which fields hold addresses. A field that held an address arrives as
    // 0, with its record reachable through the matching getter, while plain numbers come through
    // as sent, such as the device id of type 10 or the object id 6 of type 23.
    const std::vector<Case> cases = {
        {"5: sixteen play times at the object id",
         [](std::shared_ptr<void>& sent) {
             auto times = std::make_shared<std::array<int, 16>>();
             for (int i = 0; i < 16; ++i) {
                 (*times)[static_cast<size_t>(i)] = 1000 + i;
             }
             sent = times;
             // Type 5 puts the address of the first of its 16 ints in the object id.
             return CEventBean(5, Address(times->data()), -1, -1, -1);
         },
         [](const RelayedEvent& got) {
             ASSERT_NE(got.GetPlayTimes(), nullptr);
             for (int i = 0; i < 16; ++i) {
                 EXPECT_EQ((*got.GetPlayTimes())[static_cast<size_t>(i)], 1000 + i);
             }
             // The object id held the address, so the copy reports 0 there.
             EXPECT_EQ(got.GetObjectId(), 0);
         }},
        {"9: alarm at the object id, linked views at p1",
         [&](std::shared_ptr<void>& sent) {
             auto records = std::make_shared<std::pair<CAlarmTrapBean, QList<CLinkLiveViewBean>>>();
             records->first = trap;
             for (const CLinkLiveViewBean& view : views) {
                 records->second.append(view);
             }
             sent = records;
             // Type 9 carries two addresses, the alarm in the object id and the list of views in
             // p1, and the copy zeroes both fields.
             return CEventBean(9, Address(&records->first), Address(&records->second), -1, -1);
         },
         [&](const RelayedEvent& got) {
             ASSERT_NE(got.GetAlarmTrap(), nullptr);
             EXPECT_TRUE(*got.GetAlarmTrap() == trap);
             ASSERT_NE(got.GetLinkLiveViews(), nullptr);
             ASSERT_EQ(got.GetLinkLiveViews()->size(), 3);
             EXPECT_TRUE(std::equal(views.begin(), views.end(), got.GetLinkLiveViews()->begin()));
             EXPECT_EQ(got.GetObjectId(), 0);
             EXPECT_EQ(got.GetParam1(), 0);
         }},
        {"10: alarm at p1",
         [&](std::shared_ptr<void>& sent) {
             auto sentTrap = std::make_shared<CAlarmTrapBean>(trap);
             sent = sentTrap;
             // Type 10 keeps the device id in the object id and puts the alarm's address in p1, so
             // no list of views comes with it.
             return CEventBean(10, trap.m_nDevId, Address(sentTrap.get()), -1, -1);
         },
         [&](const RelayedEvent& got) {
             ASSERT_NE(got.GetAlarmTrap(), nullptr);
             EXPECT_TRUE(*got.GetAlarmTrap() == trap);
             EXPECT_EQ(got.GetObjectId(), trap.m_nDevId);
             EXPECT_EQ(got.GetLinkLiveViews(), nullptr);
         }},
        {"16: PTZ command at p1",
         [](std::shared_ptr<void>& sent) {
             auto command = std::make_shared<CPtzCmdParam>(21, 3, 4);
             command->m_nParam3 = 5;
             sent = command;
             // The constructor takes the command and the first two parameters, as the checks show;
             // the third is set afterwards.
             return CEventBean(16, 8, Address(command.get()), -1, -1);
         },
         [](const RelayedEvent& got) {
             ASSERT_NE(got.GetPtzCmd(), nullptr);
             EXPECT_EQ(got.GetPtzCmd()->m_nCommand, 21);
             EXPECT_EQ(got.GetPtzCmd()->m_nParam1, 3);
             EXPECT_EQ(got.GetPtzCmd()->m_nParam2, 4);
             EXPECT_EQ(got.GetPtzCmd()->m_nParam3, 5);
         }},
        {"23: multi-play status at p1",
         [](std::shared_ptr<void>& sent) {
             auto status =
                 std::make_shared<CMultiPlayStatusBean>(reinterpret_cast<void*>(0x1234), 0x500000006ULL, 2005U);
             sent = status;
             return CEventBean(23, 6, Address(status.get()), -1, -1);
         },
         [](const RelayedEvent& got) {
             ASSERT_NE(got.GetMultiPlayStatus(), nullptr);
             EXPECT_EQ(got.GetMultiPlayStatus()->m_hWnd, reinterpret_cast<void*>(0x1234));
             EXPECT_EQ(got.GetMultiPlayStatus()->m_ullCameraId, 0x500000006ULL);
             EXPECT_EQ(got.GetMultiPlayStatus()->m_uStatus, 2005U);
             EXPECT_EQ(got.GetObjectId(), 6);
         }},
        {"30/0: a new download",
         [&](std::shared_ptr<void>& sent) {
             auto task = std::make_shared<CNewDownloadTaskBean>(request);
             sent = task;
             // For type 30, p2 selects what p1 points at: 0 a new download request, 1 a queued
             // download task, 2 a list of camera ids, 3 one camera's result, 4 a list of device
             // ids, 5 one device's result, 6 no record at all.
             return CEventBean(30, 5, Address(task.get()), 0, -1);
         },
         [&](const RelayedEvent& got) {
             ASSERT_NE(got.GetNewDownloadTask(), nullptr);
             const CNewDownloadTaskBean& task = *got.GetNewDownloadTask();
             EXPECT_EQ(task.m_nTaskId, 5);
             EXPECT_EQ(task.m_ullCameraId, request.m_ullCameraId);
             EXPECT_EQ(task.m_nEndTime, 2000);
             EXPECT_EQ(task.m_strFolder, "/tmp/rec");
             EXPECT_EQ(task.m_strFileName, "gate_1000.mp4");
             EXPECT_EQ(got.GetParam2(), 0);
             // Only the getter of the selected kind returns a record, so the queued task's getter
             // stays null for p2 = 0.
             EXPECT_EQ(got.GetDownloadTask(), nullptr);
         }},
        {"30/1: a queued download",
         [&](std::shared_ptr<void>& sent) {
             // The checks show task id 5 as the first argument, progress 40 as the second and
             // device id 8 as the seventh.
             auto task = std::make_shared<CDownloadTaskBean>(5, 40, 0, 1, 0, 9, 8, request);
             sent = task;
             return CEventBean(30, 5, Address(task.get()), 1, -1);
         },
         [&](const RelayedEvent& got) {
             ASSERT_NE(got.GetDownloadTask(), nullptr);
             const CDownloadTaskBean& task = *got.GetDownloadTask();
             EXPECT_EQ(task.m_oTaskInfo.m_uTaskId, 5U);
             EXPECT_EQ(task.m_oTaskInfo.m_uProgress, 40U);
             EXPECT_EQ(task.m_nDevId, 8);
             EXPECT_EQ(task.m_oRequest.m_strFileName, "gate_1000.mp4");
         }},
        {"30/2: camera ids of a plan copy",
         [](std::shared_ptr<void>& sent) {
             auto cameras = std::make_shared<std::list<unsigned long long>>(
                 std::list<unsigned long long>{0x100000002ULL, 0x100000003ULL});
             sent = cameras;
             return CEventBean(30, 11, Address(cameras.get()), 2, -1);
         },
         [](const RelayedEvent& got) {
             ASSERT_NE(got.GetCameraIds(), nullptr);
             EXPECT_EQ(*got.GetCameraIds(), (std::list<unsigned long long>{0x100000002ULL, 0x100000003ULL}));
         }},
        {"30/3: one camera of a plan copy",
         [](std::shared_ptr<void>& sent) {
             auto report = std::make_shared<CNewSubRecplanBean>();
             report->m_nTaskId = 11;
             report->m_ullCameraId = 0x100000002ULL;
             report->m_nResult = 4;
             sent = report;
             return CEventBean(30, 11, Address(report.get()), 3, -1);
         },
         [](const RelayedEvent& got) {
             ASSERT_NE(got.GetSubRecplan(), nullptr);
             EXPECT_EQ(got.GetSubRecplan()->m_nTaskId, 11);
             EXPECT_EQ(got.GetSubRecplan()->m_ullCameraId, 0x100000002ULL);
             EXPECT_EQ(got.GetSubRecplan()->m_nResult, 4);
         }},
        {"30/4: device ids of an alarm copy",
         [](std::shared_ptr<void>& sent) {
             auto devices = std::make_shared<std::list<int>>(std::list<int>{3, 5, 8});
             sent = devices;
             return CEventBean(30, 12, Address(devices.get()), 4, -1);
         },
         [](const RelayedEvent& got) {
             ASSERT_NE(got.GetDeviceIds(), nullptr);
             EXPECT_EQ(*got.GetDeviceIds(), (std::list<int>{3, 5, 8}));
         }},
        {"30/5: one device of an alarm copy",
         [](std::shared_ptr<void>& sent) {
             auto report = std::make_shared<CNewCopySubAlarmCfgBean>();
             report->m_nTaskId = 12;
             report->m_nDevId = 5;
             report->m_nResult = 0;
             sent = report;
             return CEventBean(30, 12, Address(report.get()), 5, -1);
         },
         [](const RelayedEvent& got) {
             ASSERT_NE(got.GetCopySubAlarmCfg(), nullptr);
             EXPECT_EQ(got.GetCopySubAlarmCfg()->m_nTaskId, 12);
             EXPECT_EQ(got.GetCopySubAlarmCfg()->m_nDevId, 5);
         }},
        {"30/6: a copy's end carries counts only", [](std::shared_ptr<void>&) { return CEventBean(30, 7, 2, 6, -1); },
         [](const RelayedEvent& got) {
             // With p2 = 6 the object id and p1 are counts, so both come through as sent and no
             // list is made.
             EXPECT_EQ(got.GetObjectId(), 7);
             EXPECT_EQ(got.GetParam1(), 2);
             EXPECT_EQ(got.GetParam2(), 6);
             EXPECT_EQ(got.GetCameraIds(), nullptr);
             EXPECT_EQ(got.GetDeviceIds(), nullptr);
         }},
        {"31: TV-wall sequence step at p1",
         [](std::shared_ptr<void>& sent) {
             auto step = std::make_shared<CTvwallSeqDisplayEventBean>();
             step->m_nWallId = 1;
             step->m_nScreenId = 2;
             step->m_nPaneIndex = 3;
             step->m_nCameraHigh = 4;
             step->m_nCameraLow = 5;
             step->m_nValue = 6;
             sent = step;
             return CEventBean(31, 1, Address(step.get()), -1, -1);
         },
         [](const RelayedEvent& got) {
             ASSERT_NE(got.GetTvwallSeqDisplay(), nullptr);
             EXPECT_EQ(got.GetTvwallSeqDisplay()->m_nPaneIndex, 3);
             EXPECT_EQ(got.GetTvwallSeqDisplay()->m_nCameraLow, 5);
             EXPECT_EQ(got.GetTvwallSeqDisplay()->m_nValue, 6);
         }},
        {"33: the finished recording's path text at p1",
         [](std::shared_ptr<void>& sent) {
             auto path = std::make_shared<std::string>("/data/Record/Gate$1_20261214070000_20261214071000.mp4");
             sent = path;
             // Type 33 passes the address of the text's characters, not of the std::string itself,
             // and the GUI receives a std::string of its own.
             return CEventBean(33, 4, Address(path->c_str()), -1, -1);
         },
         [](const RelayedEvent& got) {
             ASSERT_NE(got.GetRecordFile(), nullptr);
             EXPECT_EQ(*got.GetRecordFile(), "/data/Record/Gate$1_20261214070000_20261214071000.mp4");
             // p1 held the address, so it arrives as 0.
             EXPECT_EQ(got.GetParam1(), 0);
         }},
        {"37: records at p1, the search's outcome at p3",
         [&](std::shared_ptr<void>& sent) {
             auto found = std::make_shared<std::pair<std::list<CRecordBean>, CSearchRecResultBean>>();
             found->first.assign(2, record);
             found->first.back().m_nBeginTime = 300;
             found->second = CSearchRecResultBean(100, 400, 255U, 0U);
             sent = found;
             // Type 37 points p1 at the record list and p3 at the search outcome while p2 stays a
             // plain value; both address fields arrive as 0.
             return CEventBean(37, 4, Address(&found->first), 3, Address(&found->second));
         },
         [&](const RelayedEvent& got) {
             ASSERT_NE(got.GetRecords(), nullptr);
             ASSERT_EQ(got.GetRecords()->size(), 2U);
             // The second record differs from the first only in its begin time, so front and back
             // together show that the list order is kept.
             EXPECT_TRUE(got.GetRecords()->front() == record);
             EXPECT_EQ(got.GetRecords()->back().m_nBeginTime, 300);
             ASSERT_NE(got.GetSearchResult(), nullptr);
             EXPECT_EQ(got.GetSearchResult()->m_nBeginTime, 100);
             EXPECT_EQ(got.GetSearchResult()->m_nEndTime, 400);
             EXPECT_EQ(got.GetSearchResult()->m_uRecordType, 255U);
             EXPECT_EQ(got.GetParam2(), 3);
             EXPECT_EQ(got.GetParam3(), 0);
         }},
        {"23 without its record: the fields only", [](std::shared_ptr<void>&) { return CEventBean(23, 6, 0, -1, -1); },
         [](const RelayedEvent& got) {
             // A zero in the address field means no record: the getter is null and the other
             // fields remain.
             EXPECT_EQ(got.GetMultiPlayStatus(), nullptr);
             EXPECT_EQ(got.GetObjectId(), 6);
         }},
        {"0: a type without payload keeps its five fields",
         [](std::shared_ptr<void>&) { return CEventBean(0, 42, 2014, 7, 9); },
         [](const RelayedEvent& got) {
             EXPECT_EQ(got.GetObjectId(), 42);
             EXPECT_EQ(got.GetParam1(), 2014);
             EXPECT_EQ(got.GetParam2(), 7);
             EXPECT_EQ(got.GetParam3(), 9);
             // Type 0 has no payload, so even p1 = 2014 is taken as a plain number and no getter
             // finds a record.
             EXPECT_EQ(got.GetAlarmTrap(), nullptr);
         }},
    };

    std::vector<RelayedEvent> received;
    EventSink sink(&received);
    ASSERT_EQ(Service()->AttachServiceEvent(&sink), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The one sink serves every case, so each case clears what the previous one received.
        received.clear();
        // sent owns the case's records through a shared_ptr<void>, which still destroys them as
        // their own type.
        std::shared_ptr<void> sent;
        const CEventBean event = c.send(sent);
        NotifyFromServiceThread({event});
        sent.reset();  // the sender's records are gone before the GUI sees the event
        // Each case expects exactly one delivery and waits for it in the GUI loop.
        ASSERT_TRUE(WaitUntil([&] { return received.size() == 1U; }));
        EXPECT_EQ(received[0].GetType(), event.m_nType);
        c.check(received[0]);
    }
    EXPECT_EQ(Service()->DetachServiceEvent(&sink), 0);
}

// Whole records are posted straight to a channel, and each overload emits its own signal. The
// sender frees its records right after posting, so whatever arrives must be a copy made inside
// Post.
TEST_F(EventRelayTest, WholeRecordsArriveAsCopies)
{
    auto voice = std::make_unique<CVoiceStatusBean>();
    voice->m_nTalkEnded = 1;
    voice->m_nBroadcastEnded = 0;
    auto alarm = std::make_unique<CAlarmBean>();
    alarm->m_nAlarmId = 31;
    alarm->m_strSource = "Yard";
    alarm->m_strDesc = "motion";
    auto device = std::make_unique<CDiscoveryBean>();
    device->m_strIp = "127.0.30.9";
    device->m_strSerialNo = "SN-9";
    device->m_nPort = 8000;
    auto emapAlarm = std::make_unique<CEmapAlarmBean>();
    emapAlarm->m_oHotspotList = {1, 2};
    emapAlarm->m_oHotzoneList = {3};
    auto spot = std::make_unique<CEmapSpotBean>();
    spot->m_oHotspotList = {4};
    spot->m_nKind = 1;
    const CAlarmBean alarmSent = *alarm;
    const CDiscoveryBean deviceSent = *device;

    RelayChannel channel;
    std::vector<CVoiceStatusBean> voices;
    std::vector<CAlarmBean> alarms;
    std::vector<CDiscoveryBean> devices;
    std::vector<CEmapAlarmBean> emapAlarms;
    std::vector<CEmapSpotBean> spots;
    std::vector<int> values;
    // Each handler adds one to this count when it runs off the GUI thread.
    int offGuiThread = 0;
    const auto note = [&] { offGuiThread += OnGuiThread() ? 0 : 1; };
    QObject::connect(&channel, &RelayChannel::voice_status, [&](const CVoiceStatusBean& v) {
        voices.push_back(v);
        note();
    });
    QObject::connect(&channel, &RelayChannel::alarm_report, [&](const CAlarmBean& a) {
        alarms.push_back(a);
        note();
    });
    QObject::connect(&channel, &RelayChannel::discovery_report, [&](const CDiscoveryBean& d) {
        devices.push_back(d);
        note();
    });
    QObject::connect(&channel, &RelayChannel::emap_alarm, [&](const CEmapAlarmBean& e) {
        emapAlarms.push_back(e);
        note();
    });
    QObject::connect(&channel, &RelayChannel::emap_spot, [&](const CEmapSpotBean& s) {
        spots.push_back(s);
        note();
    });
    QObject::connect(&channel, &RelayChannel::value_report, [&](int v) {
        values.push_back(v);
        note();
    });

    std::vector<int> results;
    std::thread sender([&] {
        // The six posts happen in this order, and the int posted last goes to value_report.
        results = {channel.Post(*voice),     channel.Post(*alarm), channel.Post(*device),
                   channel.Post(*emapAlarm), channel.Post(*spot),  channel.Post(1)};
        voice.reset();
        alarm.reset();
        device.reset();
        emapAlarm.reset();
        spot.reset();
    });
    sender.join();
    EXPECT_EQ(results, std::vector<int>(6, EventRelay::kOk));

    // Waiting for the value alone is enough only because deliveries keep posting order: once it
    // has arrived, the five records posted before it have too.
    ASSERT_TRUE(WaitUntil([&] { return values.size() == 1U; }));
    EXPECT_EQ(offGuiThread, 0);
    ASSERT_EQ(voices.size(), 1U);
    EXPECT_EQ(voices[0].m_nTalkEnded, 1);
    ASSERT_EQ(alarms.size(), 1U);
    EXPECT_TRUE(alarms[0] == alarmSent);
    ASSERT_EQ(devices.size(), 1U);
    EXPECT_TRUE(devices[0] == deviceSent);
    ASSERT_EQ(emapAlarms.size(), 1U);
    EXPECT_EQ(emapAlarms[0].m_oHotspotList, (std::list<int>{1, 2}));
    EXPECT_EQ(emapAlarms[0].m_oHotzoneList, (std::list<int>{3}));
    ASSERT_EQ(spots.size(), 1U);
    EXPECT_EQ(spots[0].m_oHotspotList, (std::list<int>{4}));
    EXPECT_EQ(spots[0].m_nKind, 1);
    EXPECT_EQ(values, std::vector<int>{1});
}

TEST_F(EventRelayTest, AnObserverGoneOrDetachedBeforeDeliveryGetsNothing)
{
    // Payload events, so that dropping them frees copies (AddressSanitizer checks for leaks).
    auto status = std::make_unique<CMultiPlayStatusBean>(nullptr, 1ULL, 0U);
    auto path = std::make_unique<std::string>("/data/Record/x.mp4");
    // Type 23 with a status record, type 33 with a path and type 0 without payload, sent to both
    // sinks before either has its deliveries run.
    const std::vector<CEventBean> pending = {CEventBean(23, 1, Address(status.get()), -1, -1),
                                             CEventBean(33, 1, Address(path->c_str()), -1, -1),
                                             CEventBean(0, 1, 0, -1, -1)};

    std::vector<RelayedEvent> destroyedGot;
    auto destroyed = std::make_unique<EventSink>(&destroyedGot);
    std::vector<RelayedEvent> detachedGot;
    EventSink detached(&detachedGot);
    ASSERT_EQ(Service()->AttachServiceEvent(destroyed.get()), 0);
    ASSERT_EQ(Service()->AttachServiceEvent(&detached), 0);
    // All three events are now queued for each sink but not yet delivered.
    NotifyFromServiceThread(pending);

    // One sink is detached and destroyed, the other detached and its channel closed, both before
    // the GUI loop runs.
    ASSERT_EQ(Service()->DetachServiceEvent(destroyed.get()), 0);
    destroyed.reset();
    ASSERT_EQ(Service()->DetachServiceEvent(&detached), 0);
    EXPECT_EQ(detached.Channel()->Close(), EventRelay::kOk);
    EXPECT_FALSE(detached.Channel()->IsOpen());
    // DrainEvents runs whatever is still queued, and neither sink may receive any of it.
    DrainEvents();
    EXPECT_TRUE(destroyedGot.empty());
    EXPECT_TRUE(detachedGot.empty());

    // While closed its posts are refused; attached again on a reopened channel it gets only what
    // came after.
    EXPECT_EQ(detached.Channel()->Post(CEventBean(0, 2, 0, -1, -1)), EventRelay::kClosed);
    // Open makes the same channel accept posts again, but the sink must be attached again to hear
    // from the service.
    ASSERT_EQ(detached.Channel()->Open(), EventRelay::kOk);
    ASSERT_EQ(Service()->AttachServiceEvent(&detached), 0);
    NotifyFromServiceThread({CEventBean(0, 3, 0, -1, -1)});
    ASSERT_TRUE(WaitUntil([&] { return !detachedGot.empty(); }));
    // Draining after the first arrival flushes anything still pending behind it, so exactly one
    // event, with object id 3, must be there.
    DrainEvents();
    ASSERT_EQ(detachedGot.size(), 1U);
    EXPECT_EQ(detachedGot[0].GetObjectId(), 3);
    EXPECT_EQ(Service()->DetachServiceEvent(&detached), 0);
}

// RegisterGuiMetaTypes may be called more than once. Each name a queued signal uses must resolve
// to a type id, and each alias must resolve to the same id as the type it stands for, such as
// VY_TIME_T to int and VY_ULONGLONG to qulonglong.
TEST(GuiMetaTypesTest, EveryQueuedTypeIsRegisteredUnderItsSignatureNames)
{
    RegisterGuiMetaTypes();
    RegisterGuiMetaTypes();  // a second call changes nothing
    const struct {
        const char* name;
        const char* sameAs;
    } cases[] = {
        {"RelayedEvent", nullptr},
        {"CVoiceStatusBean", nullptr},
        {"CAlarmBean", nullptr},
        {"CEmapAlarmBean", nullptr},
        {"CEmapSpotBean", nullptr},
        {"CDiscoveryBean", nullptr},
        {"CDiscoveryBean&", "CDiscoveryBean"},
        {"PopMsg", nullptr},
        {"PopMsg&", "PopMsg"},
        {"VY_INT", "int"},
        {"VY_ULONGLONG", "qulonglong"},
        {"VY_TIME_T", "int"},
        {"QList<VY_ULONGLONG>", "QList<qulonglong>"},
    };
    for (const auto& c : cases) {
        // QMetaType::type returns UnknownType for a name that was never registered.
        const int id = QMetaType::type(c.name);
        EXPECT_NE(id, QMetaType::UnknownType) << c.name;
        if (c.sameAs != nullptr) {
            EXPECT_EQ(id, QMetaType::type(c.sameAs)) << c.name;
        }
    }
    // The reference name resolves to the value type's id, so an argument of type CDiscoveryBean&
    // is created and destroyed as a CDiscoveryBean.
    EXPECT_EQ(QMetaType::type("CDiscoveryBean&"), qMetaTypeId<CDiscoveryBean>());

    // A queued copy by the reference name is a whole copy.
    CDiscoveryBean device;
    device.m_strIp = "127.0.30.9";
    device.m_nPort = 8000;
    // QMetaType::create with a source copies it into a new instance, which must be released
    // through QMetaType::destroy with the same id.
    void* copy = QMetaType::create(QMetaType::type("CDiscoveryBean&"), &device);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(*static_cast<CDiscoveryBean*>(copy) == device);
    QMetaType::destroy(QMetaType::type("CDiscoveryBean&"), copy);
}
