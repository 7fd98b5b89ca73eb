#pragma once

#include "common/common_types.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class LiveSequenceInterval;

namespace Ui {
class WallPlayCtrl;
}

// The TV wall page's control bar for the selected pane: stop, live, record query, pause and resume,
// sequence steps and interval, layout, and a 12-step speed slider. The page connects its buttons;
// the bar shows the controls that fit the pane's play state and turns positions into speed codes.
class WallPlayCtrl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPositions = 12;
    static constexpr int kNormalPosition = 7;

    explicit WallPlayCtrl(QWidget* parent = nullptr);
    ~WallPlayCtrl() override;

    WallPlayCtrl(const WallPlayCtrl&) = delete;
    WallPlayCtrl& operator=(const WallPlayCtrl&) = delete;

    // The speed code and label ("1x") of a slider position; the position of a code, -1 for none.
    static VY_UINT CodeAt(int position);
    static QString LabelAt(int position);
    static int PositionOf(VY_UINT code);

    // Which controls show for a play type.
    struct Controls {
        bool stop = false;
        bool live = false;
        bool rec = false;
        bool pause = false;
        bool resume = false;
        bool prev = false;
        bool next = false;
        bool interval = false;
        bool speed = false;
    };
    static Controls ControlsFor(int playType, bool paused);

    void SetPlayState(int playType, bool paused, bool enabled);
    void SetSpeed(int code);
    VY_UINT GetSpeed() const;
    QPoint GetLayoutButtonPos() const;
    QRect GetLayoutButtonRect() const;
    LiveSequenceInterval* GetIntervalPopup() const { return m_pInterval; }

    Ui::WallPlayCtrl* m_ui;

Q_SIGNALS:
    void set_speed(VY_UINT code);

public Q_SLOTS:
    void OnInterval();
    void on_sldSpeed_sliderMoved(int position);

private:
    LiveSequenceInterval* m_pInterval;
};
