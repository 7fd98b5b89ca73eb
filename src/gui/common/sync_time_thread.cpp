/*
 * Calls DevSyncTime for each handed-over id. A stop request ends the run without sync_done;
 * otherwise it carries 0 (an empty list included) or the first failure's result.
 */
#include "gui/common/sync_time_thread.h"

#include "api/api_service.h"

SyncTimeThread::SyncTimeThread(QObject* parent) : QObject(parent) {}

void SyncTimeThread::syncTimeSlot(const HandedOver<QList<int>>& ids)
{
    int result = 0;
    for (const int id : ids.Get()) {
        if (m_bStop) {
            MarkHandedOver(this);
            return;
        }
        result = CServiceManager::GetInstance()->DevSyncTime(id);
        if (result != 0) {
            break;
        }
    }
    Q_EMIT sync_done(result);
    MarkHandedOver(this);
}
