/*
 * Runs the control bar under a live page's panes, which drives three pop-ups of its own and the
 * talk-audio settings of the service. The constructor loads the form, gives the widgets their
 * style names, creates the layout, volume and interval pop-ups as hidden children, and sends an
 * unmuted state to the service. Each pop-up button toggles its pop-up and places it above the
 * button through Anchor. Mute and volume changes in the volume pop-up pass through OnSetMute and
 * OnSetMicVolume to the service. The custom layout button runs a dialog, then turns the stored
 * position into a split mode signal, and hiding the bar hides every pop-up.
 */
#include "gui/live/live_play_ctrl.h"

#include "api/api_service.h"
#include "gui/common/gui_settings.h"
#include "gui/live/any_split_cfg_dly.h"
#include "gui/live/live_sequence_interval.h"
#include "gui/live/play_ctrl_layout.h"
#include "gui/pane/video_volume.h"
#include "ui_live_play_ctrl.h"

#include <QCursor>
#include <QSettings>
#include <QSignalBlocker>

#include <memory>

namespace {

// Room between the layout pop-up and its button.
constexpr int kLayoutGap = 5;

// Shorthand for the service singleton used by the talk-audio calls.
CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

}  // namespace

LivePlayCtrl::LivePlayCtrl(QWidget* parent) : QWidget(parent), m_ui(new Ui::LivePlayCtrl)
{
    // The slots are bound by the form's names, so the style names come after setupUi.
    m_ui->setupUi(this);
    // Style sheet selectors match object names, so these names give each widget its look.
    m_ui->frame->setObjectName(QStringLiteral("PlayCtrlPanel1"));
    m_ui->btnLayout->setObjectName(QStringLiteral("Layout"));
    m_ui->btnCustomLayout->setObjectName(QStringLiteral("CustomLayout"));
    m_ui->btnSave->setObjectName(QStringLiteral("SaveView"));
    m_ui->btnSaveAs->setObjectName(QStringLiteral("SaveViewAs"));
    m_ui->btnStop->setObjectName(QStringLiteral("CloseAll"));
    m_ui->btnPause->setObjectName(QStringLiteral("Pause"));
    m_ui->btnResume->setObjectName(QStringLiteral("Resume"));
    m_ui->btnPrev->setObjectName(QStringLiteral("Previous"));
    m_ui->btnNext->setObjectName(QStringLiteral("Next"));
    m_ui->btnInterval->setObjectName(QStringLiteral("SeqInterval"));
    m_ui->btnMic->setObjectName(QStringLiteral("Mic"));
    m_ui->btnMute->setObjectName(QStringLiteral("Mute"));
    m_ui->btnFull->setObjectName(QStringLiteral("FullScreen"));
    m_ui->btnRestore->setObjectName(QStringLiteral("RestoreScreen"));
    // All seven dividers share one name, so a single style rule covers them.
    for (QLabel* divider : {m_ui->divider, m_ui->divider_1, m_ui->divider_2, m_ui->divider_3, m_ui->divider_4,
                            m_ui->divider_5, m_ui->divider_6}) {
        divider->setObjectName(QStringLiteral("PlayCtrlDivider"));
    }

    // The pop-ups are children of the bar (they go with it) but windows of their own.
    m_pLayout = new PlayCtrlLayout(this);
    // The layout pop-up is lifted above its button by its height, and fixing that height keeps the
    // offset equal to what is drawn.
    m_pLayout->setFixedHeight(m_pLayout->height());
    m_pLayout->hide();
    m_pVolume = new VideoVolume(this);
    m_pVolume->SetMuteCaption(false);
    m_pVolume->ResetVolume();
    m_pVolume->hide();
    m_pInterval = new LiveSequenceInterval(this);
    m_pInterval->hide();

    // The bar starts with Pause and Full shown and with Resume and Restore hidden.
    SetPauseState(false);
    SetFullScreenState(false);
    // A new bar starts with talk audio on, whatever the service held before.
    OnSetMute(false);
    // Save stays off until SetSaveEnabled(1) reports a custom view.
    m_ui->btnSave->setEnabled(false);
    // Mute changes in the pop-up go through OnSetMute, so the service and the Mic/Mute pair change
    // together, while volume moves go straight to the service.
    connect(m_pVolume, &VideoVolume::set_silence, this, &LivePlayCtrl::OnSetMute);
    connect(m_pVolume, &VideoVolume::set_volume, this, &LivePlayCtrl::OnSetMicVolume);
}

LivePlayCtrl::~LivePlayCtrl()
{
    // Deleting a child QObject removes it from its parent, so the QWidget cleanup that runs
    // afterwards does not reach these again.
    delete m_pLayout;
    delete m_pVolume;
    delete m_pInterval;
    delete m_ui;
}

void LivePlayCtrl::SetPauseState(bool paused)
{
    m_ui->btnPause->setVisible(!paused);
    m_ui->btnResume->setVisible(paused);
}

void LivePlayCtrl::SetFullScreenState(bool fullScreen)
{
    m_ui->btnFull->setVisible(!fullScreen);
    m_ui->btnRestore->setVisible(fullScreen);
}

void LivePlayCtrl::SetSeqState(bool active, bool paused, int intervalSeconds, bool paneMaximised)
{
    // Example: a running sequence with one pane maximised gives active true and paneMaximised
    // true. All five buttons are then disabled, while the pause pair still shows the given state.
    const bool enabled = active && !paneMaximised;
    for (QPushButton* button : {m_ui->btnNext, m_ui->btnPrev, m_ui->btnPause, m_ui->btnResume, m_ui->btnInterval}) {
        button->setEnabled(enabled);
    }
    SetPauseState(paused);
    // Showing the pane's interval is no request to change it: nothing goes back to the page.
    const QSignalBlocker quiet(m_pInterval);
    m_pInterval->SetInterval(intervalSeconds);
}

void LivePlayCtrl::SetSaveEnabled(int viewType)
{
    // Any other view type, such as 0, disables Save.
    m_ui->btnSave->setEnabled(viewType == 1);
}

void LivePlayCtrl::SetMuteState(bool muted)
{
    m_ui->btnMic->setVisible(!muted);
    m_ui->btnMute->setVisible(muted);
    // Keeps the volume pop-up's own mute display in step with the button pair.
    m_pVolume->SetMute(muted);
}

bool LivePlayCtrl::IsCursorOver() const
{
    // The bar's own rectangle on screen, wherever its page sits.
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const QPoint cursor = QCursor::pos();
    // All four comparisons are strict. For a bar at x 100 with width 50, only a cursor x from 101
    // to 149 counts, so the edges lie outside.
    return origin.x() < cursor.x() && cursor.x() < origin.x() + width() && origin.y() < cursor.y() &&
           cursor.y() < origin.y() + height();
}

int LivePlayCtrl::GetMicVolume() const
{
    return m_pVolume->GetVolume();
}

int LivePlayCtrl::CustomModeOfPosition(int position)
{
    // Example: position 2 gives 20, while -1 or 5 fall back to 18, the first custom mode.
    return position >= 0 && position < kCustomModeCount ? kFirstCustomMode + position : kFirstCustomMode;
}

QPoint LivePlayCtrl::Anchor(const QPushButton* button) const
{
    // The panel sits at the bar's origin: the button's place in it is its place in the bar.
    return mapToGlobal(button->pos());
}

void LivePlayCtrl::on_btnLayout_clicked()
{
    // A second click on the button closes a pop-up that is already open.
    if (!m_pLayout->isHidden()) {
        m_pLayout->hide();
        return;
    }
    const QPoint anchor = Anchor(m_ui->btnLayout);
    // Puts the pop-up's bottom kLayoutGap above the button's top. With the button at y 900 and a
    // pop-up 120 high, the pop-up's top is 775.
    m_pLayout->move(anchor.x(), anchor.y() - m_pLayout->height() - kLayoutGap);
    m_pLayout->show();
    m_pLayout->raise();
}

void LivePlayCtrl::on_btnInterval_clicked()
{
    if (!m_pInterval->isHidden()) {
        m_pInterval->hide();
        return;
    }
    const QPoint anchor = Anchor(m_ui->btnInterval);
    // The pop-up is centred on the button's left edge, with its bottom touching the button's top.
    // A pop-up 200 wide therefore starts 100 to the left of the button.
    m_pInterval->move(anchor.x() - m_pInterval->width() / 2, anchor.y() - m_pInterval->height());
    m_pInterval->show();
}

void LivePlayCtrl::on_btnMic_clicked()
{
    ToggleVolume();
}

void LivePlayCtrl::on_btnMute_clicked()
{
    ToggleVolume();
}

// The Mic button and the Mute button both toggle this same pop-up.
void LivePlayCtrl::ToggleVolume()
{
    if (!m_pVolume->isHidden()) {
        m_pVolume->hide();
        return;
    }
    int volume = 0;
    // Loads the slider from the service's current microphone volume each time the pop-up opens.
    Service()->AvVoiceGetMicVolume(&volume);
    m_pVolume->SetVolume(volume);
    // Only one button of the pair is visible, so the pop-up sits above whichever one is shown.
    const QPushButton* anchorButton = m_ui->btnMic->isHidden() ? m_ui->btnMute : m_ui->btnMic;
    const QPoint anchor = Anchor(anchorButton);
    m_pVolume->move(anchor.x(), anchor.y() - m_pVolume->height());
    m_pVolume->show();
    m_pVolume->raise();
}

void LivePlayCtrl::on_btnCustomLayout_clicked()
{
    std::unique_ptr<CAnySplitCfgDly> dialog(new CAnySplitCfgDly);
    // 1 is QDialog::Accepted, so a cancelled dialog emits nothing.
    if (dialog->exec() != 1) {
        return;
    }
    dialog.reset();
    int position = 0;
    std::unique_ptr<QSettings> config;
    // If the config cannot be opened, position stays 0 and the signal carries mode 18.
    if (GuiSettings::OpenConfig(config) == GuiSettings::kOk) {
        position = config->value(QStringLiteral("CustomSplit/Splitposition"), 0).toInt();
        GuiSettings::Close(config);
    }
    // Example: a stored position of 3 emits mode 21.
    Q_EMIT set_CustomLayout(CustomModeOfPosition(position));
}

void LivePlayCtrl::on_btnPause_clicked()
{
    // Only swaps the button pair; pausing the sequence is left to whoever connects to the button.
    SetPauseState(true);
}

void LivePlayCtrl::on_btnResume_clicked()
{
    SetPauseState(false);
}

void LivePlayCtrl::OnSetMute(bool mute)
{
    // The service takes the flag as 1 or 0, and the buttons are updated after the call.
    Service()->AvVoiceSetMute(mute ? 1 : 0);
    SetMuteState(mute);
}

void LivePlayCtrl::OnSetMicVolume(int volume)
{
    // Called on each volume change in the pop-up, which passes its value on unchanged.
    Service()->AvVoiceSetMicVolume(volume);
}

void LivePlayCtrl::hideEvent(QHideEvent* event)
{
    // The pop-ups are separate windows, so they are hidden here or they would stay on screen
    // without the bar.
    m_pLayout->hide();
    m_pVolume->hide();
    m_pInterval->hide();
    QWidget::hideEvent(event);
}

QPushButton* LivePlayCtrl::GetLayoutButton() const
{
    return m_ui->btnLayout;
}

QPushButton* LivePlayCtrl::GetCustomLayoutButton() const
{
    return m_ui->btnCustomLayout;
}

QPushButton* LivePlayCtrl::GetSaveButton() const
{
    return m_ui->btnSave;
}

QPushButton* LivePlayCtrl::GetSaveAsButton() const
{
    return m_ui->btnSaveAs;
}

QPushButton* LivePlayCtrl::GetStopButton() const
{
    return m_ui->btnStop;
}

QPushButton* LivePlayCtrl::GetPauseButton() const
{
    return m_ui->btnPause;
}

QPushButton* LivePlayCtrl::GetResumeButton() const
{
    return m_ui->btnResume;
}

QPushButton* LivePlayCtrl::GetPrevButton() const
{
    return m_ui->btnPrev;
}

QPushButton* LivePlayCtrl::GetNextButton() const
{
    return m_ui->btnNext;
}

QPushButton* LivePlayCtrl::GetIntervalButton() const
{
    return m_ui->btnInterval;
}

QPushButton* LivePlayCtrl::GetMicButton() const
{
    return m_ui->btnMic;
}

QPushButton* LivePlayCtrl::GetMuteButton() const
{
    return m_ui->btnMute;
}

QPushButton* LivePlayCtrl::GetFullButton() const
{
    return m_ui->btnFull;
}

QPushButton* LivePlayCtrl::GetRestoreButton() const
{
    return m_ui->btnRestore;
}
