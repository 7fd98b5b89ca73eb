/*
 * Turns a pane's state into its look: a text colour from selection and mode, a background gradient
 * from binding and playback, and which status-bar items show. For builds the whole value in one
 * pass from State. StyleSheet and StatusStyle turn the result into style sheet text for the pane.
 */
#include "gui/tvwall/wall_pane_look.h"

namespace {

const char kSelectedConfig[] = "color: rgb(0, 161, 255);";
const char kSelectedOperation[] = "color: rgb(255, 210, 0);";
const char kPlain[] = "color: rgb(49, 52, 56);";
const char kPlaying[] =
    "background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0.983, stop:0 rgba(129, 130, 92, 255), "
    "stop:1 rgba(102, 103, 63, 255));";
const char kBound[] =
    "background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0.983, stop:0 rgba(78, 117, 143, 255), "
    "stop:1 rgba(51, 90, 114, 255));";
const char kUnbound[] =
    "background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0.954545, stop:0 rgba(98, 106, 115, 255), "
    "stop:1 rgba(64, 72, 79, 255));";

}  // namespace

WallPaneLook WallPaneLook::For(const State& state)
{
    WallPaneLook look;
    // Selected text takes one colour in configuration mode and another in operation mode;
    // unselected text has one colour in both.
    if (state.selected) {
        look.textColour = QLatin1String(state.configMode ? kSelectedConfig : kSelectedOperation);
    } else {
        look.textColour = QLatin1String(kPlain);
    }
    // The first gradient needs operation mode, a bound channel, and either a camera id or play
    // type 7. A bound channel that misses this, or any bound channel in configuration mode, gets
    // the second.
    if (!state.configMode && state.channelBound && (state.hasCameraId || state.playType == 7)) {
        look.background = QLatin1String(kPlaying);
    } else if (state.channelBound) {
        look.background = QLatin1String(kBound);
    } else {
        look.background = QLatin1String(kUnbound);
    }
    const bool hasCamera = state.channelBound && state.hasCameraId;
    // In configuration mode close shows for any bound channel; otherwise the pane also needs a
    // camera id.
    look.closeVisible = state.configMode ? state.channelBound : hasCamera;
    // In configuration mode the status button stays hidden and its image stays empty.
    if (!state.configMode) {
        switch (state.playType) {
            case 2:
                look.statusImage = QStringLiteral(":/png/wall-live-status.png");
                break;
            case 4:
                look.statusImage = QStringLiteral(":/png/wall-rec-status.png");
                break;
            case 6:
            case 7:
                look.statusImage = QStringLiteral(":/png/wall-seq-status.png");
                break;
            default:
                break;
        }
        look.statusVisible = !look.statusImage.isEmpty();
    }
    look.alarmLabelVisible = state.alarming;
    // The alarm label and the alarm button never show together; the button shows only for an alarm
    // channel that is not alarming.
    look.alarmButtonVisible = !state.alarming && state.alarmChannel;
    return look;
}

QString WallPaneLook::StyleSheet() const
{
    return QStringLiteral(".WallGrid{%1 %2}").arg(textColour, background);
}

QString WallPaneLook::StatusStyle(const QString& image)
{
    // The 36-space gaps only pad the text between declarations.
    const QString gap(36, QLatin1Char(' '));
    return QStringLiteral("QPushButton{max-height:24px;") + gap + QStringLiteral("min-height:24px;") + gap +
           QStringLiteral("max-width:24px;") + gap + QStringLiteral("min-width:24px;") + gap +
           QStringLiteral("background-image: url(%1);").arg(image) + gap + QStringLiteral("border:0px;}");
}
