#pragma once

#include <QString>

// What a wall pane shows for its state: the frame's colours, which of the status bar's indicators
// are up and the image of its play-state button.
class WallPaneLook
{
public:
    struct State {
        bool configMode = false;
        bool selected = false;
        bool channelBound = false;
        bool hasCameraId = false;  // a camera id is set (bound or not)
        int playType = 0;
        bool alarming = false;
        bool alarmChannel = false;
    };

    QString textColour;
    QString background;
    bool closeVisible = false;
    bool statusVisible = false;
    QString statusImage;  // resource path while the status button shows
    bool alarmLabelVisible = false;
    bool alarmButtonVisible = false;

    static WallPaneLook For(const State& state);
    // The pane's own style sheet: a rule on its WallGrid frame.
    QString StyleSheet() const;
    // The status button's style sheet for an image.
    static QString StatusStyle(const QString& image);
};
