#pragma once

#include <QObject>

#include <atomic>

class CAlarmBean;
class CDiscoveryBean;
class CEmapAlarmBean;
class CEmapSpotBean;
class CEventBean;
class CVoiceStatusBean;
class RelayedEvent;

// One GUI observer's end of the event relay: its Update posts here, and what it posted comes out of
// these signals on the GUI thread, in posting order. Create it on the GUI thread, as a child of the
// observer, before attaching to the subject; the observer detaches from its subjects before the
// channel goes. A closed or destroyed channel gets nothing that was still on its way.
class RelayChannel : public QObject
{
    Q_OBJECT

public:
    // Open from the start (on the GUI thread).
    explicit RelayChannel(QObject* parent = nullptr);
    ~RelayChannel() override;

    // GUI thread. Close goes with the observer's detach: pending deliveries are dropped. Open after
    // a Close starts afresh under a new id. EventRelay's result codes.
    int Open();
    int Close();
    bool IsOpen() const { return GetId() != 0; }
    // Any thread; 0 while closed.
    quint64 GetId() const { return m_nId.load(); }

    // Any thread, typically from IObserver::Update: copies the record now (EventRelay::Post).
    int Post(const CEventBean& event) const;
    int Post(const CVoiceStatusBean& status) const;
    int Post(const CAlarmBean& alarm) const;
    int Post(const CDiscoveryBean& device) const;
    int Post(const CEmapAlarmBean& alarm) const;
    int Post(const CEmapSpotBean& spot) const;
    int Post(int value) const;

Q_SIGNALS:
    void report_event(const RelayedEvent& event);
    void voice_status(const CVoiceStatusBean& status);
    void alarm_report(const CAlarmBean& alarm);
    void discovery_report(const CDiscoveryBean& device);
    void emap_alarm(const CEmapAlarmBean& alarm);
    void emap_spot(const CEmapSpotBean& spot);
    void value_report(int value);

private:
    std::atomic<quint64> m_nId{0};
};
