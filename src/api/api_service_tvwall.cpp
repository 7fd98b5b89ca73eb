// The TV-wall and network-keyboard families: this release drives neither, so every call ends at
// once without reading its arguments or writing its out-parameters.

#include "api/api_service.h"

#include "records/api_data_misc.h"
#include "records/api_data_record.h"

namespace {

constexpr int kNotSupported = 4;
constexpr int kKeyboardFailed = 1;

}  // namespace

int CServiceManager::TvwallQueryElement(std::list<CTvwallBean>& /*walls*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallAddElement(CTvwallBean& /*wall*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallModifyElement(CTvwallBean& /*wall*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallDelElement(int /*wallId*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallBindChannel(int /*wallId*/, int /*screenId*/, unsigned long long /*channel*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallUnbindChannel(int /*wallId*/, int /*screenId*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallGetBindChannel(int /*wallId*/, int /*screenId*/, unsigned long long& /*channel*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallSetSpliceScreen(int /*wallId*/, int /*screenId*/, int /*rows*/, int /*columns*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallDelSpliceScreen(int /*wallId*/, int /*screenId*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallGetSpliceScreen(int /*wallId*/, int /*screenId*/, int& /*rows*/, int& /*columns*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallPause(int /*wallId*/, int /*screenId*/, int /*pane*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallResume(int /*wallId*/, int /*screenId*/, int /*pane*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallBindCamera(int /*wallId*/, int /*screenId*/, int /*pane*/, unsigned long long /*camera*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallUnbindCamera(int /*wallId*/, int /*screenId*/, int /*pane*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallGetBindCamera(int /*wallId*/, int /*screenId*/, int /*pane*/, unsigned long long& /*camera*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallSetLayout(int /*wallId*/, int /*screenId*/, int /*layout*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallGetLayout(int /*wallId*/, int /*screenId*/, int& /*layout*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallSetAlarmChannel(unsigned long long /*channel*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallGetAlarmChannel(unsigned long long& /*channel*/) const
{
    return kNotSupported;
}

int CServiceManager::TvwallRealPlay(int /*wallId*/, int /*screenId*/, int /*pane*/, int /*stream*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallRecordPlay(int /*wallId*/, int /*screenId*/, int /*pane*/,
                                      std::list<CRecordBean> /*records*/, int /*speed*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallSeqdisplay(int /*wallId*/, int /*screenId*/, int /*pane*/, int /*kind*/, int /*id*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallChlSeqdisplay(int /*wallId*/, int /*screenId*/, int /*pane*/, int /*id*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallSeqdisplaySetStreamType(int /*wallId*/, int /*screenId*/, int /*pane*/, int /*stream*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallSeqdisplay(int /*wallId*/, int /*screenId*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallStopPlay(int /*wallId*/, int /*screenId*/, int /*pane*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallGetPlayStatus(int /*wallId*/, int /*screenId*/, int /*pane*/, CTvwallPlayStatus& /*status*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallPrev(int /*wallId*/, int /*screenId*/, int /*pane*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallNext(int /*wallId*/, int /*screenId*/, int /*pane*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallZoomIn(int /*wallId*/, int /*screenId*/, int /*pane*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallIsZoomIn(int /*wallId*/, int /*screenId*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallZoomOut(int /*wallId*/, int /*screenId*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallSetSpeed(int /*wallId*/, int /*screenId*/, int /*pane*/, unsigned int /*speed*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallGetSpeed(int /*wallId*/, int /*screenId*/, int /*pane*/, unsigned int& /*speed*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallSetInterval(int /*wallId*/, int /*screenId*/, int /*pane*/, unsigned int /*seconds*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallGetInterval(int /*wallId*/, int /*screenId*/, int /*pane*/, unsigned int& /*seconds*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallGetTvwallWndByChlId(CTvwallWndBean& /*window*/)
{
    return kNotSupported;
}

int CServiceManager::TvwallCleanSeqDisplayInfo(int /*wallId*/) const
{
    return kNotSupported;
}

int CServiceManager::NetKBSetCamera(const CNetKBCameraInfo& /*camera*/)
{
    return kKeyboardFailed;
}

int CServiceManager::NetKBSetCamera(const std::list<unsigned long long>& /*cameras*/)
{
    return kKeyboardFailed;
}

int CServiceManager::NetKBGetCamera(std::list<CNetKBCameraInfo>& /*cameras*/)
{
    return kKeyboardFailed;
}

int CServiceManager::NetKBGetCamera(int /*number*/, CNetKBCameraInfo& /*camera*/)
{
    return kKeyboardFailed;
}

int CServiceManager::NetKBModifyCamera(const CNetKBCameraInfo& /*camera*/)
{
    return kKeyboardFailed;
}

int CServiceManager::NetKBRemoveCamera(int /*number*/)
{
    return kKeyboardFailed;
}

int CServiceManager::NetKBSetChannel(const CNetKBChannelInfo& /*channel*/)
{
    return kKeyboardFailed;
}

int CServiceManager::NetKBSetChannel(const std::list<unsigned long long>& /*channels*/)
{
    return kKeyboardFailed;
}

int CServiceManager::NetKBGetChannel(std::list<CNetKBChannelInfo>& /*channels*/)
{
    return kKeyboardFailed;
}

int CServiceManager::NetKBGetChannel(int /*number*/, CNetKBChannelInfo& /*channel*/)
{
    return kKeyboardFailed;
}

int CServiceManager::NetKBModifyChannel(const CNetKBChannelInfo& /*channel*/)
{
    return kKeyboardFailed;
}

int CServiceManager::NetKBRemoveChannel(int /*number*/)
{
    return kKeyboardFailed;
}
