#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// What a message box shows for its type and where it goes, kept apart from the widget.
class MessageBoxLogic
{
public:
    enum Type { TypeQuestion = 1, TypeNotice = 2 };

    struct Buttons {
        const char* ok;      // source text of the first button, translated in the box's context
        const char* cancel;  // source text of the second button
        bool cancelVisible;
    };

    static Buttons ButtonsFor(int type);

    // Top-left corner of a box of size box, centred on area, the available area of the main
    // window's screen. With the mouse right of the registered main screen width and a main screen
    // that starts at x = 0, the box goes to the screen continuing it on the right.
    static QPoint Place(const QRect& area, int cursorX, int mainScreenWidth, const QSize& box);
};
