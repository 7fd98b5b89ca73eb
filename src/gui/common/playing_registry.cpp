/*
 * Keeps the registry in two global lists: the pane-to-camera pairs and the panels to notify. Each
 * change first takes the handle's pair out, so a handle never holds two pairs. Then every listed
 * panel refreshes each camera whose playing state may have changed, the old camera before the new
 * one.
 */
#include "gui/common/playing_registry.h"

QList<PlayingWnd> g_PlayingWnds;
QList<PlayingStatePanel*> g_PlayingPanels;

namespace {
constexpr int kOk = 0;
constexpr int kErrNotFound = 8;

void RefreshPanels(unsigned long long camera)
{
    // A copy: a panel may go while it refreshes.
    const QList<PlayingStatePanel*> panels = g_PlayingPanels;
    for (PlayingStatePanel* panel : panels) {
        // Skips a panel that an earlier refresh took out of the list, so a panel that is gone is
        // never called.
        if (g_PlayingPanels.contains(panel)) {
            panel->UpdatePlayingState(camera);
        }
    }
}

// Takes the handle's pair out; false when it had none.
bool TakePair(void* handle, unsigned long long* camera)
{
    for (int i = 0; i < g_PlayingWnds.size(); ++i) {
        if (g_PlayingWnds.at(i).handle == handle) {
            *camera = g_PlayingWnds.takeAt(i).camera;
            return true;
        }
    }
    return false;
}
}  // namespace

PlayingStatePanel::~PlayingStatePanel()
{
    g_PlayingPanels.removeAll(this);
}

int UpdatePlayingWnd(unsigned long long camera, void* handle)
{
    unsigned long long previous = 0;
    if (TakePair(handle, &previous)) {
        RefreshPanels(previous);
    }
    // A camera of -1 means the pane stopped. Only the old pair goes, yet every panel is still told
    // about camera -1.
    if (camera != static_cast<unsigned long long>(-1)) {
        g_PlayingWnds.append(PlayingWnd{camera, handle});
    }
    RefreshPanels(camera);
    return kOk;
}

int RemovePlayingWnd(unsigned long long camera, void* handle)
{
    Q_UNUSED(camera);
    unsigned long long previous = 0;
    if (!TakePair(handle, &previous)) {
        return kErrNotFound;
    }
    RefreshPanels(previous);
    return kOk;
}

bool IsCameraPlaying(unsigned long long camera)
{
    for (const PlayingWnd& pair : g_PlayingWnds) {
        if (pair.camera == camera) {
            return true;
        }
    }
    return false;
}
