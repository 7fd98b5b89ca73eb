/*
 * The cloud account page. It shows the logged-out or logged-in panel, runs login, logout and
 * refresh as background tasks through WaitTaskWidget, and reloads both device tabs. Device events
 * arrive through Update on any thread and are posted into the RelayChannel. They come back on
 * OnEventReport, where the three watched types are folded into one queued reload that emits
 * update_sig and reaches OnUpdate. OnTaskComplete tells finished tasks apart by their thread's
 * type. The constructor attaches to the service after the relay exists, and the destructor
 * detaches before closing it.
 */
#include "gui/discovery/dev_cloud.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/common/txt_err_code.h"
#include "gui/discovery/cloud_login_store.h"
#include "gui/discovery/dev_cloud_login.h"
#include "gui/discovery/dev_cloud_login_thread.h"
#include "gui/discovery/dev_cloud_logout_thread.h"
#include "gui/discovery/dev_cloud_mine.h"
#include "gui/discovery/dev_cloud_refresh_thread.h"
#include "gui/discovery/dev_cloud_share.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "ui_dev_cloud.h"

#include <list>
#include <string>

namespace {

// The event types OnEventReport reacts to; any other type is ignored.
constexpr int kEventDeviceState = 0;
constexpr int kEventCloudChanged = 2;
constexpr int kEventDeviceList = 17;
// The page argument the Register button passes to the web-URL call.
constexpr int kRegisterPage = 0;

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

void Post(const QString& text)
{
    // Kind 0, as CloudTabCommon::kKindRefusal.
    PopInfo::GetInstance()->AddMsg(PopMsg(0, text, std::string(), -1));
}

}  // namespace

DevCloud::DevCloud(QWidget* parent) : WaitTaskWidget(parent, false), m_ui(new Ui::DevCloud)
{
    m_ui->setupUi(this);
    // The style sheet's names; the slots are bound by name already.
    m_ui->btnSwitchUser->setObjectName(QStringLiteral("CommandLinkBtn"));
    m_ui->btnLogout->setObjectName(QStringLiteral("CommandLinkBtn"));
    m_ui->btnRefresh->setObjectName(QStringLiteral("CommandLinkBtn"));
    m_ui->Divider->setObjectName(QStringLiteral("SearchDivider"));
    m_ui->oAccount->setObjectName(QStringLiteral("ToolPanel4"));
    m_ui->oLoginBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->oRegBtn->setObjectName(QStringLiteral("btnPublic"));

    // The page starts logged out; only a reported account switches on the logged-in panel.
    SetLoggedIn(false);
    SetShareExpanded(true);

    // Clicking the share list's title folds it the same way as the divider button.
    connect(m_ui->oShare, &DevCloudShare::click_title, this, &DevCloud::on_pushButton_clicked);
    connect(this, &DevCloud::update_sig, this, &DevCloud::OnUpdate);

    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &DevCloud::OnEventReport);
    // Attached only after m_pRelay exists, since Update posts straight into it.
    Service()->DevAttachEvent(this);

    CloudLoginStore::Login login;
    CloudLoginStore::Load(login);
    // Only a remembered login starts a task; its result reaches OnTaskComplete.
    if (login.remember) {
        StartTask(new DevCloudLoginThread(login.user, login.password));
    }
}

DevCloud::~DevCloud()
{
    // No Update may arrive once the page starts to go; what is on its way dies with the channel.
    Service()->DevDetachEvent(this);
    m_pRelay->Close();
    // m_pRelay is a child of the page, so QObject deletes it after this body.
    delete m_ui;
}

void DevCloud::ResetForUser() {}

void DevCloud::Update(const CEventBean& event)
{
    m_pRelay->Post(event);
}

void DevCloud::OnEventReport(const RelayedEvent& event)
{
    const int type = event.GetType();
    if (type != kEventDeviceState && type != kEventCloudChanged && type != kEventDeviceList) {
        return;
    }
    // A login adds the account's devices one by one: the burst gives one reload once delivered.
    if (m_bUpdatePending) {
        return;
    }
    // The flag stays set until the queued lambda runs, so events in between are dropped; ten
    // events in one burst give one reload.
    m_bUpdatePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the emit, so an event arriving during the reload queues a new one.
            m_bUpdatePending = false;
            ++m_nEventReloads;
            Q_EMIT update_sig();
        },
        Qt::QueuedConnection);
}

void DevCloud::OnUpdate()
{
    std::list<CDeviceBean> own;
    std::list<CDeviceBean> shared;
    // One service call fills both lists before each tab gets its own.
    Service()->DevGetCloudDeviceList(own, shared);
    m_ui->oMine->SetDeviceList(own, false);
    m_ui->oShare->SetDeviceList(shared, false);
}

void DevCloud::SetLoggedIn(bool loggedIn)
{
    m_bLoggedIn = loggedIn;
    // Exactly one of the two panels is visible.
    m_ui->oUnregPanel->setVisible(!loggedIn);
    m_ui->oRegPanel->setVisible(loggedIn);
    if (loggedIn) {
        // Entering the logged-in state reloads both tabs; leaving it only clears the account name.
        m_ui->oMine->RefreshList();
        m_ui->oShare->RefreshList();
    } else {
        m_ui->lblAccount->clear();
    }
}

void DevCloud::SetShareExpanded(bool expanded)
{
    m_ui->oShare->SetListVisible(expanded);
    // The divider button's images follow the fold state: down when the list is shown.
    const QString image = expanded ? QStringLiteral("divider_down") : QStringLiteral("divider_up");
    m_ui->pushButton->setStyleSheet(
        QStringLiteral("QPushButton{background-image: url(:/png/%1.png);border:0px;}"
                       "QPushButton:hover{background-image: url(:/png/%1_hot.png);border:0px;}")
            .arg(image));
}

DevCloudMine* DevCloud::GetMine() const
{
    return m_ui->oMine;
}

DevCloudShare* DevCloud::GetShare() const
{
    return m_ui->oShare;
}

QString DevCloud::GetAccountText() const
{
    return m_ui->lblAccount->text();
}

void DevCloud::ShowLoginUser(bool reload)
{
    std::string user;
    const int result = Service()->NimbraGetLoginUser(user);
    // On a query error the panels stay as they were and the error text is posted.
    if (result != 0) {
        Post(TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    // A failed login logs the previous account out first: the bar must not name it any longer.
    if (user.empty()) {
        SetLoggedIn(false);
        return;
    }
    // The tabs reload when asked or when first switching to logged in; otherwise only the name
    // changes, e.g. after a cancelled dialog while logged in.
    if (reload || !m_bLoggedIn) {
        SetLoggedIn(true);
    }
    m_ui->lblAccount->setText(QString::fromStdString(user));
}

void DevCloud::RunLoginDialog()
{
    DevCloudLogin dialog(this);
    const int result = dialog.exec();
    // Whatever the dialog ends with, the page shows the service's current account; only Accepted
    // forces a reload.
    ShowLoginUser(result == QDialog::Accepted);
}

void DevCloud::on_oLoginBtn_clicked()
{
    RunLoginDialog();
}

void DevCloud::on_btnSwitchUser_clicked()
{
    RunLoginDialog();
}

void DevCloud::on_oRegBtn_clicked()
{
    Service()->NimbraGotoWebUrl(kRegisterPage);
}

void DevCloud::on_btnLogout_clicked()
{
    StartTask(new DevCloudLogoutThread());
}

void DevCloud::on_btnRefresh_clicked()
{
    StartTask(new DevCloudRefreshThread());
}

void DevCloud::on_pushButton_clicked()
{
    // Toggles from the list's current visibility rather than a stored flag.
    SetShareExpanded(!m_ui->oShare->IsListVisible());
}

void DevCloud::OnTaskComplete(int result, TaskThread* thread)
{
    if (qobject_cast<DevCloudLoginThread*>(thread) != nullptr) {
        // A failed automatic login stays silent: the page keeps offering "Login".
        if (result == 0) {
            ShowLoginUser(true);
        }
    } else if (qobject_cast<DevCloudLogoutThread*>(thread) != nullptr) {
        // After logout the panel switches and the lists are read again, so the tabs show what the
        // service holds now.
        SetLoggedIn(false);
        OnUpdate();
    } else if (qobject_cast<DevCloudRefreshThread*>(thread) != nullptr) {
        // A failed refresh posts its text and leaves the tabs untouched.
        if (result != 0) {
            Post(TxtErrCode::GetInstance()->GetText(result));
            return;
        }
        m_ui->oMine->RefreshList();
        m_ui->oShare->RefreshList();
    }
}
