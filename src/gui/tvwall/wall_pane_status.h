#pragma once

#include <QWidget>

class QMovie;

namespace Ui {
class WallPaneStatus;
}

// The thin bar over a wall pane's top edge: alarm animation, alarm-channel mark, play-state button
// and close button. It only builds them hidden; the pane decides on every redraw what shows.
class WallPaneStatus : public QWidget
{
    Q_OBJECT

public:
    explicit WallPaneStatus(QWidget* parent = nullptr);
    ~WallPaneStatus() override;

    WallPaneStatus(const WallPaneStatus&) = delete;
    WallPaneStatus& operator=(const WallPaneStatus&) = delete;

    // Runs the alarm animation, or stops it.
    void SetAlarming(bool on);
    bool IsAnimating() const;

    // The pane reaches the bar's widgets directly.
    Ui::WallPaneStatus* m_ui;

private:
    QMovie* m_pAlarmMovie;
};
