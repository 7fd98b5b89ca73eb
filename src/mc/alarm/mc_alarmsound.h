#pragma once

#include "common/common_export.h"

#include <QObject>
#include <QString>

#include <functional>

// The alarm sound of the computer that runs the program. One object lives on the main thread,
// whose event loop paces the passes, so no pool thread is held while an alarm sounds. Each alarm
// starts its type's sound file once per pass, reading the file's key again at every pass.
class VYM_SVC_EXPORT CAlarmSound : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPassIntervalMs = 1000;

    // The one object, created on first use and moved to the application's thread; null without an
    // application. It goes with the application.
    static CAlarmSound* GetInstance();

    // Hands an alarm over to the main thread from any thread: 0, or 1 without an application.
    static int Post(int alarmType, int duration);

    // The configuration key naming the sound file of an alarm type; null for a type without sound.
    static const char* SoundKey(int alarmType);

    // Starts one sound file and returns at once. SetPlayFunction replaces the playback (an empty
    // function restores the real one) and returns the one it replaced; tests only.
    typedef std::function<void(const QString& path)> PlayFn;
    static PlayFn SetPlayFunction(PlayFn play);
    // The time between two passes of one alarm: returns the previous one; tests shorten it.
    static int SetPassInterval(int ms);

public Q_SLOTS:
    // Sounds one alarm: duration passes, the first at once. Main thread only.
    void Ring(int alarmType, int duration);

Q_SIGNALS:
    // An alarm's passes are over (at once for a type without sound or a duration of 0 or less).
    void RingDone(int alarmType);

private:
    CAlarmSound();
    ~CAlarmSound() override;

    static void Play(const QString& path);
};
