/*
 * Shows the alarm list and the message history as two pages of one frameless, always-on-top tool
 * dialog. It keeps m_bShowing apart from real visibility, so a hide that is not a close keeps the
 * page. A click on the sound button writes the opposite switch to the service config. The
 * service's notification then goes to Update, through the relay channel to OnAlarmSoundReport, and
 * on through alarmSound_changed to UpdateAlarmSound, which redraws the button. The constructor
 * attaches to alarm-sound notifications, and the destructor detaches before it closes the relay.
 */
#include "gui/alarm/frame_pop.h"

#include "api/api_service.h"
#include "gui/alarm/alarm_record_model_ex.h"
#include "gui/alarm/pop_alarm_list.h"
#include "gui/alarm/pop_info_list.h"
#include "gui/common/pop_info.h"
#include "gui/common/relay_channel.h"
#include "records/api_data_config.h"
#include "ui_frame_pop.h"

#include <QSignalBlocker>

namespace {

// Config key passed to GetSysConfig and SetSysConfig for the CAlarmParam that holds m_nOpenAlarm.
constexpr int kAlarmConfig = 200;

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

// Returns the sound button's style sheet: the normal and hover pictures for the state, filled into
// %1 and %2 by one arg call.
QString SoundStyle(bool on)
{
    const QString normal =
        on ? QStringLiteral(":/png/alarm_sound_on.png") : QStringLiteral(":/png/alarm_sound_off.png");
    const QString hot =
        on ? QStringLiteral(":/png/alarm_sound_on_hot.png") : QStringLiteral(":/png/alarm_sound_off_hot.png");
    return QStringLiteral(
               "QPushButton{background-image: url(%1);border:0px;}"
               "QPushButton:hover{background-image: url(%2);}")
        .arg(normal, hot);
}

}  // namespace

FramePop::FramePop(QWidget* parent) : QDialog(parent), m_ui(new Ui::FramePop)
{
    m_ui->setupUi(this);
    m_ui->pushButton->setObjectName(QStringLiteral("CloseBtn1"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint);

    m_pAlarmList = new PopAlarmList(this);
    // Inserting at kAlarmPage and then kInfoPage makes the page numbers equal the stack indices
    // that GetShownPage, ShowPage and TogglePage use.
    m_ui->stackedWidget->insertWidget(kAlarmPage, m_pAlarmList);
    m_pInfoList = new PopInfoList(this);
    m_ui->stackedWidget->insertWidget(kInfoPage, m_pInfoList);

    connect(PopInfo::GetInstance(), &PopInfo::show_history, this, &FramePop::OnShowHistoryMsg);
    connect(m_pAlarmList, &PopAlarmList::showAlarmRecSig, this, &FramePop::showAlarmRecord);
    connect(this, &FramePop::alarmSound_changed, this, &FramePop::UpdateAlarmSound);
    connect(m_ui->checkLinkView, &QCheckBox::toggled, this, &FramePop::showLinkView);
    // Linked view is on at every start; the signal goes out before anyone listens.
    m_ui->checkLinkView->setChecked(true);

    m_pRelay = new RelayChannel(this);
    // The relay is connected before the frame attaches, so a notification always has a slot to
    // reach.
    connect(m_pRelay, &RelayChannel::value_report, this, &FramePop::OnAlarmSoundReport);
    Service()->AlarmSoundAttachEvent(this);

    CAlarmParam config;
    Service()->GetSysConfig(kAlarmConfig, &config);
    // The first picture comes from the saved config; UpdateAlarmSound is called directly because
    // no report has arrived yet.
    m_bAlarmSound = config.m_nOpenAlarm != 0;
    UpdateAlarmSound();
}

FramePop::~FramePop()
{
    // Detaching comes first, so no Update can post into the relay after it is closed.
    Service()->AlarmSoundDetachEvent(this);
    m_pRelay->Close();
    delete m_ui;
}

int FramePop::SetMainWindow(QWidget* mainWindow)
{
    m_pMainWindow = mainWindow;
    m_pAlarmList->GetModel()->SetPreviewParent(mainWindow);
    return kOk;
}

int FramePop::GetShownPage() const
{
    // HiddenAlarmForm and showAlarmRecord leave m_bShowing set, so the page number is still
    // reported after those hides.
    return m_bShowing ? m_ui->stackedWidget->currentIndex() : -1;
}

int FramePop::ShowPage(int page)
{
    // Any page other than 0 or 1 hides the dialog and clears the flag; for example, ShowPage(2)
    // returns kErrBadPage.
    if (page != kAlarmPage && page != kInfoPage) {
        hide();
        m_bShowing = false;
        return kErrBadPage;
    }
    show();
    m_ui->label->setText(page == kAlarmPage ? tr("Latest Alarm") : tr("Info"));
    m_ui->stackedWidget->setCurrentIndex(page);
    // The sound button and the linked-view box belong to the alarm page only.
    m_ui->btnAlarmSound->setVisible(page == kAlarmPage);
    m_ui->checkLinkView->setVisible(page == kAlarmPage);
    m_bShowing = true;
    return kOk;
}

void FramePop::TogglePage(int page)
{
    // The same page's button closes the dialog. With the alarm page open, showAlarmWin_slot closes
    // it, while showInfoWin_slot switches to the history.
    if (isVisible() && m_ui->stackedWidget->currentIndex() == page) {
        on_pushButton_clicked();
        return;
    }
    ShowPage(page);
}

void FramePop::showAlarmWin_slot()
{
    TogglePage(kAlarmPage);
}

void FramePop::showInfoWin_slot()
{
    TogglePage(kInfoPage);
}

void FramePop::OnShowHistoryMsg()
{
    // Unlike TogglePage, this never closes an open history page.
    if (isVisible() && m_ui->stackedWidget->currentIndex() == kInfoPage) {
        return;
    }
    ShowPage(kInfoPage);
}

void FramePop::HiddenAlarmForm()
{
    hide();
}

void FramePop::showAlarmRecord()
{
    // The flag stays: the frame comes back with the main window's next restore.
    hide();
    Q_EMIT showAlarmRecordSig();
}

void FramePop::on_pushButton_clicked()
{
    hide();
    // Only the close button clears the flag, so the dialog is not restored later.
    m_bShowing = false;
}

void FramePop::showLinkView(bool on)
{
    // Called by the box or directly: the box follows without calling again.
    const QSignalBlocker quiet(m_ui->checkLinkView);
    m_ui->checkLinkView->setChecked(on);
    m_bLinkViewOn = on;
    Q_EMIT showViewSig(on);
}

void FramePop::on_btnAlarmSound_clicked()
{
    // Asks for the other state; the flag and the picture change only when the service tells the
    // saved value, so a failed save leaves the next click asking for the same change again.
    CAlarmParam config;
    // Reads the whole config first, so the other fields are written back unchanged.
    Service()->GetSysConfig(kAlarmConfig, &config);
    config.m_nOpenAlarm = m_bAlarmSound ? 0 : 1;
    Service()->SetSysConfig(kAlarmConfig, &config);
}

void FramePop::Update(const int& openAlarm)
{
    m_pRelay->Post(openAlarm);
}

void FramePop::OnAlarmSoundReport(int openAlarm)
{
    // Any nonzero value counts as on.
    m_bAlarmSound = openAlarm != 0;
    Q_EMIT alarmSound_changed();
}

void FramePop::UpdateAlarmSound()
{
    m_ui->btnAlarmSound->setStyleSheet(SoundStyle(m_bAlarmSound));
}
