/*
 * Runs the wall control bar: it shows the buttons that fit a pane's play type and maps the speed
 * slider's twelve positions to speed codes and labels through two parallel tables. A slider change
 * emits set_speed with the code for that position. SetSpeed moves the slider to a code, and
 * GetSpeed reads it back. The interval button toggles the sequence-interval popup above itself.
 */
#include "gui/tvwall/wall_play_ctrl.h"

#include "gui/live/live_sequence_interval.h"
#include "ui_wall_play_ctrl.h"

namespace {

// The index is the slider position, and kLabels[i] and kCodes[i] describe the same speed, so both
// tables must keep the same order and length.
const char* const kLabels[WallPlayCtrl::kPositions] = {"-16", "-8", "-4", "-2", "-1", "1/4",
                                                       "1/2", "1",  "2",  "4",  "8",  "16"};
const VY_UINT kCodes[WallPlayCtrl::kPositions] = {21, 20, 2, 3, 4, 7, 8, 9, 10, 11, 16, 17};

}  // namespace

WallPlayCtrl::WallPlayCtrl(QWidget* parent) : QWidget(parent), m_ui(new Ui::WallPlayCtrl)
{
    m_ui->setupUi(this);
    // The style sheet draws the buttons by these names.
    m_ui->btnLive->setObjectName(QStringLiteral("PlayLive"));
    m_ui->btnRec->setObjectName(QStringLiteral("QueryRecord"));
    m_ui->oPlayCtrl->setObjectName(QStringLiteral("PlayCtrlPanel1"));
    m_ui->btnScreenLayout->setObjectName(QStringLiteral("Layout"));
    m_ui->btnStop->setObjectName(QStringLiteral("CloseOne"));
    m_ui->btnPause->setObjectName(QStringLiteral("Pause"));
    m_ui->btnResume->setObjectName(QStringLiteral("Resume"));
    m_ui->btnPrev->setObjectName(QStringLiteral("Previous"));
    m_ui->btnNext->setObjectName(QStringLiteral("Next"));
    m_ui->btnInterval->setObjectName(QStringLiteral("SeqInterval"));
    m_ui->divider->setObjectName(QStringLiteral("PlayCtrlDivider"));
    m_pInterval = new LiveSequenceInterval(this);
    m_ui->PlaybackSpeed->setMinimum(0);
    // Positions run from 0 to 11, one for each table entry.
    m_ui->PlaybackSpeed->setMaximum(kPositions - 1);
    connect(m_ui->btnInterval, &QPushButton::clicked, this, &WallPlayCtrl::OnInterval);
    // valueChanged fires on drags, clicks and setValue alike, so a move made by SetSpeed also
    // emits set_speed.
    connect(m_ui->PlaybackSpeed, &QSlider::valueChanged, this, &WallPlayCtrl::on_sldSpeed_sliderMoved);
}

WallPlayCtrl::~WallPlayCtrl()
{
    delete m_pInterval;
    delete m_ui;
}

VY_UINT WallPlayCtrl::CodeAt(int position)
{
    // A position out of range falls back to kNormalPosition, whose label is "1".
    return (position >= 0 && position < kPositions) ? kCodes[position] : kCodes[kNormalPosition];
}

QString WallPlayCtrl::LabelAt(int position)
{
    const int at = (position >= 0 && position < kPositions) ? position : kNormalPosition;
    // Position 0 gives "-16x" and position 7 gives "1x".
    return QLatin1String(kLabels[at]) + QLatin1Char('x');
}

int WallPlayCtrl::PositionOf(VY_UINT code)
{
    for (int i = 0; i < kPositions; ++i) {
        if (kCodes[i] == code) {
            return i;
        }
    }
    return -1;
}

// Play types other than 2, 4, 6 and 7 show only live and record query. Wherever pause and resume
// appear, paused picks exactly one of them.
WallPlayCtrl::Controls WallPlayCtrl::ControlsFor(int playType, bool paused)
{
    Controls shown;
    switch (playType) {
        case 2:
            shown.stop = true;
            shown.rec = true;
            break;
        case 4:
            shown.stop = true;
            shown.live = true;
            shown.rec = true;
            shown.resume = paused;
            shown.pause = !paused;
            shown.speed = true;
            break;
        case 6:
        case 7:
            shown.stop = true;
            shown.resume = paused;
            shown.pause = !paused;
            shown.prev = true;
            shown.next = true;
            shown.interval = true;
            break;
        default:
            shown.live = true;
            shown.rec = true;
            break;
    }
    return shown;
}

void WallPlayCtrl::SetPlayState(int playType, bool paused, bool enabled)
{
    // enabled only affects the live and record buttons; visibility comes from ControlsFor.
    m_ui->btnLive->setEnabled(enabled);
    m_ui->btnRec->setEnabled(enabled);
    const Controls shown = ControlsFor(playType, paused);
    m_ui->btnStop->setVisible(shown.stop);
    m_ui->btnLive->setVisible(shown.live);
    m_ui->btnRec->setVisible(shown.rec);
    m_ui->btnPause->setVisible(shown.pause);
    m_ui->btnResume->setVisible(shown.resume);
    m_ui->btnPrev->setVisible(shown.prev);
    m_ui->btnNext->setVisible(shown.next);
    m_ui->btnInterval->setVisible(shown.interval);
    m_ui->PlaybackSpeed->setVisible(shown.speed);
    // The speed label shows and hides together with the slider.
    m_ui->label_speed->setVisible(shown.speed);
}

void WallPlayCtrl::on_sldSpeed_sliderMoved(int position)
{
    Q_EMIT set_speed(CodeAt(position));
    m_ui->label_speed->setText(LabelAt(position));
}

void WallPlayCtrl::SetSpeed(int code)
{
    // A negative or unlisted code leaves the slider and the label unchanged.
    const int position = code < 0 ? -1 : PositionOf(static_cast<VY_UINT>(code));
    if (position < 0) {
        return;
    }
    m_ui->PlaybackSpeed->setValue(position);
    m_ui->label_speed->setText(LabelAt(position));
}

VY_UINT WallPlayCtrl::GetSpeed() const
{
    return CodeAt(m_ui->PlaybackSpeed->value());
}

QPoint WallPlayCtrl::GetLayoutButtonPos() const
{
    return m_ui->btnScreenLayout->pos();
}

QRect WallPlayCtrl::GetLayoutButtonRect() const
{
    return m_ui->btnScreenLayout->geometry();
}

void WallPlayCtrl::OnInterval()
{
    if (!m_pInterval->isHidden()) {
        m_pInterval->hide();
        return;
    }
    const QPoint at = mapToGlobal(m_ui->btnInterval->pos());
    // Places the popup with its bottom edge at the button's top and its centre on the button's
    // left x, using the button's position mapped to global coordinates.
    m_pInterval->move(at.x() - m_pInterval->width() / 2, at.y() - m_pInterval->height());
    m_pInterval->show();
}
