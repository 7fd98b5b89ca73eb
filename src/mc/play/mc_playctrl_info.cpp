// Play control: what the pane's stream reports (position, codec, statistics, picture size), its
// picture settings (contrast, render scale, IVA overlay) and the control bar's capability bits.

#include "mc/play/mc_playctrl.h"

#include "common/api_log.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_player.h"
#include "mc/users/mc_session.h"
#include "records/api_data_device.h"
#include "util/api_util.h"

namespace {

// Reports what the open stream of a pane says (played position, codec, statistics, picture size)
// and applies picture settings (contrast, render scale, IVA overlay) through the pane's player. It
// also builds the capability bit mask for the pane's control bar from the play type, the device
// type and the user's rights. Almost every call takes the pane lock and checks that a player is
// present, and returns 8 if it is not. Only then does it pass the stream handle or the window to
// the player. An idle pane usually answers 0 without touching the player.
constexpr int kRightPtz = 101;
constexpr int kRightSnapshot = 102;
constexpr int kRightLocalRecord = 103;
constexpr int kRightRemotePlayback = 201;
constexpr int kRightDownload = 202;
constexpr int kRightTalk = 500;
constexpr int kRightTimeSync = 701;

constexpr unsigned kCapFilePlay = 0x1026;
constexpr unsigned kCapRecorder = 0x1 | 0x2 | 0x4 | 0x8;
constexpr unsigned kCapTimeSync = 0x10;
constexpr unsigned kCapCamera = 0x4;
constexpr unsigned kCapSnapshot = 0x20;
constexpr unsigned kCapLocalRecord = 0x40;
constexpr unsigned kCapPtz = 0x80;
constexpr unsigned kCapDownload = 0x100;
constexpr unsigned kCapTalk = 0x200;
constexpr unsigned kCapNotRecord = 0x800;
constexpr unsigned kCapPlaying = 0x1000;
constexpr unsigned kCapRemotePlayback = 0x2000;

// The type codes are matched exactly as listed, and any other type gets none of the recorder bits.
bool IsRecorderType(int type)
{
    return type == 0 || type == 97 || type == 48 || type == 98;
}

}  // namespace

// Returns 0 at once on an idle pane, before out is checked, so out is left as it was.
int CPlayCtrl::GetPlayedTime(unsigned* out)
{
    if (m_nPlayType.load() == MURV_PLAY_IDLE) {
        return 0;
    }
    if (out == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    CPaneLockScope lock(m_pPlayMutex.get());
    if (m_pPlayer == nullptr) {
        VYM_ERROR("player not ready");
        return 8;
    }
    // Starts all ones, so a player that reports success without writing the position shows up as a
    // huge value rather than 0.
    unsigned position = ~0U;
    const int result = m_pPlayer->GetPlayedTime(m_lStreamHandle.load(), m_nRecordKind, &position);
    if (result != 0) {
        // On failure the caller still gets the last good position, together with the player's
        // error code.
        VYM_ERROR("GetPlayedTime failed(retcode:%d)", result);
        *out = static_cast<unsigned>(m_nLastPlayedTime.load());
        return result;
    }
    // Local recordings play file by file: the file's position counts from its section's begin.
    if (m_nPlayType.load() == MURV_PLAY_LOCAL_RECORD) {
        // For example, a section that begins at 3600 with a file position of 125 gives 3725.
        position += static_cast<unsigned>(m_oCurRecord.m_nBeginTime);
    }
    // This cache feeds the failure branch above on a later call.
    m_nLastPlayedTime = static_cast<int>(position);
    *out = position;
    return 0;
}

int CPlayCtrl::GetVideoEncodeType(unsigned* out)
{
    if (m_nPlayType.load() == MURV_PLAY_IDLE) {
        return 0;
    }
    // Unlike the statistics query below, this one still reaches the player while a live start is
    // only requested.
    return CallPlayer("GetVideoEncodeType",
                      [out](IPlayer& player, long long stream) { return player.GetVideoEncodeType(stream, out); });
}

int CPlayCtrl::GetVideoParam(CStreamStatBean& stat)
{
    const int playType = m_nPlayType.load();
    // Returns 1, not 0, so the caller can tell that no statistics were read.
    if (playType == MURV_PLAY_IDLE || playType == MURV_PLAY_LIVE_REQUESTED) {
        return 1;
    }
    return CallPlayer("GetVideoStatistics",
                      [&stat](IPlayer& player, long long stream) { return player.GetVideoStatistics(stream, stat); });
}

int CPlayCtrl::ResetLostPacketRate()
{
    return ResetStreamRate(&IPlayer::ResetLostPacketRate, "ResetLostPacketRate");
}

int CPlayCtrl::ResetLostFrameRate()
{
    return ResetStreamRate(&IPlayer::ResetLostFrameRate, "ResetLostFrameRate");
}

// Shared body of both resets. reset is a member pointer to the IPlayer method, called on the
// pane's stream handle.
int CPlayCtrl::ResetStreamRate(int (IPlayer::*reset)(long long), const char* name)
{
    VYM_DEBUG("call CPlayCtrl::%s", name);
    return CallPlayer(name, [this, reset](IPlayer& player, long long stream) {
        // An idle pane has no stream to reset.
        return m_nPlayType.load() == MURV_PLAY_IDLE ? 0 : (player.*reset)(stream);
    });
}

// Holds the pane lock for the whole call, so the player and handle cannot be cleared by a stop in
// between. Returns 8 without a player, otherwise the call's own code, which is logged when it is
// not 0.
int CPlayCtrl::CallPlayer(const char* name, const std::function<int(IPlayer&, long long)>& call)
{
    CPaneLockScope lock(m_pPlayMutex.get());
    if (m_pPlayer == nullptr) {
        VYM_ERROR("player not ready");
        return 8;
    }
    const int result = call(*m_pPlayer, m_lStreamHandle.load());
    if (result != 0) {
        VYM_ERROR("%s failed(retcode:%d)", name, result);
    }
    return result;
}

int CPlayCtrl::GetPictureSize(unsigned* width, unsigned* height)
{
    // Both pointers are checked before the lock is taken. Unlike the other getters there is no
    // idle check, so an idle pane still asks the player.
    if (width == nullptr || height == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    CPaneLockScope lock(m_pPlayMutex.get());
    if (m_pPlayer == nullptr) {
        VYM_ERROR("Player not already");
        return 8;
    }
    return m_pPlayer->GetPictureSize(m_lStreamHandle.load(), width, height);
}

int CPlayCtrl::SetFilePlayedTime(int seconds)
{
    // Negative times are refused with 2, so the unsigned cast below never wraps.
    if (seconds < 0) {
        VYM_ERROR("invalid param(seconds:%d)", seconds);
        return 2;
    }
    // Under the pane lock: a concurrent stop closes the handle and clears the player.
    CPaneLockScope lock(m_pPlayMutex.get());
    if (m_pPlayer == nullptr) {
        VYM_ERROR("player not ready");
        return 8;
    }
    return m_pPlayer->SetPlayedTime(m_lStreamHandle.load(), m_nRecordKind, static_cast<unsigned>(seconds));
}

int CPlayCtrl::SetPictureContrast(unsigned mode, unsigned level)
{
    VYM_DEBUG("call CPlayCtrl::SetPictureContrast[mode:%u level:%u]", mode, level);
    // An idle pane reports success without storing the setting anywhere.
    if (m_nPlayType.load() == MURV_PLAY_IDLE) {
        return 0;
    }
    CPaneLockScope lock(m_pPlayMutex.get());
    if (m_pPlayer == nullptr) {
        VYM_ERROR("player not ready");
        return 8;
    }
    // Contrast is set on the window, not on the stream handle.
    const int result = m_pPlayer->SetPictureContrast(m_hWnd.load(), mode, level);
    if (result != 0) {
        VYM_ERROR("SetPictureContrast failed(retcode:%d)", result);
        return result;
    }
    VYM_DEBUG("set picture contrast(mode:%u level:%u) succeed", mode, level);
    return 0;
}

// Reads only the stored value, which a stopped pane keeps as well.
int CPlayCtrl::GetRenderScale(unsigned& out) const
{
    out = m_nRenderScale.load();
    return 0;
}

int CPlayCtrl::SetRenderScale(unsigned scale)
{
    CPaneLockScope lock(m_pPlayMutex.get());
    if (m_pPlayer == nullptr) {
        VYM_ERROR("Player not already");
        return 8;
    }
    VYM_DEBUG("call CPlayCtrl::SetRenderScale[renderscale:%u]", scale);
    // An unchanged scale returns early, so the zoom is left as it is.
    if (scale == m_nRenderScale.load()) {
        return 0;
    }
    if (m_nZoomMode.load() == 1) {
        // The zoomed part means nothing at another scale: show the whole picture again, and forget
        // the part shown so the next drawing maps from the whole window.
        ResetDigitalZoomGeometry();
    }
    // Stored before the idle check, so an idle pane keeps the scale, and the next live or record
    // start applies it to its window.
    m_nRenderScale = scale;
    if (m_nPlayType.load() == MURV_PLAY_IDLE) {
        return 0;
    }
    const int result = m_pPlayer->SetRenderScale(m_lStreamHandle.load(), scale);
    if (result != 0) {
        VYM_ERROR("SetRenderScale failed(retcode:%d)", result);
        return result;
    }
    VYM_DEBUG("set render scale(%u) succeed", scale);
    return 0;
}

int CPlayCtrl::SetIvaState(int state)
{
    // Under the pane lock: a concurrent stop closes the handle and clears the player.
    CPaneLockScope lock(m_pPlayMutex.get());
    if (m_pPlayer == nullptr) {
        VYM_ERROR("GetPlayCtrl(%p) not found", static_cast<void*>(m_pPlayer));
        return 8;
    }
    const int result = m_pPlayer->SetIvaState(m_lStreamHandle.load(), state);
    // A failed call stores 0 instead of the requested state, so the stored state never claims an
    // overlay the player refused.
    m_nIvaState = result == 0 ? state : 0;
    return result;
}

int CPlayCtrl::PlayNextSection()
{
    // Time 0 with playNext 1 moves to the section after the current one in the play direction.
    return StartPlay(0, 1);
}

unsigned CPlayCtrl::GetPlayCapibility() const
{
    const int playType = m_nPlayType.load();
    // No bits while nothing is shown: idle, a live start still only requested, or a stream not yet
    // marked as playing.
    if (playType == MURV_PLAY_IDLE || playType == MURV_PLAY_LIVE_REQUESTED || m_bPlaying.load() == 0) {
        return 0;
    }
    if (playType == MURV_PLAY_FILE) {
        // File play gets a fixed mask and skips the device and rights checks, since a file has no
        // device.
        return kCapFilePlay;
    }
    unsigned bits = kCapPlaying;
    // Every play except local or remote record playback gets the not-record bit.
    if (playType != MURV_PLAY_LOCAL_RECORD && playType != MURV_PLAY_REMOTE_RECORD) {
        bits |= kCapNotRecord;
    }
    const int devId = m_nDevId.load();
    // The reference keeps the device alive while its type is read.
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
    if (device.Get() == nullptr) {
        VYM_ERROR("device(id:%d) not found", devId);
        // Without a device the mask is 0, even though the stream plays.
        return 0;
    }
    const int type = device->GetDevType();
    const unsigned long long key = CCommonUtil::MakeCameraId(m_nGroupId.load(), devId);
    // Each right is asked for this one camera, keyed by group and device id.
    const auto granted = [key](int right) { return CSession::QueryUserPermission(right, key) != 0; };

    if (IsRecorderType(type)) {
        bits |= kCapRecorder;
        // The time-sync bit is granted only together with the recorder bits.
        if (granted(kRightTimeSync)) {
            bits |= kCapTimeSync;
        }
    }
    if (CCommonUtil::IsCameraKind(type)) {
        bits |= kCapCamera;
    }
    if (granted(kRightSnapshot)) {
        bits |= kCapSnapshot;
    }
    // Local record, talk and remote playback are offered only in live play, and PTZ only in live
    // or sequence play.
    if (playType == MURV_PLAY_LIVE && granted(kRightLocalRecord)) {
        bits |= kCapLocalRecord;
    }
    if ((playType == MURV_PLAY_LIVE || playType == MURV_PLAY_SEQUENCE) && granted(kRightPtz)) {
        bits |= kCapPtz;
    }
    if (playType == MURV_PLAY_LIVE && granted(kRightTalk)) {
        bits |= kCapTalk;
    }
    if (playType == MURV_PLAY_REMOTE_RECORD && granted(kRightDownload)) {
        bits |= kCapDownload;
    }
    if (playType == MURV_PLAY_LIVE && granted(kRightRemotePlayback)) {
        bits |= kCapRemotePlayback;
    }
    return bits;
}
