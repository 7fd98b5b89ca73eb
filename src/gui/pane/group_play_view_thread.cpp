/*
 * Fills panes with cameras. SetPanes and SetCameras store the targets. The groupPlayView slot then
 * queues one play call per pane and camera pair onto the application object's thread, skipping any
 * pane deleted in the meantime.
 */
#include "gui/pane/group_play_view_thread.h"

#include "common/common_handover.h"
#include "gui/pane/video_play.h"

#include <QCoreApplication>
#include <QMetaObject>

GroupPlayViewThread::GroupPlayViewThread() : QObject(nullptr) {}

GroupPlayViewThread::~GroupPlayViewThread() = default;

int GroupPlayViewThread::SetPanes(VideoPlay* const* panes, int count)
{
    // Returns 2 for a null array or a negative count and leaves the stored panes unchanged.
    if (panes == nullptr || count < 0) {
        return 2;
    }
    for (int i = 0; i < kPanes; ++i) {
        // Slots past count are cleared, so a shorter set drops the earlier panes.
        m_oPanes[static_cast<size_t>(i)] = i < count ? panes[i] : nullptr;
    }
    return 0;
}

int GroupPlayViewThread::SetCameras(const QList<unsigned long long>& cameras)
{
    m_oCameras = cameras.mid(0, kPanes);
    return 0;
}

void GroupPlayViewThread::groupPlayView()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return;
    }
    // Stops at the shorter of the camera list and 64 panes, so any extra panes are left untouched.
    for (int i = 0; i < m_oCameras.size() && i < kPanes; ++i) {
        const QPointer<VideoPlay> pane = m_oPanes[static_cast<size_t>(i)];
        const unsigned long long camera = m_oCameras.at(i);
        // A widget is touched on the GUI thread only.
        QMetaObject::invokeMethod(app, HandOver([pane, camera] {
                                      if (pane) {
                                          pane->PlayCamera(camera, kMainStream, true);
                                      }
                                  }),
                                  Qt::QueuedConnection);
    }
}
