// The tab widget the program keeps but never builds: a release away from the current tab reports a
// drag.

#include "gui/app/tab_bar.h"
#include "gui/app/tab_widget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
void Mouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button)
{
    // Only the press carries the button in the buttons state, since on release the button is no
    // longer down; the global position is mapped from the widget.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button,
                      type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once, so the spy's count can be checked right after the release.
    QApplication::sendEvent(widget, &event);
}
}  // namespace

TEST(TabBarFamily, ReleaseAwayFromTheCurrentTabReportsADrag)
{
    CTabWidget widget;
    widget.addTab(new QWidget, QStringLiteral("One"));
    widget.addTab(new QWidget, QStringLiteral("Two"));
    widget.resize(400, 300);
    CTabBar* bar = widget.GetTabBar();
    // The bar from GetTabBar must be the one inside the widget, so the sent events reach the bar
    // that emits the signal.
    ASSERT_EQ(widget.findChild<CTabBar*>(), bar);
    const QRect first = bar->tabRect(0);
    // 200 pixels right of the first tab, at its height.
    const QPoint outside(first.right() + 200, first.center().y());

    // Only a left press on the tab followed by a release away from it is expected to report; the
    // signal carries the current index and the release point.
    const struct {
        const char* what;
        Qt::MouseButton button;
        bool pressed;
        QPoint release;
        bool reports;
    } cases[] = {{"released on the tab", Qt::LeftButton, true, first.center(), false},
                 {"released away", Qt::LeftButton, true, outside, true},
                 {"right button", Qt::RightButton, true, outside, false},
                 {"release without press", Qt::LeftButton, false, outside, false}};
    for (const auto& c : cases) {
        // A new spy for each case, so a signal from one case does not count in the next.
        QSignalSpy drags(bar, &CTabBar::tabDrag_signal);
        if (c.pressed) {
            Mouse(bar, QEvent::MouseButtonPress, first.center(), c.button);
        }
        Mouse(bar, QEvent::MouseButtonRelease, c.release, c.button);
        ASSERT_EQ(drags.size(), c.reports ? 1 : 0) << c.what;
        if (c.reports) {
            EXPECT_EQ(drags.at(0).at(0).toInt(), bar->currentIndex()) << c.what;
            EXPECT_EQ(drags.at(0).at(1).toPoint(), c.release) << c.what;
        }
    }
}
