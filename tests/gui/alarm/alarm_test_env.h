#pragma once

#include "records/api_data_alarm.h"
#include "support/vym_gui_env.h"

#include <QList>
#include <QWidget>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class AlarmRecordForm;

// An alarm record as the tests store it: source, type, level, UTC time and description.
struct StoredAlarm {
    std::string source = "Cam";
    int type = 0x40001;
    int level = 2;
    std::string utcTime = "2026-03-01 08:00:00";
    std::string description;
};

// The alarm pages' fixture: messages queue (a registered pop-up), alarm records stored through the
// alarm-record manager in one transaction, the page built and shown.
class AlarmTest : public GuiTest
{
public:
    // An alarm as the service notifies it (live alarms carry their device id).
    static CAlarmBean Live(int id, const std::string& time, int level = 2, int devId = -1);

protected:
    void SetUp() override;

    // Stores the alarms in one transaction; their new ids in order. Fails the test fatally on error.
    std::vector<int> Store(const std::vector<StoredAlarm>& alarms);
    // `count` alarms of Cam1..Cam4, one a second from 2026-03-01 08:00:00 UTC onwards (so the newest
    // has the highest id).
    std::vector<int> StoreMany(int count, const std::string& source = std::string());
    // The record as the service hands it out (time in local time), read by its id.
    CAlarmBean Read(int id);
    // The texts of the messages shown or waiting, oldest first; the queue is emptied.
    QStringList TakeMessages();
    // The page, sized and shown; ResetForUser run.
    std::unique_ptr<AlarmRecordForm> MakePage(bool show = true);
    QWidget m_frame;
};
