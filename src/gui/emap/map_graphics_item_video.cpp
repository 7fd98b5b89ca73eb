// Live video of a hot spot's camera in a floating window of its own: at most one per item, placed
// and shown by the map view, hidden and shown with the other items' windows, and closed when its
// video drops.
#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/tree_item_bean.h"
#include "gui/common/txt_err_code.h"
#include "gui/emap/map_graphics_item.h"
#include "gui/emap/map_widget.h"
#include "gui/pane/video_play_dlg.h"
#include "gui/pane/widget_form.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "util/api_util.h"

namespace {

void PostText(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

}  // namespace

void MapGraphicsItem::preview(bool checked)
{
    Q_UNUSED(checked);
    if (m_nKind != kHotspot) {
        return;
    }
    if (m_pVideoWnd == nullptr) {
        m_pVideoWnd = new WidgetForm(nullptr);
        // A frameless tool window of the map view; the item owns it.
        m_pVideoWnd->setParent(m_pMapWidget, Qt::Tool | Qt::FramelessWindowHint);
        QObject::connect(m_pVideoWnd, &WidgetForm::wdtClosedSelf, this, &MapGraphicsItem::wdtClosedSlot,
                         Qt::DirectConnection);
        QObject::connect(m_pVideoWnd, &WidgetForm::closePlayView, this, &MapGraphicsItem::closePlayView,
                         Qt::DirectConnection);
    }

    CServiceManager* service = CServiceManager::GetInstance();
    CHotspotBean spot;
    if (const int read = service->HotspotGetElement(m_nId, spot); read != 0) {
        // The window stays, unshown, for the next attempt.
        PostText(0, TxtErrCode::GetInstance()->GetText(read));
        return;
    }
    CDeviceBean device;
    service->DevGetElement(CCommonUtil::DevIdOfCameraId(spot.m_ullCameraId), device);
    if (!CTreeItemBean::IsOnlineState(device.m_nState)) {
        PostText(0, QObject::tr("The device is offline."));
        delete m_pVideoWnd;
        m_pVideoWnd = nullptr;
        return;
    }
    m_pVideoWnd->m_ullCameraId = spot.m_ullCameraId;
    m_pVideoWnd->SetTitle(m_strName);
    if (const int played = m_pVideoWnd->GetPlayDlg()->PlayCamera(spot.m_ullCameraId); played != 0) {
        PostText(0, TxtErrCode::GetInstance()->GetText(played));
        delete m_pVideoWnd;
        m_pVideoWnd = nullptr;
        return;
    }
    Q_EMIT openVideo(m_pVideoWnd, this);
}

void MapGraphicsItem::wdtClosedSlot(WidgetForm* window)
{
    Q_UNUSED(window);
    if (m_pVideoWnd != nullptr) {
        WidgetForm* closing = m_pVideoWnd;
        m_pVideoWnd = nullptr;
        // Usually called from the window's own close handling: it goes once that has returned.
        closing->hide();
        closing->deleteLater();
    }
    m_isVideoHidden = true;
}

void MapGraphicsItem::showVideoSlot()
{
    if (m_pVideoWnd != nullptr && m_isVideoHidden) {
        m_pVideoWnd->show();
        m_isVideoHidden = false;
    }
}

void MapGraphicsItem::hideVideoSlot()
{
    if (m_pVideoWnd != nullptr) {
        m_pVideoWnd->hide();
        m_isVideoHidden = true;
    }
}

void MapGraphicsItem::closePlayView()
{
    if (m_pVideoWnd == nullptr) {
        return;
    }
    PostText(1, QObject::tr("%1 is disconnected from the network.").arg(m_strName));
    // The window reports its close later, queued: the field is cleared now.
    m_pVideoWnd->close();
    wdtClosedSlot(m_pVideoWnd);
}
