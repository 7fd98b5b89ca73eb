/*
 * Holds the playback page's state in plain fields and recomputes, in RefreshControls, which
 * control groups show and which buttons are enabled each time a setter or slot changes one of
 * them. Slider positions turn into speed codes through two tables picked by the record source, so
 * SetRecordSource should come before SetPaneState or SetSpeedCode, which look codes up in the
 * current table. User clicks update the fields and reach the page only as signals. The
 * smart-search buttons form a small state machine over m_bSmartMode and m_bAreaEditing. The
 * empty-area check before a search runs only once SetSmartSearchWidget has supplied the overlay.
 */
#include "gui/playback/playback_playctrl.h"

#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/playback/smart_search_widget.h"
#include "ui_playback_playctrl.h"

#include <QCursor>

namespace {
// The text is shown in the label with an x appended; the code is the value sent in speed signals
// and matched by SpeedPositionOf.
struct SpeedStep {
    const char* text;
    int code;
};

// Slider positions index this table left to right: texts with a minus sign come first, and
// position 7 holds code 9, kNormalSpeed.
const SpeedStep kDeviceSpeeds[] = {{"-16", 21}, {"-8", 20}, {"-4", 2}, {"-2", 3}, {"-1", 4}, {"1/4", 7},
                                   {"1/2", 8},  {"1", 9},   {"2", 10}, {"4", 11}, {"8", 16}, {"16", 17}};
// Forward speeds only, with position 0 at normal speed. The same text can carry a different code
// than on the device: 8 is 12 here and 16 there, so every lookup must use the current source's
// table.
const SpeedStep kLocalSpeeds[] = {{"1", 9}, {"2", 10}, {"4", 11}, {"8", 12}, {"16", 13}};
// Element counts taken from the arrays, 12 for the device and 5 for local; the slider ranges are
// built from them.
constexpr int kDeviceCount = static_cast<int>(sizeof(kDeviceSpeeds) / sizeof(kDeviceSpeeds[0]));
constexpr int kLocalCount = static_cast<int>(sizeof(kLocalSpeeds) / sizeof(kLocalSpeeds[0]));

// Only the local source picks the local table; the device, pictures and any other value read the
// device table.
const SpeedStep* Table(int source)
{
    return source == PlaybackPlayctrl::kSourceLocal ? kLocalSpeeds : kDeviceSpeeds;
}

// The smart-search button's two looks: entering (also while the area is edited) and the area set.
QString SmartSearchSheet(bool areaSet)
{
    const QString variant = areaSet ? QStringLiteral("edit") : QStringLiteral("enter");
    // Off in either look: before a camera allows it, and while its search runs.
    return QStringLiteral(
               "QPushButton#btnSmartSearch { min-width: 40px; max-width: 40px; min-height: 34px; "
               "max-height: 34px; border: none; background-image: url(:/png/smartSearch_%1.png); }\n"
               "QPushButton#btnSmartSearch:hover { background-image: url(:/png/smartSearch_%1_2.png); }\n"
               "QPushButton#btnSmartSearch:pressed { background-image: url(:/png/smartSearch_%1_3.png); }\n"
               "QPushButton#btnSmartSearch:disabled { background-image: url(:/png/smartSearch_disable.png); }\n")
        .arg(variant);
}
}  // namespace

PlaybackPlayctrl::PlaybackPlayctrl(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::PlaybackPlayctrl>())
{
    // The on_..._clicked slots are bound by the form's names, so the style names come after setupUi.
    m_ui->setupUi(this);
    // The style sheet selects widgets by these names; the m_ui pointers keep working whatever name
    // is set.
    m_ui->frame->setObjectName(QStringLiteral("PlayCtrlPanel1"));
    m_ui->btnTimeline->setObjectName(QStringLiteral("CustomTabBtnLeft"));
    m_ui->btnFile->setObjectName(QStringLiteral("CustomTabBtnRight"));
    // All four dividers share one name, so one style rule draws them.
    for (QWidget* divider : {m_ui->divider, m_ui->divider_1, m_ui->divider_2, m_ui->divider_3}) {
        divider->setObjectName(QStringLiteral("PlayCtrlDivider"));
    }
    m_ui->horizontalSlider->setObjectName(QStringLiteral("PlaybackSpeed"));
    // The sensitivity slider takes the speed slider's name and with it the same look.
    m_ui->oSmartSensitiveSlider->setObjectName(QStringLiteral("PlaybackSpeed"));
    m_ui->btnSync->setObjectName(QStringLiteral("Sync"));
    m_ui->btnSync1->setObjectName(QStringLiteral("Async"));
    m_ui->btnPlay->setObjectName(QStringLiteral("Resume"));
    m_ui->btnPause->setObjectName(QStringLiteral("Pause"));
    m_ui->btnStop->setObjectName(QStringLiteral("CloseAll"));
    m_ui->btnFull->setObjectName(QStringLiteral("FullScreen"));
    m_ui->btnRestoreScreen->setObjectName(QStringLiteral("RestoreScreen"));
    m_ui->btnExitSmartSearch->setObjectName(QStringLiteral("ExitSmartSearch"));
    m_ui->btnSenMinus->setObjectName(QStringLiteral("btnSpeedDe"));
    m_ui->btnSenPlus->setObjectName(QStringLiteral("btnSpeedIn"));

    m_ui->btnExitSmartSearch->setToolTip(tr("Exit"));
    // Both tabs are checkable and the timeline starts checked, matching m_nShowMode's starting
    // value kShowTimeline.
    m_ui->btnTimeline->setCheckable(true);
    m_ui->btnFile->setCheckable(true);
    m_ui->btnTimeline->setChecked(true);
    m_ui->btnExitSmartSearch->hide();

    // The slider keeps the form's position until the page passes the first pane state.
    m_ui->horizontalSlider->setRange(0, kDeviceCount - 1);

    // setValue also emits valueChanged when the position changes. So SetSpeedCode and setRange
    // clamping reach OnSpeedChanged and emit changePlaySpeed too, not only user drags.
    connect(m_ui->horizontalSlider, &QSlider::valueChanged, this, &PlaybackPlayctrl::OnSpeedChanged);
    // These two slots lack the on_<name>_clicked form, so they are connected by hand.
    connect(m_ui->btnSmartSearch, &QPushButton::clicked, this, &PlaybackPlayctrl::OnBtnSmartSearchClicked);
    connect(m_ui->btnExitSmartSearch, &QPushButton::clicked, this, &PlaybackPlayctrl::OnBtnExitSmartSearchClicked);

    // First refresh from the default fields: device source, timeline view, no sync, not full
    // screen.
    SetSmartSearchLook(false);
    RefreshControls();
}

PlaybackPlayctrl::~PlaybackPlayctrl() = default;

int PlaybackPlayctrl::SpeedPositions(int source)
{
    return source == kSourceLocal ? kLocalCount : kDeviceCount;
}

int PlaybackPlayctrl::SpeedCodeAt(int source, int position)
{
    // Bounds are per table: position 5 is valid for the device but gives -1 for local, whose last
    // position is 4.
    if (position < 0 || position >= SpeedPositions(source)) {
        return -1;
    }
    return Table(source)[position].code;
}

QString PlaybackPlayctrl::SpeedTextAt(int source, int position)
{
    if (position < 0 || position >= SpeedPositions(source)) {
        return QString();
    }
    // Device position 5 gives 1/4x; local position 2 gives 4x.
    return QLatin1String(Table(source)[position].text) + QLatin1Char('x');
}

// A linear scan of at most 12 entries that returns the first match. Code 12 is found at local
// position 3 but gives -1 on the device table.
int PlaybackPlayctrl::SpeedPositionOf(int source, int code)
{
    const int count = SpeedPositions(source);
    for (int position = 0; position < count; ++position) {
        if (Table(source)[position].code == code) {
            return position;
        }
    }
    return -1;
}

int PlaybackPlayctrl::SetRecordSource(int source)
{
    // Any other value returns kErrParam before a field changes.
    if (source != kSourceLocal && source != kSourceDevice && source != kSourcePictures) {
        return kErrParam;
    }
    // Stored first: a slider position the new range moves is read in the new source's table.
    m_nRecordSource = source;
    // Sync mode survives only for device recordings. SetSyncMode emits sync_play even when the
    // value does not change.
    SetSyncMode(source == kSourceDevice ? m_bSyncMode : false);
    if (source == kSourceDevice) {
        // setRange clamps the slider, which may fire OnSpeedChanged: device position 7 becomes
        // local position 4, code 13, shown as 16x.
        m_ui->horizontalSlider->setRange(0, kDeviceCount - 1);
        // The tab slots emit showModeChange and refresh only when the view actually changes; the
        // file tab also leaves sync mode.
        on_btnTimeline_clicked();
    } else if (source == kSourceLocal) {
        m_ui->horizontalSlider->setRange(0, kLocalCount - 1);
        on_btnFile_clicked();
    } else {
        // Pictures have no view: after the refresh every group is hidden except the full-screen
        // pair.
        Q_EMIT showModeChange(kShowNothing);
        m_nShowMode = kShowNothing;
    }
    RefreshControls();
    return kOk;
}

int PlaybackPlayctrl::SetPaneState(int playState, bool paused, int speedCode, bool smartSearchAllowed)
{
    // Stored before the branches so that the final refresh reads the new pane state.
    m_nPaneState = playState;
    m_bPaused = paused;
    m_bSmartAllowed = smartSearchAllowed;
    if (!m_bSyncMode) {
        // Nothing plays in the pane, so the slider is disabled and moved back to normal speed.
        // That move emits changePlaySpeed(9) if the slider was elsewhere.
        if (playState == 0) {
            m_ui->horizontalSlider->setEnabled(false);
            SetSpeedCode(kNormalSpeed);
        } else {
            m_ui->btnPause->setEnabled(true);
            m_ui->btnPlay->setEnabled(true);
            m_ui->horizontalSlider->setEnabled(true);
            // An unknown speed code leaves the slider where it was.
            SetSpeedCode(speedCode);
        }
    } else {
        // In sync mode the speed belongs to all panes: the slider stays where it is.
        m_ui->btnPause->setEnabled(true);
        m_ui->btnPlay->setEnabled(true);
        m_ui->horizontalSlider->setEnabled(playState != 0);
    }
    RefreshControls();
    return kOk;
}

int PlaybackPlayctrl::SetSpeedCode(int speedCode)
{
    // The pictures source has no speed table of its own and is refused.
    if (m_nRecordSource != kSourceDevice && m_nRecordSource != kSourceLocal) {
        return kErrParam;
    }
    // A -1 position means the code is not in this source's table, so the slider is not moved.
    const int position = SpeedPositionOf(m_nRecordSource, speedCode);
    if (position < 0) {
        return kErrParam;
    }
    // Emits changePlaySpeed through OnSpeedChanged only when the position differs.
    m_ui->horizontalSlider->setValue(position);
    return kOk;
}

int PlaybackPlayctrl::SetSyncPlaying(bool playing)
{
    // Refreshed because, in sync mode on the timeline, this flag decides between the play and
    // pause buttons.
    m_bSyncPlaying = playing;
    RefreshControls();
    return kOk;
}

int PlaybackPlayctrl::SetPaused(bool paused)
{
    m_bPaused = paused;
    return kOk;
}

int PlaybackPlayctrl::SetFullScreen(bool fullScreen)
{
    m_bFullScreen = fullScreen;
    RefreshControls();
    return kOk;
}

int PlaybackPlayctrl::LeaveSmartSearch()
{
    // Also emits smartModeChanged(false) when smart mode was not on.
    OnBtnExitSmartSearchClicked();
    return kOk;
}

int PlaybackPlayctrl::GetSensitivity() const
{
    return m_ui->oSmartSensitiveSlider->value();
}

int PlaybackPlayctrl::SetSmartSearchWidget(CSmartSearchWidget* widget)
{
    // A QPointer becomes null when the overlay is destroyed, which the null check in
    // OnBtnSmartSearchClicked relies on.
    m_pSmartSearch = widget;
    return kOk;
}

bool PlaybackPlayctrl::IsCursorOver() const
{
    // In the bar's own coordinates: right in full screen, inside nested layouts and on any screen.
    const QPoint at = mapFromGlobal(QCursor::pos());
    // Strict bounds: a cursor on the left or top edge, at 0, counts as outside.
    return at.x() > 0 && at.x() < width() && at.y() > 0 && at.y() < height();
}

QPushButton* PlaybackPlayctrl::GetCloseAllButton() const
{
    return m_ui->btnStop;
}

QPushButton* PlaybackPlayctrl::GetFullScreenButton() const
{
    return m_ui->btnFull;
}

QPushButton* PlaybackPlayctrl::GetRestoreScreenButton() const
{
    return m_ui->btnRestoreScreen;
}

void PlaybackPlayctrl::on_btnPlay_clicked()
{
    Q_EMIT play_record(true);
}

void PlaybackPlayctrl::on_btnPause_clicked()
{
    Q_EMIT play_record(false);
}

void PlaybackPlayctrl::on_btnSync_clicked()
{
    // btnSync shows only while sync mode is on, so clicking it turns sync off; btnSync1 shows only
    // while sync is off.
    SetSyncMode(false);
    // A change of mode always brings every pane and the slider back to normal speed.
    Q_EMIT setPlaySpeed(kNormalSpeed);
    // Moving the slider may also emit changePlaySpeed, after setPlaySpeed.
    SetSpeedCode(kNormalSpeed);
}

void PlaybackPlayctrl::on_btnSync1_clicked()
{
    SetSyncMode(true);
    Q_EMIT setPlaySpeed(kNormalSpeed);
    SetSpeedCode(kNormalSpeed);
}

void PlaybackPlayctrl::on_btnTimeline_clicked()
{
    // Both check states are set on every call, so clicking the already checked tab cannot uncheck
    // it.
    m_ui->btnTimeline->setChecked(true);
    m_ui->btnFile->setChecked(false);
    if (m_nShowMode != kShowTimeline) {
        m_nShowMode = kShowTimeline;
        Q_EMIT showModeChange(kShowTimeline);
        RefreshControls();
    }
}

void PlaybackPlayctrl::on_btnFile_clicked()
{
    m_ui->btnTimeline->setChecked(false);
    m_ui->btnFile->setChecked(true);
    if (m_nShowMode != kShowFiles) {
        m_nShowMode = kShowFiles;
        // The file list never runs in sync mode. Entering it emits sync_play(false) even when sync
        // was already off.
        SetSyncMode(false);
        Q_EMIT showModeChange(kShowFiles);
        RefreshControls();
    }
}

void PlaybackPlayctrl::OnSpeedChanged(int position)
{
    // Only an out-of-range position gives -1; the pictures source reads the device table.
    const int code = SpeedCodeAt(m_nRecordSource, position);
    if (code < 0) {
        return;
    }
    // The label follows the slider before the page hears the new code.
    m_ui->label_speed->setText(SpeedTextAt(m_nRecordSource, position));
    Q_EMIT changePlaySpeed(code);
}

void PlaybackPlayctrl::OnBtnSmartSearchClicked()
{
    // Clicks walk through three states: the first entry edits the area, and later clicks toggle
    // between editing and area set, with the set state playing. Example: click one edits, click
    // two with an area drawn sets it and emits play_record(true), click three edits again.
    if (!m_bSmartMode) {
        m_bAreaEditing = true;
        SetSmartSearchLook(false);
    } else {
        // Leaving edit mode needs a drawn area; without an overlay the check is skipped. The
        // message returns before any state changes.
        if (m_pSmartSearch != nullptr && m_bAreaEditing && m_pSmartSearch->IsAreaEmpty()) {
            PopInfo::GetInstance()->AddMsg(PopMsg(1, tr("Please specify an area."), std::string(), -1));
            return;
        }
        m_bAreaEditing = !m_bAreaEditing;
        // areaSet true shows the edit look and the Configuration tooltip.
        SetSmartSearchLook(!m_bAreaEditing);
    }
    // smartModeChanged(true) is sent on every accepted click, not only on entry.
    m_bSmartMode = true;
    RefreshControls();
    Q_EMIT smartModeChanged(true);
    // The view is switched to the timeline when it is on another one.
    if (m_nShowMode != kShowTimeline) {
        on_btnTimeline_clicked();
    }
    // Playback starts only when the area has just been set.
    if (!m_bAreaEditing) {
        on_btnPlay_clicked();
    }
}

void PlaybackPlayctrl::OnBtnExitSmartSearchClicked()
{
    // Both flags clear, so the next smart-search click starts again from editing.
    m_bSmartMode = false;
    m_bAreaEditing = false;
    RefreshControls();
    SetSmartSearchLook(false);
    Q_EMIT smartModeChanged(false);
}

int PlaybackPlayctrl::SetSmartSearching(bool searching)
{
    m_bSmartSearching = searching;
    RefreshControls();
    // Returns 0, the same value as kOk.
    return 0;
}

void PlaybackPlayctrl::SetSyncMode(bool sync)
{
    m_bSyncMode = sync;
    // Emits and refreshes even when the mode is unchanged.
    Q_EMIT sync_play(sync);
    RefreshControls();
}

void PlaybackPlayctrl::SetSmartSearchLook(bool areaSet)
{
    m_ui->btnSmartSearch->setStyleSheet(SmartSearchSheet(areaSet));
    m_ui->btnSmartSearch->setToolTip(areaSet ? tr("Configuration") : tr("Smart Search"));
}

void PlaybackPlayctrl::RefreshControls()
{
    // s is a reference, so the rules write straight into m_oShown; any field a branch does not set
    // keeps its earlier value.
    Shown& s = m_oShown;
    // The smart-search group appears only on the timeline with device recordings.
    if (m_nShowMode == kShowTimeline && m_nRecordSource == kSourceDevice) {
        s.smartSearch = true;
        if (m_bSmartMode) {
            // In smart mode the button stays visible for switching between editing and area set,
            // but it is off while a search runs.
            m_ui->btnSmartSearch->setEnabled(!m_bSmartSearching);
            s.syncButtons = false;
            s.timelineTab = false;
            s.fileTab = false;
            s.exitSmartSearch = true;
            // The sensitivity controls show only while the area is edited.
            s.sensitivity = m_bAreaEditing;
            s.speedSlider = false;
            s.speedLabel = false;
        } else {
            s.syncButtons = true;
            s.timelineTab = true;
            s.fileTab = true;
            s.exitSmartSearch = false;
            s.sensitivity = false;
            s.speedSlider = true;
            s.speedLabel = true;
            // Smart search needs the pane's permission and sync mode off.
            m_ui->btnSmartSearch->setEnabled(m_bSmartAllowed && !m_bSyncMode);
        }
    } else if (m_nShowMode == kShowFiles) {
        s.syncButtons = false;
        s.smartSearch = false;
        s.exitSmartSearch = false;
        s.sensitivity = false;
        s.closeAll = true;
        s.speedSlider = true;
        s.speedLabel = true;
        // In the file list, device recordings keep both tabs so the user can return to the
        // timeline; local recordings hide them.
        if (m_nRecordSource == kSourceDevice) {
            s.timelineTab = true;
            s.fileTab = true;
        } else if (m_nRecordSource == kSourceLocal) {
            s.timelineTab = false;
            s.fileTab = false;
        }
    }

    // Any play state but 0 counts as playing; in sync mode on the timeline only a running
    // synchronised playback does.
    const bool playing =
        m_nPaneState != 0 && !m_bPaused && (!m_bSyncMode || m_nShowMode == kShowFiles || m_bSyncPlaying);
    // Example: state 1, not paused, sync on, timeline, synchronised playback stopped gives playing
    // false, so play shows and pause hides.
    s.pause = playing;
    s.play = !playing;

    if (m_nShowMode == kShowNothing) {
        // No view resets every group, play and pause included, leaving only the full-screen pair.
        s = Shown();
    } else {
        // Every view has the close-all button.
        s.closeAll = true;
    }

    m_ui->label_speed->setVisible(s.speedLabel);
    // Exactly one of the sync pair shows while the group is shown.
    m_ui->btnSync->setVisible(s.syncButtons && m_bSyncMode);
    m_ui->btnSync1->setVisible(s.syncButtons && !m_bSyncMode);
    // Each divider follows the group beside it.
    m_ui->divider_3->setVisible(s.syncButtons);
    m_ui->btnTimeline->setVisible(s.timelineTab);
    m_ui->btnFile->setVisible(s.fileTab);
    m_ui->divider->setVisible(s.fileTab);
    m_ui->horizontalSlider->setVisible(s.speedSlider);
    m_ui->divider_2->setVisible(s.speedSlider);
    m_ui->btnSmartSearch->setVisible(s.smartSearch);
    m_ui->btnExitSmartSearch->setVisible(s.exitSmartSearch);
    for (QWidget* part :
         {static_cast<QWidget*>(m_ui->label_sensitive), static_cast<QWidget*>(m_ui->oSmartSensitiveSlider),
          static_cast<QWidget*>(m_ui->btnSenMinus), static_cast<QWidget*>(m_ui->btnSenPlus)}) {
        part->setVisible(s.sensitivity);
    }
    m_ui->btnPlay->setVisible(s.play);
    m_ui->btnPause->setVisible(s.pause);
    m_ui->btnStop->setVisible(s.closeAll);
    m_ui->divider_1->setVisible(s.closeAll);
    // Full-screen and restore follow m_bFullScreen in every view, kShowNothing included.
    m_ui->btnFull->setVisible(!m_bFullScreen);
    m_ui->btnRestoreScreen->setVisible(m_bFullScreen);
    // While the area is edited nothing may play.
    m_ui->btnPlay->setEnabled(!m_bAreaEditing);
    m_ui->btnPause->setEnabled(!m_bAreaEditing);
}
