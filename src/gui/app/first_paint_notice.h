#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Calls a function once, from the event loop right after a widget's first paint: the window is then
// on the screen, drawn. The notice lives as the widget's child and goes once it has called.
class FirstPaintNotice : public QObject
{
    Q_OBJECT
public:
    static void Watch(QWidget* widget, std::function<void()> painted);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FirstPaintNotice(QWidget* widget, std::function<void()> painted);

    std::function<void()> m_painted;
};
