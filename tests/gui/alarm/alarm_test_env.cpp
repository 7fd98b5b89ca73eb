/*
 * Helpers for the alarm page tests, all working against the real service. SetUp gives pop-ups a
 * host widget, logs in as admin and changes only the alarm keep time in system config 102. Store
 * writes records through the alarm-record manager inside one group-commit unit. StoreMany builds
 * evenly spaced records for Store, and Read fetches a single record back by id through the
 * service. TakeMessages collects queued pop-up texts and hides the pop-up; MakePage and Live build
 * a page and a notified alarm.
 */
#include "gui/alarm/alarm_test_env.h"

#include "api/api_service.h"
#include "gui/alarm/alarm_record_form.h"
#include "gui/common/pop_info.h"
#include "mc/alarm/mc_alarmrcdmanager.h"
#include "records/api_data_config.h"
#include "mc/db/mc_groupcommit.h"

#include <QDateTime>

#include <list>

void AlarmTest::SetUp()
{
    GuiTest::SetUp();
    RegisterPopInfo(&m_frame);
    // The stored alarms are older than the default ten days: the retention task must not take them.
    ASSERT_EQ(LoginAdmin(), 0);
    CLogParam keep;
    // The config is read first so that writing it back changes only the keep time and leaves the
    // other log settings as stored.
    ASSERT_EQ(Service()->GetSysConfig(102, &keep), 0);
    keep.m_nAlarmKeepTime = 3;
    ASSERT_EQ(Service()->SetSysConfig(102, &keep), 0);
}

std::vector<int> AlarmTest::Store(const std::vector<StoredAlarm>& alarms)
{
    std::vector<int> ids;
    CDbGroupCommit::Unit unit;
    // The lambda holds alarms and ids by reference; that is valid because Run is called before
    // Store returns.
    unit.write = [&alarms, &ids] {
        for (const StoredAlarm& alarm : alarms) {
            CAlarmBean bean;
            bean.m_strSource = alarm.source;
            bean.m_nAlarmType = alarm.type;
            bean.m_nAlarmLevel = alarm.level;
            bean.m_strTime = alarm.utcTime;
            bean.m_strDesc = alarm.description;
            int id = -1;
            // The first failing insert returns its code at once, so ids then holds only the ids of
            // the earlier inserts.
            if (const int result = CAlarmRcdManager::InsertAlarmRcd(bean, id); result != 0) {
                return result;
            }
            // An id is recorded only after a successful insert, so the -1 start value never
            // reaches the result.
            ids.push_back(id);
        }
        return 0;
    };
    EXPECT_EQ(CDbGroupCommit::Run(unit), 0);
    return ids;
}

std::vector<int> AlarmTest::StoreMany(int count, const std::string& source)
{
    std::vector<StoredAlarm> alarms;
    const QDateTime first(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        StoredAlarm alarm;
        // An empty source cycles through four names: i=0 gives Cam1, i=3 gives Cam4 and i=4 gives
        // Cam1 again.
        alarm.source = source.empty() ? "Cam" + std::to_string(i % 4 + 1) : source;
        // Record i is i seconds after the first: i=61 gives "2026-03-01 08:01:01", in the same
        // format as StoredAlarm's default.
        alarm.utcTime = first.addSecs(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        alarms.push_back(alarm);
    }
    return Store(alarms);
}

CAlarmBean AlarmTest::Read(int id)
{
    unsigned int count = 0;
    std::list<CAlarmBean> rows;
    const std::string condition = "fl_alarm_id= " + std::to_string(id);
    // The query sets the result that AlarmGetElement then reads, so the two calls must run in this
    // order.
    EXPECT_EQ(Service()->AlarmQueryElement(condition.c_str(), &count), 0);
    EXPECT_EQ(Service()->AlarmGetElement(0, 0, rows), 0);
    // When no row matches, a default bean is returned instead of failing.
    return rows.empty() ? CAlarmBean() : rows.front();
}

QStringList AlarmTest::TakeMessages()
{
    QStringList texts;
    for (const PopMsg& msg : PopMessages()) {
        texts.append(msg.text);
    }
    // Hiding the pop-up keeps a message already shown from carrying over into the next check.
    PopInfo::GetInstance()->hide();
    return texts;
}

std::unique_ptr<AlarmRecordForm> AlarmTest::MakePage(bool show)
{
    auto page = std::make_unique<AlarmRecordForm>();
    page->resize(1127, 706);
    // ResetForUser runs before show, so the first paint already reflects the logged-in user.
    page->ResetForUser();
    if (show) {
        page->show();
    }
    return page;
}

CAlarmBean AlarmTest::Live(int id, const std::string& time, int level, int devId)
{
    CAlarmBean alarm;
    alarm.m_nAlarmId = id;
    alarm.m_strSource = "Cam";
    // This is the same type as StoredAlarm's default; the export test shows it as "Motion
    // Detection".
    alarm.m_nAlarmType = 0x40001;
    alarm.m_nAlarmLevel = level;
    alarm.m_strTime = time;
    // The description "-1" is exported as an empty field, as the export test checks.
    alarm.m_strDesc = "-1";
    alarm.m_nDevId = devId;
    return alarm;
}
