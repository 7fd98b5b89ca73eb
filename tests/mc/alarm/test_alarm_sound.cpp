// The alarm sound on the main thread's event loop, with the playback replaced by a recorder of
// the started files.

#include "common/common_pooljob.h"
#include "mc/alarm/mc_alarmhandle.h"
#include "mc/alarm/mc_alarmsound.h"
#include "mc/device/mc_device.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_alarm.h"
#include "support/vym_test_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kPassMs = 30;
constexpr int kBoundMs = 5000;

struct Start {
    std::string path;
};

}  // namespace

class AlarmSoundTest : public AppDirTest
{
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        CSysConfig::ReleaseInstance();
        m_nPrevInterval = CAlarmSound::SetPassInterval(kPassMs);
        m_oPrevPlay = CAlarmSound::SetPlayFunction([this](const QString& path) {
            m_oStarts.push_back({path.toStdString()});
            if (m_oOnStart) {
                m_oOnStart();
            }
        });
        for (const char* key : {"AlarmInputFile", "DeviceOffLineFile", "MaskDetectFile", "MotionDetectFile",
                                "OtherAlarmFile", "AlarmSoundFile"}) {
            Config()->SetSysConfigItem(key, (std::string(key) + ".wav").c_str());
        }
    }

    void TearDown() override
    {
        // A sound task may still read the settings released below.
        WaitForPool(QThreadPool::globalInstance());
        CAlarmSound::SetPlayFunction(m_oPrevPlay);
        CAlarmSound::SetPassInterval(m_nPrevInterval);
        CSysConfig::ReleaseInstance();
        AppDirTest::TearDown();
    }

    static CSysConfig* Config() { return CSysConfig::GetInstance(); }

    // Runs one sound task as the pool runs it and waits on the event loop until its passes end.
    bool RingAndWait(int type, int duration)
    {
        Config()->SetSysConfigItem("AlarmDuration", duration);
        CAlarmTrapBean trap;
        trap.m_nAlarmType = type;
        auto* ring = new CAlarmRingThread();
        EXPECT_EQ(ring->InitThread(&trap), 0);
        return StartAndWait([ring]() { QThreadPool::globalInstance()->start(ring, 0); });
    }

    bool StartAndWait(const std::function<void()>& start)
    {
        QEventLoop loop;
        bool done = false;
        QObject::connect(CAlarmSound::GetInstance(), &CAlarmSound::RingDone, &loop, [&]() {
            done = true;
            loop.quit();
        });
        QTimer::singleShot(ScaledBound(kBoundMs), &loop, &QEventLoop::quit);
        start();
        loop.exec();
        return done;
    }

    std::vector<Start> m_oStarts;
    std::function<void()> m_oOnStart;

private:
    int m_nPrevInterval = 0;
    CAlarmSound::PlayFn m_oPrevPlay;
};

TEST_F(AlarmSoundTest, EachTypeStartsItsFileOncePerPass)
{
    struct Case {
        int type;
        const char* file;
        int duration;
    };
    const Case cases[] = {
        {0x40003, "AlarmInputFile.wav", 5},   {0x10005, "DeviceOffLineFile.wav", 2}, {0x40008, "MaskDetectFile.wav", 1},
        {0x40001, "MotionDetectFile.wav", 3}, {0x80005, "OtherAlarmFile.wav", 2},    {0x40005, "AlarmSoundFile.wav", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        m_oStarts.clear();
        ASSERT_TRUE(RingAndWait(c.type, c.duration));
        ASSERT_EQ(m_oStarts.size(), static_cast<size_t>(c.duration));
        for (const auto& start : m_oStarts) {
            EXPECT_EQ(start.path, c.file);
        }
    }
}

TEST_F(AlarmSoundTest, NothingStartsWithoutKeyOrDuration)
{
    struct Case {
        int type;
        int duration;
    };
    // Device online, the cleared alarms, the stream-off report, the default report; no passes.
    const Case cases[] = {{0x10004, 3}, {0x40004, 3}, {0x40002, 3}, {0x40009, 3},
                          {0x80004, 3}, {-1, 3},      {0x40003, 0}, {0x40003, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SCOPED_TRACE(c.duration);
        ASSERT_TRUE(RingAndWait(c.type, c.duration));
        EXPECT_TRUE(m_oStarts.empty());
    }
}

TEST_F(AlarmSoundTest, KeyIsReadAgainAtEachPassAndDurationOnceAtStart)
{
    m_oOnStart = [this]() {
        if (m_oStarts.size() == 1) {
            Config()->SetSysConfigItem("AlarmInputFile", "changed.wav");
            Config()->SetSysConfigItem("AlarmDuration", 9);
        }
    };
    ASSERT_TRUE(RingAndWait(0x40003, 3));
    ASSERT_EQ(m_oStarts.size(), 3u);
    EXPECT_EQ(m_oStarts[0].path, "AlarmInputFile.wav");
    EXPECT_EQ(m_oStarts[1].path, "changed.wav");
    EXPECT_EQ(m_oStarts[2].path, "changed.wav");
}

TEST_F(AlarmSoundTest, EmptyKeyStartsNothingButKeepsPassing)
{
    Config()->SetSysConfigItem("MotionDetectFile", "");
    ASSERT_TRUE(RingAndWait(0x40001, 2));
    EXPECT_TRUE(m_oStarts.empty());
}

TEST_F(AlarmSoundTest, AlarmsSoundTogether)
{
    Config()->SetSysConfigItem("AlarmDuration", 2);
    int done = 0;
    QEventLoop loop;
    QObject::connect(CAlarmSound::GetInstance(), &CAlarmSound::RingDone, &loop, [&]() {
        if (++done == 3) {
            loop.quit();
        }
    });
    QTimer::singleShot(ScaledBound(kBoundMs), &loop, &QEventLoop::quit);
    for (const int type : {0x40003, 0x40001, 0x10005}) {
        CAlarmTrapBean trap;
        trap.m_nAlarmType = type;
        auto* ring = new CAlarmRingThread();
        ring->InitThread(&trap);
        QThreadPool::globalInstance()->start(ring, 0);
    }
    loop.exec();
    ASSERT_EQ(done, 3);
    EXPECT_EQ(m_oStarts.size(), 6u);
}

TEST_F(AlarmSoundTest, HandleAlarmMakesSoundTaskOnlyWhenOpenAlarmIsOn)
{
    Config()->SetSysConfigItem("AlarmDuration", 1);
    CAlarmTrapBean trap;
    trap.m_nDevId = 1;
    trap.m_nAlarmType = 0x40003;

    Config()->SetSysConfigItem("OpenAlarm", 0);
    CDevice::HandleAlarm(trap);
    ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(kBoundMs)));
    // A sound task would have posted its alarm before the pool went idle.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_oStarts.empty());

    Config()->SetSysConfigItem("OpenAlarm", 1);
    ASSERT_TRUE(StartAndWait([&trap]() { CDevice::HandleAlarm(trap); }));
    ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(kBoundMs)));
    ASSERT_EQ(m_oStarts.size(), 1u);
    EXPECT_EQ(m_oStarts[0].path, "AlarmInputFile.wav");
}

TEST(AlarmRingThreadTest, NullReportIsRefused)
{
    CAlarmRingThread ring;
    EXPECT_EQ(ring.InitThread(nullptr), 2);
}

TEST_F(AlarmSoundTest, RealPlaybackOfMissingFileFailsSoftly)
{
    // Without an audio device (CI) nothing starts; with one, the missing file ends in an error.
    // Either way the passes keep their pace on the main thread, and no pool thread waits for them.
    CAlarmSound::SetPlayFunction(nullptr);
    constexpr int kPasses = 3;
    Config()->SetSysConfigItem("AlarmDuration", kPasses);
    CAlarmSound* sound = CAlarmSound::GetInstance();
    ASSERT_NE(sound, nullptr);
    // The pacers of earlier alarms go first: they are deleted later, from an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto pacersNow = [sound]() { return sound->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly); };
    ASSERT_TRUE(pacersNow().isEmpty());
    int done = 0;
    QEventLoop loop;
    QObject::connect(sound, &CAlarmSound::RingDone, &loop, [&]() {
        ++done;
        loop.quit();
    });
    CAlarmTrapBean trap;
    trap.m_nAlarmType = 0x40003;
    auto* ring = new CAlarmRingThread();
    ASSERT_EQ(ring->InitThread(&trap), 0);
    QThreadPool::globalInstance()->start(ring, 0);
    // The task only hands the alarm over: the pool is free while the alarm has still to sound.
    EXPECT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(kBoundMs)));
    EXPECT_EQ(done, 0);

    // The first pass runs as the alarm arrives (no timer runs here); a pacer of the set interval
    // then waits on the main thread for the next.
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::sendPostedEvents(sound, QEvent::MetaCall);
    EXPECT_EQ(done, 0);
    const QList<QTimer*> pacers = pacersNow();
    EXPECT_EQ(pacers.size(), 1);
    int ticks = 0;
    if (pacers.size() == 1) {
        QTimer* pacer = pacers.front();
        EXPECT_TRUE(pacer->isActive());
        EXPECT_FALSE(pacer->isSingleShot());
        EXPECT_EQ(pacer->interval(), kPassMs);
        EXPECT_EQ(pacer->thread(), QCoreApplication::instance()->thread());
        QObject::connect(pacer, &QTimer::timeout, pacer, [&ticks]() { ++ticks; });
    }

    // Waited for in any case, so that no alarm of this test sounds on into the next.
    if (done == 0) {
        QTimer::singleShot(ScaledBound(kBoundMs), &loop, &QEventLoop::quit);
        loop.exec();
    }
    ASSERT_EQ(done, 1);
    EXPECT_EQ(ticks, kPasses - 1);
    EXPECT_GE(clock.elapsed(), (kPasses - 1) * kPassMs);
    // The pacer goes with the alarm.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pacersNow().isEmpty());
}
