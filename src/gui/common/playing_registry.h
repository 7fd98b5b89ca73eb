#pragma once

#include <QList>

// The playing-camera registry: which camera each live pane plays now, and the camera trees that mark
// the playing cameras. GUI thread only. The video panes keep it current through UpdatePlayingWnd and
// RemovePlayingWnd; each live page lists its camera tree panel in g_PlayingPanels.

// One live pane playing one camera; a camera may play in several panes.
struct PlayingWnd {
    unsigned long long camera = 0;
    void* handle = nullptr;
};

// A camera tree that refreshes a camera's playing mark when told. Leaving g_PlayingPanels is
// automatic: a panel takes itself out of the list when it goes.
class PlayingStatePanel
{
public:
    PlayingStatePanel() = default;
    PlayingStatePanel(const PlayingStatePanel&) = delete;
    PlayingStatePanel& operator=(const PlayingStatePanel&) = delete;

    // Shows or clears the mark of the camera's nodes as IsCameraPlaying says.
    virtual void UpdatePlayingState(unsigned long long camera) = 0;

protected:
    virtual ~PlayingStatePanel();
};

// At most one pair per window handle.
extern QList<PlayingWnd> g_PlayingWnds;
extern QList<PlayingStatePanel*> g_PlayingPanels;

// The pane of handle now plays camera: its previous pair goes (every panel refreshes that camera), a
// camera other than -1 is added, and every panel refreshes the new camera.
int UpdatePlayingWnd(unsigned long long camera, void* handle);
// The pane of handle stopped: its pair goes and every panel refreshes that pair's camera. The
// camera argument is not needed; 0, or 8 when the handle had no pair.
int RemovePlayingWnd(unsigned long long camera, void* handle);
// True while some pane plays the camera.
bool IsCameraPlaying(unsigned long long camera);
