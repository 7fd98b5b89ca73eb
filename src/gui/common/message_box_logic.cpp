/*
 * Maps a message type to its button texts and computes where a box is centred on the main screen.
 */
#include "gui/common/message_box_logic.h"

#include <QtGlobal>

MessageBoxLogic::Buttons MessageBoxLogic::ButtonsFor(int type)
{
    switch (type) {
        case TypeQuestion:
            return {QT_TRANSLATE_NOOP("MyMessagBox", "Yes"), QT_TRANSLATE_NOOP("MyMessagBox", "No"), true};
        case TypeNotice:
            return {QT_TRANSLATE_NOOP("MyMessagBox", "OK"), QT_TRANSLATE_NOOP("MyMessagBox", "Cancel"), false};
        // Any type other than question or notice gets OK with a visible Cancel.
        default:
            return {QT_TRANSLATE_NOOP("MyMessagBox", "OK"), QT_TRANSLATE_NOOP("MyMessagBox", "Cancel"), true};
    }
}

QPoint MessageBoxLogic::Place(const QRect& area, int cursorX, int mainScreenWidth, const QSize& box)
{
    const int y = area.top() + (area.height() - box.height()) / 2;
    int x = area.left() + (area.width() - box.width()) / 2;
    // For example, area left 0 and width 1920, box 400 wide, main width 1920, cursor at 2000: x =
    // 760 + 1920 = 2680.
    if (cursorX > mainScreenWidth && area.left() == 0) {
        x += mainScreenWidth;
    }
    return QPoint(x, y);
}
