#pragma once

#include "common/common_types.h"
#include "gui/common/module_table.h"
#include "gui/common/page_form.h"

#include <QList>

class CSubTabWidget;
class QLabel;

// The alarm records page (page id 8) in its least form: its module name above the two tabs "Latest
// Alarm" (0) and "History" (1), which list no alarms, so it never asks for an alarm's recordings.
class AlarmRecordForm : public PageForm
{
    Q_OBJECT

public:
    static constexpr int kPageId = ModuleTable::kAlarmRecordPage;
    static constexpr int kOk = 0;
    static constexpr int kErrBadTab = 2;  // neither tab; nothing changed
    static constexpr int kLatestTab = 0;
    static constexpr int kHistoryTab = 1;

    explicit AlarmRecordForm(QWidget* parent = nullptr);
    ~AlarmRecordForm() override;

    // Shows the module name again.
    void ResetForUser() override;

    int ResetTab(int tab);
    int GetCurrentTab() const;

Q_SIGNALS:
    // Asks for the playback of the given cameras' recordings in [begin, end].
    void record_link_play_back(QList<VY_ULONGLONG> cameras, VY_TIME_T begin, VY_TIME_T end);

private:
    QLabel* m_pName = nullptr;
    CSubTabWidget* m_pTabs = nullptr;
};
