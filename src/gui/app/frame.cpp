/*
 * Runs the main window. It owns one page form per page id, hands that table to its own tab bar and
 * to each auxiliary window, and routes page requests from the title bar, the home page and the
 * alarm pop-ups through ShowPage. ShowPage checks rights, then looks in the auxiliary windows
 * before its own bar. Dragged-out tabs open in new auxiliary windows; each window reports its own
 * closing by window id, so the frame can drop it and delete it later. Each user's open tabs and
 * live pane states are saved to settings on switch, exit and close, and read back after login.
 */
#include "gui/app/frame.h"

#include "api/api_service.h"
#include "common/common_handover.h"
#include "gui/alarm/alarm_record_form.h"
#include "gui/alarm/alarm_view_widget.h"
#include "gui/alarm/frame_pop.h"
#include "gui/app/auxiliary_monitor_form.h"
#include "gui/app/custom_form.h"
#include "gui/app/custom_tab_widget.h"
#include "gui/app/frame_central.h"
#include "gui/app/frame_statue.h"
#include "gui/app/frame_title.h"
#include "gui/app/home_form.h"
#include "gui/app/login_dlg.h"
#include "gui/app/page_state_codec.h"
#include "gui/common/gui_settings.h"
#include "gui/common/message_box.h"
#include "gui/common/module_table.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/wait_widget.h"
#include "records/api_data_config.h"
#include "records/api_data_record.h"
#include "ui_frame.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QPushButton>
#include <QSettings>

#include <string>
#include "gui/devices/dev_manage_form.h"
#include "gui/emap/map_form.h"
#include "gui/linkage/alarm_config_form.h"
#include "gui/live/live_form.h"
#include "gui/playback/play_back_form.h"
#include "gui/settings/sys_config_dlg.h"
#include "gui/users/log_form.h"
#include "gui/users/user_form.h"

namespace {
// The right to end the program, for any resource.
constexpr int kExitRight = 1101;
// The conversion from -1 sets every bit, giving the largest unsigned long long, which is passed as
// the resource of the exit-right query.
constexpr unsigned long long kAnyResource = static_cast<unsigned long long>(-1);
// Message box type of a Yes/No question.
constexpr int kQuestion = 1;
// Pop-up message kind: information.
constexpr int kInfoMsg = 1;
// Page ids, as the module table gives them.
constexpr int kHomePage = ModuleTable::kHomePage;
constexpr int kLivePage = ModuleTable::kLivePage;
constexpr int kPlayBackPage = ModuleTable::kPlaybackPage;
constexpr int kAlarmRecordPage = ModuleTable::kAlarmRecordPage;
constexpr int kDevicePage = ModuleTable::kDevicePage;
// The live pages in the order requests open them, and their service screens.
constexpr int kLivePages[] = {ModuleTable::kLivePage, ModuleTable::kFirstAuxLivePage,
                              ModuleTable::kFirstAuxLivePage + 1, ModuleTable::kLastAuxLivePage};
// The four live pages are distinct only when the auxiliary range is exactly three wide; the middle
// entry of kLivePages relies on that.
static_assert(ModuleTable::kLastAuxLivePage == ModuleTable::kFirstAuxLivePage + 2, "three auxiliary live pages");
// Index-matched to kLivePages: page kLivePages[i] plays on service screen kLiveScreens[i]. The
// constructor's LiveForm screens and the screen file's groups follow the same pairing.
constexpr int kLiveScreens[] = {0, 2, 3, 4};
// The alarm view plays on a screen of its own, apart from the four live screens.
constexpr int kAlarmViewScreen = 5;
// The number of panes per screen that the service reports and that SaveScreens and RestoreScreens
// write and read, with five keys each.
constexpr int kPaneCount = 64;
// These are the RestoreScreens defaults for keys the screen file lacks; layout and view also start
// at them in SaveScreens before the service fills them.
constexpr int kDefaultLayout = 2;
constexpr int kNoView = -1;
constexpr int kNoStatus = -1;
constexpr int kAutoStream = 255;
// The pop-up sits on the status strip, this far in from both sides.
constexpr int kPopMargin = 6;

// Returns an empty name when the service reports a non-zero result; otherwise the name is read as
// UTF-8.
QString CurrentUserName()
{
    std::string name;
    if (CServiceManager::GetInstance()->SessionGetCurrentUsername(name) != 0) {
        return QString();
    }
    return QString::fromUtf8(name.c_str());
}

// Lists the event kinds FrameInputBlock swallows: mouse, wheel, key, shortcut, touch,
// drag-and-drop and window close, so a blocked window cannot even be closed.
bool IsInputEvent(QEvent::Type type)
{
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}

// Keeps input away from the frame and its auxiliary windows while the login dialog of a switch or
// lock runs; the dialog itself and windows of its own stay reachable.
class FrameInputBlock : public QObject
{
public:
    // Installed on the application object, so it sees events for every receiver. The destructor
    // removes it, which ends the block when the object leaves scope.
    explicit FrameInputBlock(Frame* frame) : m_pFrame(frame) { qApp->installEventFilter(this); }
    ~FrameInputBlock() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every event of the application passes here before its receiver, the service's posted
        // ones too: this reads it first, so it takes it over first.
        MarkTakenOver(event);
        // Paint, timer, show and other non-input events pass untouched, and so does input sent to
        // non-widget objects.
        if (!IsInputEvent(event->type()) || !watched->isWidgetType()) {
            return false;
        }
        // Input is judged by the receiver's top-level window. A child button of the frame is
        // therefore blocked like the frame itself, while the login dialog, a window of its own, is
        // not.
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (window == m_pFrame) {
            // Returning true consumes the event before its receiver sees it.
            return true;
        }
        // The window list is read on each event, so auxiliary windows opened or closed meanwhile
        // are covered.
        for (AuxiliaryMonitorForm* aux : m_pFrame->GetAuxScreens()) {
            if (window == aux) {
                return true;
            }
        }
        return false;
    }

private:
    Frame* m_pFrame;
};
}  // namespace

Frame::Frame(QWidget* parent) : WaitTaskWidget(parent, true), m_ui(std::make_unique<Ui::Frame>())
{
    m_ui->setupUi(this);
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("Frame"));
    }
    // This is the live page shown when all four live pages are already open, until OnShowLive
    // remembers another.
    m_nLastLivePage = kLivePage;

    CCustomizedInfo info;
    CServiceManager::GetInstance()->GetSysConfig(900, &info);

    // The customised flag picks the home page: CustomForm when non-zero, HomeForm otherwise. Both
    // expose m_pBtnGroup, which is hooked further down.
    if (info.m_nCustomized != 0) {
        m_pages[kHomePage] = new CustomForm();
    } else {
        m_pages[kHomePage] = new HomeForm();
    }
    // Slot 9 is never filled, so every loop over m_pages checks for null.
    m_pages[1] = new LiveForm(kLiveScreens[0]);
    m_pages[2] = new PlayBackForm();
    m_pages[4] = new DevManageForm();
    m_pages[5] = new AlarmConfigForm();
    m_pages[6] = new UserForm();
    m_pages[7] = new LogForm();
    m_pages[8] = new AlarmRecordForm();
    m_pages[3] = new MapForm();
    m_pages[10] = new LiveForm(kLiveScreens[1]);
    m_pages[11] = new LiveForm(kLiveScreens[2]);
    m_pages[12] = new LiveForm(kLiveScreens[3]);
    // Each page learns its own id; the null slot is skipped.
    for (int id = 0; id < kPageCount; ++id) {
        if (m_pages[id] != nullptr) {
            m_pages[id]->SetPageId(id);
        }
    }
    // Only the first live page follows the frame's move, show and minimise signals, and each
    // signal carries the current page id.
    auto* firstLive = static_cast<LiveForm*>(m_pages[kLivePage]);
    connect(this, &Frame::frameMoveSignal, firstLive, &LiveForm::frameMoveSlot);
    connect(this, &Frame::frameShowSignal, firstLive, &LiveForm::frameShowSlot);
    connect(this, &Frame::frameMinimizeSignal, firstLive, &LiveForm::frameMinimizeSlot);
    connect(static_cast<AlarmRecordForm*>(m_pages[kAlarmRecordPage]), &AlarmRecordForm::record_link_play_back, this,
            &Frame::OnRecordedPlayBack);

    // A copy is needed because an array of page-form pointers does not convert to the QWidget*
    // array that InitTabs takes; true marks the main window's bar.
    QWidget* table[kPageCount] = {};
    for (int id = 0; id < kPageCount; ++id) {
        table[id] = m_pages[id];
    }
    m_ui->body->InitTabs(table, true);

    m_bMaximised = false;
    // The pop-up is created unparented, then made a frameless, always-on-top tool window of the
    // frame, so it floats over the status strip and Qt deletes it with the frame.
    m_pPop = new FramePop();
    m_pPop->hide();
    m_pPop->setParent(this,
                      Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint);
    m_pPop->SetMainWindow(this);

    // This is an extra wait overlay. resizeEvent stretches it over the whole frame while it is not
    // hidden, and the destructor deletes it.
    m_pExtraWait = new WaitWidget();
    m_pExtraWait->SetOwner(this);

    // m_pPop must be set by this point; PlacePop returns early on null.
    PlacePop();

    // Whichever home form was built, the ids its button group sends are page ids, passed on to
    // showTab_slot.
    if (auto* home = qobject_cast<HomeForm*>(m_pages[kHomePage])) {
        connect(home->m_pBtnGroup, &QButtonGroup::idClicked, this, &Frame::showTab_slot);
    } else if (auto* custom = qobject_cast<CustomForm*>(m_pages[kHomePage])) {
        connect(custom->m_pBtnGroup, &QButtonGroup::idClicked, this, &Frame::showTab_slot);
    }

    // A separate top-level window on its own service screen, shown only through showAlarmViewSlot.
    m_pAlarmView = new AlarmViewWidget(kAlarmViewScreen);
    m_pAlarmView->hide();

    connect(m_pPop, &FramePop::showAlarmRecordSig, this, &Frame::resetAlarmRecordTab);
    connect(m_ui->status->GetAlarmButton(), &QPushButton::clicked, m_pPop, &FramePop::showAlarmWin_slot);
    connect(m_ui->status->GetInfoButton(), &QPushButton::clicked, m_pPop, &FramePop::showInfoWin_slot);
    connect(m_ui->title, &FrameTitle::showMax, this, &Frame::showMax);
    connect(m_ui->title, &FrameTitle::showMin, this, &Frame::showMin);
    connect(m_ui->title, &FrameTitle::switch_user, this, &Frame::OnSwitchUser);
    connect(m_ui->title, &FrameTitle::lock_user, this, &Frame::OnLockUser);
    connect(m_ui->title, &FrameTitle::showLiveTab_signals, this, &Frame::showTab_slot);
    connect(m_ui->title, &FrameTitle::exit_signal, this, &Frame::OnExit);
    connect(m_ui->body, &FrameCentral::sig_full_screen, this, &Frame::OnVideoFullScreen);
    connect(m_ui->body, &FrameCentral::dragTab_out, this, &Frame::OnDragTabOut);
    connect(m_pAlarmView, &AlarmViewWidget::showAlarmView, this, &Frame::showAlarmViewSlot);
    connect(m_pAlarmView, &AlarmViewWidget::showAlarmRecordSig, this, &Frame::resetAlarmRecordTab);
    connect(m_pPop, &FramePop::showViewSig, this, &Frame::showViewSlot);
    // The bar reports the page it shows, which keeps m_nCurrentPageId in step with tab clicks.
    connect(m_ui->body->GetTabWidget(), &CCustomTabWidget::show_page, this, &Frame::setCurrentPageId);

    // The frame draws its own title.
    setWindowFlags(Qt::CustomizeWindowHint);
    setWindowTitle(QString::fromStdString(info.m_strManager) + QString(12, QLatin1Char(' ')));
    // Cleared here. RunLoginDialog sets it, and OnSwitchUser and OnLockUser clear it again.
    m_bSwitching = false;
}

Frame::~Frame()
{
    // Auxiliary windows hand their pages back before the pages go.
    const QList<AuxiliaryMonitorForm*> screens = m_auxScreens;
    // The list is emptied before the deletions, so nothing that walks m_auxScreens meanwhile meets
    // a window being destroyed.
    m_auxScreens.clear();
    qDeleteAll(screens);
    // These windows were queued with deleteLater. A QPointer reads null once Qt has deleted its
    // window, and deleting null does nothing.
    for (const QPointer<AuxiliaryMonitorForm>& closing : m_closingScreens) {
        delete closing.data();
    }
    // The loop starts at 1, so the page at index 0 is not deleted here.
    for (int id = 1; id < kPageCount; ++id) {
        delete m_pages[id];
        m_pages[id] = nullptr;
    }
    delete m_pAlarmView;
    delete m_pExtraWait;
}

FrameTitle* Frame::GetTitle() const
{
    return m_ui->title;
}

FrameCentral* Frame::GetBody() const
{
    return m_ui->body;
}

FrameStatue* Frame::GetStatus() const
{
    return m_ui->status;
}

// Returns null for an id outside 0 to kPageCount-1 and for the unfilled slot.
PageForm* Frame::GetPage(int id) const
{
    return id >= 0 && id < kPageCount ? m_pages[id] : nullptr;
}

void Frame::InitAfterLogin()
{
    // Maximises first, then reopens the user's saved tabs and screens, then refreshes the parts
    // that depend on the user.
    showMax();
    RestoreUserState();
    UpdateUser();
}

void Frame::UpdateUser()
{
    m_ui->status->ShowCurrentUser();
    m_ui->title->RefreshMenu();
    // Every page that was built resets itself for the new user.
    for (PageForm* page : m_pages) {
        if (page != nullptr) {
            page->ResetForUser();
        }
    }
}

// Only the system-config and device pages are gated, and every other valid id is allowed. An id
// outside the table gives kErrBadPageId.
int Frame::CheckPageRight(int id)
{
    if (id < 0 || id >= kPageCount) {
        return kErrBadPageId;
    }
    if (id != kSysConfigPage && id != kDevicePage) {
        return kOk;
    }
    bool sysConfig = false;
    bool device = false;
    // Fills both flags in one query; the flag that matches the id decides.
    HomeForm::QueryModuleRights(sysConfig, device);
    return (id == kSysConfigPage ? sysConfig : device) ? kOk : kErrNoRight;
}

void Frame::PostNoPermission()
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kInfoMsg, tr("You do not have permission for this operation."), "", -1));
}

// The order is: rights, then the system-config dialog, then a tab already in an auxiliary window,
// then one in the main bar, and only then a new tab in the main bar. A bad id returns its error
// without the permission notice.
int Frame::ShowPage(int id)
{
    const int allowed = CheckPageRight(id);
    if (allowed == kErrNoRight) {
        PostNoPermission();
    }
    if (allowed != kOk) {
        return allowed;
    }
    // Recorded before the page is shown, and also recorded for the dialog.
    m_nCurrentPageId = id;
    if (id == kSysConfigPage) {
        // The dialog is modal, so ShowPage returns only after it closes.
        SysConfigDlg dialog(0, this);
        dialog.exec();
        return kOk;
    }
    // A copy: showing may make a window hand its pages back.
    const QList<AuxiliaryMonitorForm*> screens = m_auxScreens;
    for (AuxiliaryMonitorForm* aux : screens) {
        // The first auxiliary window that holds the page shows it and comes to the front; the main
        // bar is then left alone.
        if (aux->ShowPage(id, false, true)) {
            aux->raise();
            return kOk;
        }
    }
    if (m_ui->body->ShowPage(id, false, true)) {
        return kOk;
    }
    return m_ui->body->OpenPage(id, false, false);
}

void Frame::showTab_slot(int id)
{
    m_nCurrentPageId = id;
    // The live id does not always open the fixed live page; it goes through OnShowLive, which
    // picks among the four.
    if (id == kLivePage) {
        OnShowLive();
    } else {
        ShowPage(id);
    }
}

void Frame::OnShowLive()
{
    // Opens the first live page not yet open, in kLivePages order, and remembers it. Example: with
    // kLivePage and kFirstAuxLivePage open, kFirstAuxLivePage + 1 is shown and becomes
    // m_nLastLivePage. When all four are open, the last remembered page is shown again.
    for (const int id : kLivePages) {
        if (!m_pages[id]->IsOpened()) {
            ShowPage(id);
            m_nLastLivePage = id;
            return;
        }
    }
    ShowPage(m_nLastLivePage);
}

void Frame::setCurrentPageId(int id)
{
    m_nCurrentPageId = id;
}

AuxiliaryMonitorForm* Frame::AddAuxScreen()
{
    QWidget* table[kPageCount] = {};
    for (int id = 0; id < kPageCount; ++id) {
        table[id] = m_pages[id];
    }
    // The window gets a copy of the page table, as the main bar did. Its close and drag-out
    // signals come back to this frame, which keeps it in m_auxScreens until it reports closing.
    auto* aux = new AuxiliaryMonitorForm(table);
    m_auxScreens.append(aux);
    connect(aux, &AuxiliaryMonitorForm::delete_aux_screen, this, &Frame::OnDeleteAuxScreen);
    connect(aux, &AuxiliaryMonitorForm::dragTab_out, this, &Frame::OnDragTabOut);
    return aux;
}

void Frame::OnDragTabOut(int id)
{
    // Pages the codec does not count as tab pages are not moved out.
    if (!PageStateCodec::IsTabPage(id)) {
        return;
    }
    // Each drag-out builds a fresh window, even when other auxiliary windows exist.
    AuxiliaryMonitorForm* aux = AddAuxScreen();
    aux->OpenPage(id);
    aux->show();
}

void Frame::OnDeleteAuxScreen(VY_POINTER window)
{
    // The window identifies itself by its native window id, so the match is found by comparing
    // winId values.
    for (int i = 0; i < m_auxScreens.size(); ++i) {
        AuxiliaryMonitorForm* aux = m_auxScreens.at(i);
        if (reinterpret_cast<VY_POINTER>(aux->winId()) == window) {
            // The window is still inside its own signal: out of the list now, destroyed later.
            m_auxScreens.removeAt(i);
            aux->hide();
            aux->deleteLater();
            // Drops entries whose windows Qt has already deleted, so the list keeps only windows
            // still pending deletion.
            m_closingScreens.removeAll(nullptr);
            m_closingScreens.append(aux);
            return;
        }
    }
}

int Frame::CloseAllPages()
{
    // Closes the main bar's tabs from last down to index 1, leaving the first tab open. It then
    // closes the auxiliary windows from last to first.
    const QList<int> ids = m_ui->body->GetTabIds();
    for (int i = ids.size() - 1; i >= 1; --i) {
        m_ui->body->CloseTabById(ids.at(i));
    }
    // A copy: each window leaves the list while it closes.
    const QList<AuxiliaryMonitorForm*> screens = m_auxScreens;
    for (int i = screens.size() - 1; i >= 0; --i) {
        screens.at(i)->close_slot();
    }
    return kOk;
}

void Frame::resetAlarmRecordTab()
{
    // Shows the alarm record page, switches it to its latest-records tab, then raises the frame.
    ShowPage(kAlarmRecordPage);
    static_cast<AlarmRecordForm*>(m_pages[kAlarmRecordPage])->ResetTab(AlarmRecordForm::kLatestTab);
    raise();
}

void Frame::OnRecordedPlayBack(QList<VY_ULONGLONG> cameras, VY_TIME_T begin, VY_TIME_T end)
{
    // Goes through showTab_slot so the right check and the current id apply before the cameras and
    // time span reach the playback page.
    showTab_slot(kPlayBackPage);
    static_cast<PlayBackForm*>(m_pages[kPlayBackPage])->OnRecordedPlayBack(cameras, begin, end);
}

void Frame::showAlarmViewSlot()
{
    // The view stays hidden while linked view is off in the pop-up, while the frame is not
    // visible, and during a user switch or lock.
    if (!m_pPop->IsLinkViewOn() || !isVisible() || m_bSwitching) {
        return;
    }
    m_pAlarmView->show();
    m_pAlarmView->raise();
    if (!m_pAlarmView->IsFullScreen()) {
        // Clears the minimised bit and adds active, keeping the other state bits; a full-screen
        // view keeps its state untouched.
        m_pAlarmView->setWindowState((m_pAlarmView->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    }
}

void Frame::showViewSlot(bool on)
{
    // Turning linked view on or off also hides any view on screen; showAlarmViewSlot shows it
    // again on the next request.
    m_pAlarmView->SetLinkedViewEnabled(on);
    m_pAlarmView->hide();
}

void Frame::showMax()
{
    if (m_bMaximised) {
        // Cleared first: the resize that leaving the maximised state brings must not maximise again.
        m_bMaximised = false;
        showNormal();
        m_ui->title->SetMaxState(false);
        move(0, 0);
        return;
    }
    showMaximized();
    // Uses the available area of the screen the frame is on, which excludes areas such as the
    // taskbar. Setting the geometry after showMaximized pins the frame to exactly that area.
    const QRect available = QApplication::desktop()->availableGeometry(this);
    setGeometry(available);
    m_bMaximised = true;
    m_ui->title->SetMaxState(true);
    // Message boxes and notifications are placed by the main window from here on.
    MyMessagBox::SetMainWindow(this, available.width());
    PopInfo::GetInstance()->SetMainWindow(this, available.width());
}

void Frame::showMin()
{
    // The pop-up is a separate tool window, so it is hidden by hand before minimising.
    if (m_pPop->IsShowing()) {
        m_pPop->hide();
    }
    showMinimized();
    Q_EMIT frameMinimizeSignal(m_nCurrentPageId);
}

void Frame::OnVideoFullScreen(bool full)
{
    // The frame hides while a video is full screen and shows again when the video leaves it.
    setVisible(!full);
}

int Frame::RunLoginDialog(bool lock)
{
    // Returns the exec result, where 1 means accepted. It sets m_bSwitching but leaves clearing it
    // to the caller, and the input block exists only while exec runs.
    LoginDlg dialog(true, this);
    if (lock) {
        dialog.SetLockMode();
    }
    m_bSwitching = true;
    int result = 0;
    {
        FrameInputBlock block(this);
        result = dialog.exec();
    }
    return result;
}

void Frame::OnSwitchUser()
{
    // A switch or lock already running makes this request do nothing.
    if (m_bSwitching) {
        return;
    }
    // The outgoing user's state is saved before the dialog, since afterwards the session may name
    // another user.
    SaveUserState();
    if (RunLoginDialog(false) == 1) {
        // Only an accepted login replaces the tabs: the old user's pages close and the new user's
        // saved pages open. A cancelled dialog keeps everything as it was.
        CloseAllPages();
        RestoreUserState();
        UpdateUser();
    }
    m_bSwitching = false;
}

void Frame::OnLockUser()
{
    if (m_bSwitching) {
        return;
    }
    // The result is unused, because a lock only blocks input until the dialog closes.
    RunLoginDialog(true);
    m_bSwitching = false;
}

void Frame::HideAllWindows()
{
    setVisible(false);
    m_pAlarmView->hide();
    for (AuxiliaryMonitorForm* aux : m_auxScreens) {
        aux->hide();
    }
}

void Frame::OnExit()
{
    if (!ConfirmExit()) {
        return;
    }
    // Saving must come before CloseAllPages, because saving reads the open tabs of every window.
    HideAllWindows();
    SaveUserState();
    CloseAllPages();
    QCoreApplication::exit(0);
}

bool Frame::ConfirmExit()
{
    // The exit right is checked first; without it a notice is posted and no question is asked.
    // Otherwise only a Yes answer (1) confirms.
    if (CServiceManager::GetInstance()->SessionQueryUserPermission(kExitRight, kAnyResource) != 1) {
        PostNoPermission();
        return false;
    }
    return MyMessagBox::ShowMessage(kQuestion, tr("Do you want to exit?")) == 1;
}

void Frame::PlacePop()
{
    // Example: with a status strip 1000 wide whose top is at 900 and a pop-up 40 high, the pop-up
    // becomes 988 by 40. Its top-left goes to frame point (6, 860), mapped to screen coordinates,
    // so it sits right above the strip.
    if (m_pPop == nullptr) {
        return;
    }
    const QRect strip = m_ui->status->geometry();
    const int height = m_pPop->height();
    m_pPop->resize(strip.width() - 2 * kPopMargin, height);
    m_pPop->move(mapToGlobal(QPoint(kPopMargin, strip.top() - height)));
}

void Frame::moveEvent(QMoveEvent* /*event*/)
{
    // Keeps the pop-up attached to the frame and tells the first live page about the move.
    PlacePop();
    Q_EMIT frameMoveSignal(m_nCurrentPageId);
}

void Frame::showEvent(QShowEvent* /*event*/)
{
    // Brings back the pop-up that showMin hid, when the pop-up's own state still says it is
    // showing.
    if (m_pPop->IsShowing()) {
        m_pPop->show();
    }
    Q_EMIT frameShowSignal(m_nCurrentPageId);
}

void Frame::resizeEvent(QResizeEvent* /*event*/)
{
    // A maximised frame keeps the available area.
    if (m_bMaximised) {
        const QRect available = QApplication::desktop()->availableGeometry(this);
        if (geometry() != available) {
            showMaximized();
            setGeometry(available);
        }
    }
    // The overlay follows the frame's size only while it is not hidden.
    if (m_pExtraWait != nullptr && !m_pExtraWait->isHidden()) {
        m_pExtraWait->setGeometry(0, 0, width(), height());
    }
    PlacePop();
}

void Frame::closeEvent(QCloseEvent* event)
{
    // Closing the window asks the same question as OnExit. A refused exit ignores the event, and
    // the frame stays open.
    if (!ConfirmExit()) {
        event->ignore();
        return;
    }
    HideAllWindows();
    SaveUserState();
    event->accept();
    QCoreApplication::exit(0);
}

// ---- per-user state

int Frame::SaveUserState()
{
    // The main bar always comes first, then the auxiliary windows in list order; RestoreUserState
    // reopens the first entry in the main bar.
    QList<PageWindowState> windows;
    windows << PageWindowState{m_ui->body->GetTabIds(), m_ui->body->GetCurrentPageId()};
    for (AuxiliaryMonitorForm* aux : m_auxScreens) {
        windows << PageWindowState{aux->GetTabIds(), aux->GetCurrentPageId()};
    }
    QString lastOpen;
    QString current;
    // Encode fills the two strings that are stored as LastOpenPage and CurrentPage.
    PageStateCodec::Encode(windows, lastOpen, current);

    QString group;
    // Each step runs only while the previous one returned kOk, so the first error is kept.
    int result = GuiSettings::UserGroup(CurrentUserName(), group);
    std::unique_ptr<QSettings> settings;
    if (result == GuiSettings::kOk) {
        result = GuiSettings::OpenConfig(settings);
    }
    if (result == GuiSettings::kOk) {
        settings->beginGroup(group);
        settings->setValue(QStringLiteral("LastOpenPage"), lastOpen);
        settings->setValue(QStringLiteral("CurrentPage"), current);
        settings->endGroup();
        result = GuiSettings::Close(settings);
    }
    // The grid layout of an enlarged pane is what the screen keeps.
    for (const int id : kLivePages) {
        static_cast<LiveForm*>(m_pages[id])->RestoreIntLayout();
    }
    const int screens = SaveScreens();
    // A settings error takes precedence over the screen file's result.
    return result != GuiSettings::kOk ? result : screens;
}

int Frame::SaveScreens()
{
    std::unique_ptr<QSettings> settings;
    const int opened = GuiSettings::OpenScreenFile(CurrentUserName(), settings);
    if (opened != GuiSettings::kOk) {
        return opened;
    }
    // Old content is cleared, so the file holds only the four screens written below. Example: pane
    // 3 of service screen 2 is stored in group screen2 under key live3DeviceId.
    settings->clear();
    CServiceManager* service = CServiceManager::GetInstance();
    for (const int screen : kLiveScreens) {
        CLiveStatus panes[kPaneCount];
        service->GetLiveStatus(screen, panes);
        int layout = kDefaultLayout;
        int view = kNoView;
        service->GetLastScreenState(screen, layout, view);
        settings->beginGroup(QStringLiteral("screen%1").arg(screen));
        settings->setValue(QStringLiteral("layout"), layout);
        settings->setValue(QStringLiteral("viewid"), view);
        for (int i = 0; i < kPaneCount; ++i) {
            const CLiveStatus& pane = panes[i];
            settings->setValue(QStringLiteral("live%1PlayType").arg(i), pane.m_nStatus);
            settings->setValue(QStringLiteral("live%1GroupId").arg(i), pane.m_nGroupId);
            settings->setValue(QStringLiteral("live%1DeviceId").arg(i), pane.m_nDevId);
            settings->setValue(QStringLiteral("live%1Stream").arg(i), pane.m_nStream);
            // Stored as a bool, so any non-zero state becomes true.
            settings->setValue(QStringLiteral("live%1Iva").arg(i), pane.m_nIvaState != 0);
        }
        settings->endGroup();
    }
    return GuiSettings::Close(settings);
}

int Frame::RestoreUserState()
{
    QString lastOpen;
    QString current;
    QString group;
    std::unique_ptr<QSettings> settings;
    // If either step fails, nothing is read from the settings.
    if (GuiSettings::UserGroup(CurrentUserName(), group) == GuiSettings::kOk &&
        GuiSettings::OpenConfig(settings) == GuiSettings::kOk) {
        settings->beginGroup(group);
        lastOpen = settings->value(QStringLiteral("LastOpenPage")).toString();
        current = settings->value(QStringLiteral("CurrentPage")).toString();
        settings->endGroup();
        // The settings file is released before any page opens.
        settings.reset();
    }
    QList<PageWindowState> windows;
    PageStateCodec::Decode(lastOpen, current, windows);
    for (int j = 0; j < windows.size(); ++j) {
        const PageWindowState& window = windows.at(j);
        QList<int> ids;
        for (const int id : window.ids) {
            // A page the user may not open is skipped.
            if (CheckPageRight(id) == kOk) {
                ids << id;
            }
        }
        // A current page counts only when it is non-negative and allowed.
        const bool showCurrent = window.current >= 0 && CheckPageRight(window.current) == kOk;
        // The first entry restores into the main bar, and its current page is shown through
        // ShowTabAtEnd.
        if (j == 0) {
            for (const int id : ids) {
                m_ui->body->OpenPage(id, true, false);
            }
            if (showCurrent) {
                m_ui->body->ShowTabAtEnd(window.current);
            }
            continue;
        }
        // An auxiliary window whose pages are all denied is not recreated.
        if (ids.isEmpty()) {
            continue;
        }
        AuxiliaryMonitorForm* aux = AddAuxScreen();
        // The window is shown before its pages open; the saved current page is then brought
        // forward.
        aux->show();
        for (const int id : ids) {
            aux->OpenPage(id);
        }
        if (showCurrent) {
            aux->ShowPage(window.current, true, false);
        }
    }
    return RestoreScreens();
}

int Frame::RestoreScreens()
{
    std::unique_ptr<QSettings> settings;
    // The file may fail to open. In that case settings stays null, and the defaults below still go
    // to the service for every screen.
    const int opened = GuiSettings::OpenScreenFile(CurrentUserName(), settings);
    CServiceManager* service = CServiceManager::GetInstance();
    for (const int screen : kLiveScreens) {
        CLiveStatus panes[kPaneCount];
        int layout = kDefaultLayout;
        int view = kNoView;
        // Missing keys fall back to defaults: layout kDefaultLayout, view kNoView, status
        // kNoStatus, group and device -1, stream kAutoStream, and IVA on.
        if (settings) {
            settings->beginGroup(QStringLiteral("screen%1").arg(screen));
            layout = settings->value(QStringLiteral("layout"), kDefaultLayout).toInt();
            view = settings->value(QStringLiteral("viewid"), kNoView).toInt();
            for (int i = 0; i < kPaneCount; ++i) {
                CLiveStatus& pane = panes[i];
                pane.m_nStatus = settings->value(QStringLiteral("live%1PlayType").arg(i), kNoStatus).toInt();
                pane.m_nGroupId = settings->value(QStringLiteral("live%1GroupId").arg(i), -1).toInt();
                pane.m_nDevId = settings->value(QStringLiteral("live%1DeviceId").arg(i), -1).toInt();
                pane.m_nStream = settings->value(QStringLiteral("live%1Stream").arg(i), kAutoStream).toInt();
                pane.m_nIvaState = settings->value(QStringLiteral("live%1Iva").arg(i), true).toBool() ? 1 : 0;
            }
            settings->endGroup();
        }
        service->SetLastScreenState(screen, layout, view);
        service->SetLiveStatus(screen, panes);
    }
    // The screens are set in the service either way; only the result of opening the file is
    // returned.
    return opened;
}
