// Pane operations used by the multi-pane tasks.

#include "common/api_log.h"
#include "mc/play/mc_playctrl.h"

// Refused with 8 unless the pane plays local or remote recordings. Otherwise it restarts play at
// the given time with StartPlay(time, 0), and the time is remembered only when that returns 0.
int CPlayCtrl::SetPlayedTime(int time)
{
    std::lock_guard<std::recursive_mutex> lock(*m_pPlayMutex);
    const int playType = m_nPlayType.load();
    if (playType != MURV_PLAY_LOCAL_RECORD && playType != MURV_PLAY_REMOTE_RECORD) {
        VYM_WARN("SetPlayedTime refused(type:%d devid:%d)", playType, m_nDevId.load());
        return 8;
    }
    const int result = StartPlay(time, 0);
    if (result == 0) {
        m_nLastPlayedTime = time;
    }
    return result;
}
