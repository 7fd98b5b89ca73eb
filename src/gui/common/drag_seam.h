#pragma once

#include <Qt>

#include <functional>

class QDrag;

// Every drag of the program starts here. The program runs Qt's own nested drag loop; a test puts a
// function in its place, which drops on a widget of its choice, or nowhere, from inside the call.
class DragSeam
{
public:
    using Runner = std::function<Qt::DropAction(QDrag* drag, Qt::DropActions supported, Qt::DropAction preferred)>;

    // QDrag::exec, or the runner set in its place; the action the drop took (IgnoreAction: none).
    static Qt::DropAction Exec(QDrag* drag, Qt::DropActions supported, Qt::DropAction preferred);

    // An empty runner brings back Qt's own loop.
    static void SetRunner(Runner runner);
};
