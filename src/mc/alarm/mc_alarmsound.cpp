/*
 * Plays alarm sounds on the application's thread. Post queues a Ring onto a singleton moved to
 * that thread. Ring plays the sound configured for the alarm type once, repeats it from a timer
 * for the remaining passes, and emits RingDone when finished or when nothing is to be played. Play
 * hands the file to a replacement function when one is set, otherwise to a QSoundEffect. The
 * instance, the pass interval and the replacement function are shared process-wide, and the latter
 * two can be set from any thread.
 */
#include "mc/alarm/mc_alarmsound.h"

#include "common/api_log.h"
#include "common/common_handover.h"
#include "common/common_singleton.h"
#include "mc/users/mc_sysconfig.h"

#include <QAudioDeviceInfo>
#include <QCoreApplication>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace {

std::atomic<CAlarmSound*> g_pInstance{nullptr};
std::mutex g_oInstanceMutex;
std::atomic<int> g_nPassInterval{CAlarmSound::kPassIntervalMs};

std::mutex g_oPlayMutex;
CAlarmSound::PlayFn g_oPlay;

struct SoundKeyOfType {
    int type;
    const char* key;
};

const SoundKeyOfType kSoundKeys[] = {
    {0x40003, "AlarmInputFile"},   {0x10005, "DeviceOffLineFile"}, {0x40008, "MaskDetectFile"},
    {0x40001, "MotionDetectFile"}, {0x80005, "OtherAlarmFile"},    {0x40005, "AlarmSoundFile"},
};

}  // namespace

CAlarmSound::CAlarmSound() = default;

CAlarmSound::~CAlarmSound() = default;

// Returns null when there is no QCoreApplication; Post then answers 1.
CAlarmSound* CAlarmSound::GetInstance()
{
    return CreateOnce(g_pInstance, g_oInstanceMutex, []() -> CAlarmSound* {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr) {
            VYM_ERROR("no application: alarm sound unavailable");
            return nullptr;
        }
        auto* sound = new CAlarmSound();
        sound->moveToThread(app->thread());
        // Direct: the application is destroyed on its own thread, the one the object lives on.
        QObject::connect(app, &QObject::destroyed, []() {
            std::lock_guard<std::mutex> lock(g_oInstanceMutex);
            delete g_pInstance.exchange(nullptr);
        });
        return sound;
    });
}

int CAlarmSound::Post(int alarmType, int duration)
{
    CAlarmSound* sound = GetInstance();
    if (sound == nullptr) {
        return 1;
    }
    // Returns once the ring is queued: 0 says nothing about whether a sound was found or played.
    QMetaObject::invokeMethod(sound, HandOver([sound, alarmType, duration]() { sound->Ring(alarmType, duration); }),
                              Qt::QueuedConnection);
    return 0;
}

const char* CAlarmSound::SoundKey(int alarmType)
{
    for (const SoundKeyOfType& entry : kSoundKeys) {
        if (entry.type == alarmType) {
            return entry.key;
        }
    }
    return nullptr;
}

CAlarmSound::PlayFn CAlarmSound::SetPlayFunction(PlayFn play)
{
    std::scoped_lock lock(g_oPlayMutex);
    // The previous function is returned so a caller can put it back.
    PlayFn previous = std::move(g_oPlay);
    g_oPlay = std::move(play);
    return previous;
}

int CAlarmSound::SetPassInterval(int ms)
{
    // Takes effect for rings started later; a running ring keeps the interval its timer was given.
    return g_nPassInterval.exchange(ms);
}

void CAlarmSound::Ring(int alarmType, int duration)
{
    const char* key = SoundKey(alarmType);
    if (key == nullptr || duration <= 0) {
        Q_EMIT RingDone(alarmType);
        return;
    }
    auto startPass = [key]() {
        CSysConfig* config = CSysConfig::GetInstance();
        if (config == nullptr) {
            return;
        }
        // Read at every pass: a key changed while the alarm sounds counts from the next pass.
        std::string path;
        config->GetSysConfigItem(key, path);
        if (!path.empty()) {
            Play(QString::fromUtf8(path.c_str()));
        }
    };
    startPass();
    // duration counts passes. With 3, one pass plays now, left starts at 2, and the timer plays
    // two more before RingDone.
    if (duration == 1) {
        Q_EMIT RingDone(alarmType);
        return;
    }
    auto* timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(g_nPassInterval.load());
    // Shared so the connected lambda, which is copied into the connection, can count down a single
    // counter.
    auto left = std::make_shared<int>(duration - 1);
    connect(timer, &QTimer::timeout, this, [this, timer, left, startPass, alarmType]() {
        startPass();
        if (--*left <= 0) {
            timer->stop();
            timer->deleteLater();
            Q_EMIT RingDone(alarmType);
        }
    });
    timer->start();
}

void CAlarmSound::Play(const QString& path)
{
    PlayFn replaced;
    {
        std::scoped_lock lock(g_oPlayMutex);
        // Copied under the lock and called outside it, so a replacement may itself call
        // SetPlayFunction without blocking on the non-recursive mutex.
        replaced = g_oPlay;
    }
    if (replaced) {
        replaced(path);
        return;
    }
    static std::atomic<bool> s_bNoDeviceLogged{false};
    // Logged only at the first play without a device.
    if (QAudioDeviceInfo::defaultOutputDevice().isNull()) {
        if (!s_bNoDeviceLogged.exchange(true)) {
            VYM_WARN("no audio output device: alarm sounds are not played");
        }
        return;
    }
    CAlarmSound* sound = g_pInstance.load();
    // Parented to the instance and deleted once it stops playing or fails to load.
    auto* effect = new QSoundEffect(sound);
    // Each start plays on its own, so a file longer than a pass overlaps its next start.
    connect(effect, &QSoundEffect::playingChanged, effect, [effect]() {
        if (!effect->isPlaying()) {
            effect->deleteLater();
        }
    });
    connect(effect, &QSoundEffect::statusChanged, effect, [effect]() {
        if (effect->status() == QSoundEffect::Error) {
            effect->deleteLater();
        }
    });
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();
}
