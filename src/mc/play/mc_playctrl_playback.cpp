// Play control: playback of recorded sections (on this computer or on the device) and of local
// media files, moving within a playback and its length.

#include "mc/play/mc_playctrl.h"

#include "records/api_data_stream.h"

#include "common/api_log.h"
#include "common/common_charset.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_logcodes.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_ipcdevice.h"
#include "mc/device/mc_player.h"
#include "mc/play/mc_voicemanager.h"
#include "mc/users/mc_session.h"
#include "mc/users/mc_sysconfig.h"
#include "util/api_util.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <vector>

namespace {

// Plays recorded sections, either stored on this computer or on the device, and local media files,
// and moves within a playback. m_nRecordKind packs the location in its second byte and the source
// in its low byte. For example, 0x0104 is a source-4 record on the device. StartPlay with a
// parameter stores the section list, then asks GetReocrdTime for the section and position that a
// time maps to, seeks within the open stream or reopens one, and brings back sound, speed, seek
// position and pause in that order. m_oCurRecord marks the open section, and an empty URL means
// none is open.
constexpr int kSourceDevice = 1;
constexpr int kSourceSpeedAndTime = 2;
constexpr int kSourceVodrel = 4;
constexpr int kLocationThisComputer = 0;
constexpr int kLocationDevice = 1;
constexpr int kInvalidParam = 2;
// Speed codes below this one play backwards.
constexpr unsigned int kFirstForwardSpeed = 7;
// Backward play of a device section starts this many seconds before its end.
constexpr int kBackwardLead = 5;

void WriteOperationLog(int result, MURV_LOGMSG_E message, const std::string& text)
{
    CDbManager::DbLog(DBLOG_TYPE_OPERATION, DBLOG_MODULE_VIDEO, CSession::GetCurrentUserName(), result, message, text,
                      std::string());
}

// Device sections are addressed in absolute time, and local files by offset from their begin. For
// example, with a section from 100 to 160, time 130 gives 130 on the device and 30 locally, time
// 200 gives 160 and 60, and time 50 gives 100 and 0.
unsigned ForwardPosition(int time, int location, const CRecordBean& section)
{
    const int begin = section.m_nBeginTime;
    const int end = section.m_nEndTime;
    if (location == kLocationDevice) {
        if (time < begin) {
            return static_cast<unsigned>(begin);
        }
        return static_cast<unsigned>(time >= end ? end : time);
    }
    if (time < begin) {
        return 0;
    }
    return static_cast<unsigned>(time < end ? time - begin : end - begin);
}

// A time outside 1 up to end falls back to a start near the end. For example, with a section from
// 100 to 160, time 0 gives 155 on the device and 60 locally.
unsigned BackwardPosition(int time, int location, const CRecordBean& section)
{
    const int begin = section.m_nBeginTime;
    const int end = section.m_nEndTime;
    if (time >= 1 && time < end) {
        return static_cast<unsigned>(location == kLocationDevice ? time : end - time);
    }
    return static_cast<unsigned>(location == kLocationDevice ? end - kBackwardLead : end - begin);
}

// Both ends count, so a time equal to the end still belongs to the section.
bool Holds(const CRecordBean& section, int time)
{
    return section.m_nBeginTime <= time && time <= section.m_nEndTime;
}

// A section holds the time; backward, short of its end (which starts backward play a lead before it).
bool AnyHolds(const std::list<CRecordBean>& sections, int time, bool forward)
{
    return std::any_of(sections.begin(), sections.end(), [time, forward](const CRecordBean& section) {
        return Holds(section, time) && (forward || time < section.m_nEndTime);
    });
}

}  // namespace

bool CPlayCtrl::IsPlayableRecordKind(int recordKind)
{
    // The source byte is ignored here. Only a location of 0 or 1 can play.
    const int location = (recordKind >> 8) & 0xFF;
    return location == kLocationThisComputer || location == kLocationDevice;
}

int CPlayCtrl::StartPlay(int groupId, int devId, void* window, const CVideoRecordParam& param)
{
    // Every later step reads a place other than a device as this computer: such a kind would be
    // opened as a local file and never closed as one.
    if (!IsPlayableRecordKind(param.m_nRecordKind)) {
        VYM_ERROR("invalid param, record location %d", (param.m_nRecordKind >> 8) & 0xFF);
        return kInvalidParam;
    }
    // A running sequence display is taken out under the pane lock and stopped once no pane lock is
    // held: its step thread waits for that lock while it starts the next camera.
    const CSeqRelease release{this};
    CPaneLockScope lock(m_pPlayMutex.get());
    VYM_DEBUG("call CPlayCtrl::StartPlay[devid:%d hWnd:%p recordtype:%d]", devId, window, param.m_nRecordKind);
    // A running playback is stopped before its list and window are replaced.
    if (m_bPlaying.load() != 0) {
        StopPlay(1);
    }
    m_nGroupId = groupId;
    m_nDevId = devId;
    m_hWnd = window;
    m_nRecordKind = param.m_nRecordKind;
    // The list is copied, so the caller's parameter can go away after the call.
    m_lstRecord = param.m_oRecordList;
    m_nRecordBegin = param.m_nSpanBegin;
    m_nRecordEnd = param.m_nSpanEnd;

    // Time is the requested start, and playNext 0 finds the section by time rather than stepping
    // to the next.
    const int result = StartPlay(param.m_nStartTime, 0);
    if (result != 0) {
        VYM_ERROR("StartPlay failed");
        return result;
    }
    const int location = (m_nRecordKind >> 8) & 0xFF;
    SetPlayStatus(location == 0 ? MURV_PLAY_LOCAL_RECORD : MURV_PLAY_REMOTE_RECORD);
    if (m_pPlayer == nullptr) {
        VYM_ERROR("player not ready");
        return 8;
    }
    // The stored render scale is put back on the window of the new playback.
    m_pPlayer->SetRenderScale(window, m_nRenderScale);
    VYM_DEBUG("StartPlay(devid:%d recordtype:%d) succeed", devId, m_nRecordKind);
    return 0;
}

int CPlayCtrl::GetReocrdTime(int time, int playNext, int& sameSection, unsigned& position, CRecordBean& section)
{
    std::lock_guard<std::recursive_mutex> lock(*m_pPlayMutex);
    // Speed codes below 7 play backwards, so the walk runs from the last section to the first.
    const bool forward = m_nPlaySpeed >= kFirstForwardSpeed;
    const int location = (m_nRecordKind >> 8) & 0xFF;
    const int source = m_nRecordKind & 0xFF;

    std::vector<const CRecordBean*> walk;
    walk.reserve(m_lstRecord.size());
    for (const CRecordBean& record : m_lstRecord) {
        walk.push_back(&record);
    }
    if (!forward) {
        std::reverse(walk.begin(), walk.end());
    }

    const CRecordBean* chosen = nullptr;
    if (playNext == 0) {
        for (const CRecordBean* record : walk) {
            // Forward takes the first section that does not end before the time. Backward takes
            // the first, from the end, that does not begin after it.
            if (forward ? record->m_nEndTime >= time : record->m_nBeginTime <= time) {
                chosen = record;
                break;
            }
        }
    } else if (m_oCurRecord.m_oUrl.IsEmpty()) {
        // With no section open, the next one is simply the first in the play direction.
        chosen = walk.empty() ? nullptr : walk.front();
    } else {
        const CRecordBean* previous = nullptr;
        for (const CRecordBean* record : walk) {
            // The section after the current one in the walk is chosen. If the current one is the
            // last, none is chosen and the call fails with 1.
            if (previous != nullptr && *previous == m_oCurRecord) {
                chosen = record;
                // Go on where the current section ends, unless the next one starts later.
                if (forward && record->m_nBeginTime < m_oCurRecord.m_nEndTime) {
                    time = m_oCurRecord.m_nEndTime;
                } else if (!forward && m_oCurRecord.m_nBeginTime < record->m_nEndTime) {
                    time = m_oCurRecord.m_nBeginTime;
                }
                break;
            }
            previous = record;
        }
    }
    // Returning 1 tells StartPlay that no section is left, which it reports as 8.
    if (chosen == nullptr) {
        return 1;
    }

    // One stream covers every section: a time any section holds plays as it is, even where the walk
    // met another section first (a motion clip inside a longer recording, or a list out of order).
    const bool held = source == kSourceVodrel && location == kLocationDevice && AnyHolds(m_lstRecord, time, forward);
    if (forward) {
        // Forward play at time 0 or less leaves position as the caller set it, which StartPlay
        // sets to 0.
        if (time > 0) {
            position = held ? static_cast<unsigned>(time) : ForwardPosition(time, location, *chosen);
        }
    } else {
        position = held ? static_cast<unsigned>(time) : BackwardPosition(time, location, *chosen);
    }

    // The same section gives sameSection 1, so StartPlay seeks instead of reopening.
    if (*chosen == m_oCurRecord) {
        sameSection = 1;
        // A pane that lost its stream opens the same section again.
        section = m_oCurRecord;
        return 0;
    }
    switch (source) {
        case 0:
        case kSourceDevice:
        case kSourceSpeedAndTime:
            section = *chosen;
            break;
        case kSourceVodrel:
            // One stream covers every section, from the earliest begin to the latest end.
            section = *chosen;
            // GetSpan overwrites the begin and end with the span of the whole list.
            CRecordBean::GetSpan(m_lstRecord, section.m_nBeginTime, section.m_nEndTime);
            break;
        default:
            VYM_WARN("unsupported record source(%d)", source);
            // An unknown source fails with 1, as if no section were found.
            return 1;
    }
    return 0;
}

int CPlayCtrl::StartPlay(int time, int playNext)
{
    std::lock_guard<std::recursive_mutex> lock(*m_pPlayMutex);
    VYM_DEBUG("call CPlayCtrl::StartPlay[time:%d playnext:%d]", time, playNext);
    // Pane sound moves with the pane from one stream to the next.
    CVoiceManager* voice = CVoiceManager::GetInstance();
    // The sound state is read from the old handle before the old stream is closed.
    m_bSound = voice->IsSoundPlay(m_lStreamHandle.load());
    const bool sound = m_bSound.load() != 0;

    int sameSection = 0;
    unsigned position = 0;
    CRecordBean section;
    // Any failure to map the time or find a next section ends here with 8.
    if (GetReocrdTime(time, playNext, sameSection, position, section) != 0) {
        VYM_DEBUG("New file not found in CPlayCtrl::StartPlay");
        return 8;
    }
    const int source = m_nRecordKind & 0xFF;
    const int location = (m_nRecordKind >> 8) & 0xFF;
    const int playType = location == 0 ? MURV_PLAY_LOCAL_RECORD : MURV_PLAY_REMOTE_RECORD;
    void* const window = m_hWnd.load();
    const int devId = m_nDevId.load();

    // A Vodrel stream that plays already covers every section, and a repeat of the open section
    // needs only a seek. Both cases seek instead of reopening.
    if ((m_bPlaying.load() != 0 && source == kSourceVodrel) || (sameSection != 0 && source != kSourceVodrel)) {
        // A position that reads negative as an int does no seek. For example, a device section
        // ending at 3 backs up to 3 - 5, which is -2.
        if (static_cast<int>(position) < 0) {
            return 0;
        }
        if (m_pPlayer == nullptr) {
            VYM_ERROR("player not ready");
            return 8;
        }
        const long long handle = m_lStreamHandle.load();
        VYM_DEBUG("SetPlayedTime Start hdl:%lld", handle);
        const int seek = m_pPlayer->SetPlayedTime(handle, m_nRecordKind, position);
        VYM_DEBUG("SetPlayedTime End hdl:%lld(retcode:%d)", handle, seek);
        // A seek can resume the picture, so a paused pane is paused again.
        if (m_bPause.load() != 0) {
            const int paused = m_pPlayer->PausePlay(handle, m_bPause.load());
            VYM_ERROR("PausePlay(pause:%d devid:%d retcode:%d)", m_bPause.load(), devId, paused);
        }
        SetPlayStatus(playType);
        return 0;
    }

    // Another section: close the open stream first, its sound before it.
    const bool hadFinished = m_oCurRecord.m_oUrl.IsEmpty();
    const long long oldHandle = m_lStreamHandle.load();
    if (sound && !hadFinished && voice->StopSoundOf(oldHandle, 0, nullptr) != 0) {
        VYM_ERROR("StopSound (StreamHandle %lld) failed", oldHandle);
    }
    // m_oCurRecord is cleared only when the player really stopped the window. Without a player, or
    // in another output kind, it keeps the old section.
    if (!hadFinished && m_nOutputKind == 0 && m_pPlayer != nullptr) {
        const int stopped = m_pPlayer->StopPlay(window);
        VYM_DEBUG("StopPlay retcode:%d , RecodeType:%d in StartPlay", stopped, m_nRecordKind);
        WriteOperationLog(stopped, location == kLocationDevice ? LOGMSG_PLAYBACK_STOP : LOGMSG_FILEPLAY_STOP,
                          std::string());
        m_oCurRecord.m_oUrl.Clear();
        m_oCurRecord.m_nBeginTime = 0;
        m_oCurRecord.m_nEndTime = 0;
    }

    const std::string& address = section.m_oUrl.m_strFileName;
    long long handle = -1;
    if (location == kLocationDevice) {
        int result = 0;
        const int protocol = CSysConfig::GetInstance()->GetSysConfigItem("VideoProto");
        // Only device and Vodrel sources open a stream on the device. Other sources on the device
        // log and go on with result 0.
        if (source == kSourceDevice || source == kSourceVodrel) {
            CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
            auto* camera = dynamic_cast<CVodrelCamera*>(device.Get());
            if (camera == nullptr) {
                VYM_ERROR("device(id:%d) not found", devId);
                return 8;
            }
            if (!hadFinished) {
                camera->StopVodStream(oldHandle);
                // The handle is cleared right after the stop, so a failed reopen never leaves the
                // closed stream in place.
                m_lStreamHandle = -1;
            }
            if (m_nOutputKind == 1) {
                return 4;
            }
            if (source == kSourceDevice) {
                result = camera->StartRecordStream(section, static_cast<unsigned int>(protocol), window, &handle);
                m_lStreamHandle = handle;
            } else {
                result = camera->StartVodStream(section, static_cast<unsigned int>(protocol), window, &handle);
                if (result != 0) {
                    VYM_ERROR("StartVodStream failed (devid:%d)", devId);
                    // A failed Vodrel start leaves handle at -1 even if the camera wrote to it.
                    handle = -1;
                }
                m_lStreamHandle = handle;
            }
            m_pPlayer = camera->GetPlayer();
            if (source == kSourceVodrel && m_pPlayer == nullptr) {
                VYM_ERROR("player not ready");
                return 8;
            }
        } else {
            VYM_WARN("unsupported record source(%d)", source);
        }
        WriteOperationLog(result, LOGMSG_PLAYBACK_START, address);
        if (result != 0) {
            VYM_ERROR("StartVodStream(uri:%s) failed", address.c_str());
            return result;
        }
    } else {
        // Local sections always play through the shared Vodrel player instance.
        m_pPlayer = CVodrelPlayer::GetInstance();
        if (!hadFinished && m_pPlayer != nullptr) {
            m_pPlayer->CloseFileStream(oldHandle);
            m_lStreamHandle = -1;
        }
        if (m_pPlayer == nullptr) {
            VYM_ERROR("player not ready");
            return 8;
        }
        const int result = m_pPlayer->OpenFileStream(address.c_str(), &handle);
        WriteOperationLog(result, LOGMSG_FILEPLAY_START,
                          CCharSet::CovertToMultiBytes(WUX_CHARSET_MBCS, WUX_CHARSET_UTF8, address.c_str()));
        if (result != 0) {
            VYM_ERROR("OpenFileStream(%s) failed", address.c_str());
            m_lStreamHandle = -1;
            return result;
        }
        m_lStreamHandle = handle;
    }
    if (m_pPlayer == nullptr) {
        VYM_ERROR("player not ready");
        return 8;
    }

    handle = m_lStreamHandle.load();
    // The stream is started first. Sound, decoding, speed, seek and pause are set on the running
    // handle afterwards.
    m_pPlayer->StartPlay(window, handle);
    // Only now does m_oCurRecord hold the new section, so a failed open above leaves no section
    // marked as open.
    m_oCurRecord = section;
    SetPlayStatus(playType);

    if (sound) {
        CVoiceInfo info(CVoiceManager::CameraId(m_nGroupId.load(), devId), window);
        if (voice->StartSound(info, handle, 0) != 0) {
            VYM_ERROR("StartSound (StreamHandle %lld) failed", handle);
        }
    }
    if (m_nOutputKind == 0) {
        SetVideoPara();
        m_pPlayer->SetDecodeVideoCallback(handle, GetVideoDataHandler, 1, this);
    }
    if (source == kSourceSpeedAndTime) {
        m_pPlayer->SetPlayedSpeedAndTime(handle, m_nPlaySpeed, position);
        m_pPlayer->SetRenderScale(window, m_nRenderScale);
    }
    // Device-sourced records get no speed, and a paused pane gets its speed back when it resumes.
    if (m_bPause.load() == 0 && source != kSourceDevice) {
        const int speed = static_cast<int>(m_nPlaySpeed);
        if (m_pPlayer->SetPlaySpeed(handle, m_nPlaySpeed) != 0) {
            VYM_DEBUG("SetSpeed failed(speed:%d hdl:%lld devid:%d)", speed, handle, devId);
        } else {
            VYM_DEBUG("SetSpeed success(speed:%d hdl:%lld devid:%d)", speed, handle, devId);
        }
    }
    // The seek comes after the speed, so speed source 2 sees the position set twice.
    if (m_pPlayer->SetPlayedTime(handle, m_nRecordKind, position) != 0) {
        VYM_DEBUG("SetTime failed(time:%d hdl:%lld devid:%d)", static_cast<int>(position), handle, devId);
    } else {
        VYM_DEBUG("SetTime success(time:%d hdl:%lld devid:%d)", static_cast<int>(position), handle, devId);
    }
    // Pause is last, so the stream rests on the new position.
    if (m_bPause.load() != 0 && m_pPlayer->PausePlay(handle, m_bPause.load()) != 0) {
        VYM_ERROR("PausePlay(pause:%d devid:%d) failed", m_bPause.load(), devId);
    }
    VYM_DEBUG("StartPlay(time:%d) succeed", time);
    return 0;
}

int CPlayCtrl::GetRecordByTime(int time)
{
    // Start and stop change the list under this lock.
    std::lock_guard<std::recursive_mutex> lock(*m_pPlayMutex);
    // Any section that holds the time counts, whatever the order and overlap of the list. Else a
    // section still ahead in the play's direction makes it a gap; past the last one the stream
    // ends by itself.
    const bool forward = m_nPlaySpeed >= kFirstForwardSpeed;
    // For example, with sections from 100 to 160 and from 200 to 260 in forward play, time 180
    // gives 0, a gap with a section ahead, while 300 gives 1 and 130 gives 1.
    bool ahead = false;
    for (const CRecordBean& record : m_lstRecord) {
        if (Holds(record, time)) {
            return 1;
        }
        ahead = ahead || (forward ? time <= record.m_nEndTime : time >= record.m_nBeginTime);
    }
    return ahead ? 0 : 1;
}

// Pushes every stored image setting to the window in one pass: the adjust values, anti-flicker,
// motion blur, sharpen and contrast. Each player call's result is ignored, and 0 is returned once
// a player exists.
int CPlayCtrl::SetVideoPara()
{
    std::lock_guard<std::recursive_mutex> lock(*m_pPlayMutex);
    if (m_pPlayer == nullptr) {
        VYM_ERROR("Player not already");
        return 8;
    }
    if (m_nPlayType.load() == MURV_PLAY_IDLE) {
        return 0;
    }
    void* const window = m_hWnd.load();
    const CImageParaBean& image = m_oImagePara;
    CVideoAdjustParam adjust;
    // The slot order contrast, brightness, hue, saturation, gamma and adjust is what
    // SetVideoAdjust reads.
    adjust.m_nValue[0] = image.m_nContrast;
    adjust.m_nValue[1] = image.m_nBrightness;
    adjust.m_nValue[2] = image.m_nHue;
    adjust.m_nValue[3] = image.m_nSaturation;
    adjust.m_nValue[4] = image.m_nGamma;
    adjust.m_nValue[5] = image.m_nAdjustImage;
    m_pPlayer->SetVideoAdjust(window, adjust);
    m_pPlayer->SetAntiFlicker(window, static_cast<unsigned int>(image.m_nAntiShakeRefFrame),
                              static_cast<unsigned int>(image.m_nAntiShakeFilter), image.m_nAntiShake);
    m_pPlayer->SetVideoMotionBlur(window, static_cast<unsigned int>(image.m_nStaticClearLevel), image.m_nStaticClear);
    // The level is stored as a percentage. For example, 50 gives a factor of 0.5.
    m_pPlayer->SetVideoSharpen(window, static_cast<float>(image.m_nSharpnessLevel) / 100.0f, image.m_nSharpness);
    m_pPlayer->SetPictureContrast(window, static_cast<unsigned int>(image.m_nDynamicContrast),
                                  static_cast<unsigned int>(image.m_nDynamicIntensity));
    return 0;
}

int CPlayCtrl::StartPlay(void* window, const char* file)
{
    // A null or empty path is refused with 2 before any lock or stop.
    if (file == nullptr || file[0] == '\0') {
        VYM_ERROR("invalid param");
        return 2;
    }
    // A running sequence display is taken out under the pane lock and stopped once no pane lock is
    // held: its step thread waits for that lock while it starts the next camera.
    const CSeqRelease release{this};
    CPaneLockScope lock(m_pPlayMutex.get());
    VYM_DEBUG("call CPlayCtrl::StartPlay[hWnd:%p file:%s]", window, file);
    if (m_nPlayType.load() != MURV_PLAY_IDLE) {
        // Unlike the record start, this stops any play that is not idle, not only a running one.
        StopPlay(1);
    }
    m_pPlayer = CVodrelPlayer::GetInstance();
    if (m_pPlayer == nullptr) {
        VYM_ERROR("player not ready");
        return 8;
    }
    long long handle = -1;
    const int result = m_pPlayer->OpenFileStream(file, &handle);
    // A file that fails to open is not logged, and the pane is left stopped.
    if (result != 0) {
        VYM_ERROR("StartPlay(file:%s) failed", file);
        return result;
    }
    WriteOperationLog(result, LOGMSG_FILEPLAY_START,
                      CCharSet::CovertToMultiBytes(WUX_CHARSET_MBCS, WUX_CHARSET_UTF8, file));
    m_lStreamHandle = handle;
    m_pPlayer->StartPlay(window, handle);
    m_pPlayer->SetDecodeVideoCallback(handle, GetVideoDataHandler, 1, this);

    // The pane is not in file play yet, so the length comes from the player itself.
    unsigned int length = 0;
    if (m_pPlayer->GetTotalTime(handle, &length) != 0) {
        VYM_ERROR("GetTotalTime failed");
        // An unknown length is stored as 0, so the file's only section runs from 0 to 0.
        length = 0;
    }
    CRecordBean record;
    // The camera id is built from the ids still stored, before they are set to -1 below.
    record.m_llCameraId = static_cast<long long>(CCommonUtil::MakeCameraId(m_nGroupId.load(), m_nDevId.load()));
    record.m_oUrl.m_strFileName = file;
    record.m_nBeginTime = 0;
    record.m_nEndTime = static_cast<int>(length);
    // The file becomes one section, which GetReocrdTime and GetRecordByTime then treat like a
    // recording.
    m_lstRecord.push_back(record);
    m_oCurRecord = record;

    m_hWnd = window;
    // Group and device are set to -1, since a file belongs to no device.
    m_nGroupId = -1;
    m_nDevId = -1;
    SetPlayStatus(MURV_PLAY_FILE);
    VYM_DEBUG("StartPlay(file:%s) succeed", file);
    return 0;
}

int CPlayCtrl::GetFileTime(unsigned* length)
{
    // Returns 0 at once on an idle pane, before length is checked, so length is left as it was.
    if (m_nPlayType.load() == MURV_PLAY_IDLE) {
        return 0;
    }
    if (length == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    std::lock_guard<std::recursive_mutex> lock(*m_pPlayMutex);
    if (m_pPlayer == nullptr) {
        VYM_ERROR("player not ready");
        return 8;
    }
    const int result = m_pPlayer->GetTotalTime(m_lStreamHandle.load(), length);
    if (result != 0) {
        VYM_ERROR("GetTotalTime failed");
        return result;
    }
    return 0;
}
