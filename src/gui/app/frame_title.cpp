/*
 * Builds the main window's title bar: the application name from the customized settings, the
 * window buttons, the manual button and a system menu on the menu button. The menu's actions are
 * made once in the constructor, and RefreshMenu rebuilds only which of them the menu lists, from
 * the session user's type, the system configuration right and the manual setting. Page actions
 * emit showLiveTab_signals with their page id; menu lock and switch go through single-shot timers
 * before emitting; exit and close emit exit_signal. Presses in the drag area move the whole
 * window.
 */
#include "gui/app/frame_title.h"

#include "api/api_service.h"
#include "common/common_appdir.h"
#include "gui/app/home_btn.h"
#include "gui/app/vy_manager_about_dlg.h"
#include "gui/common/message_box.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/pane/broadcast_dlg.h"
#include "gui/settings/sys_config_dlg.h"
#include "records/api_data_config.h"
#include "ui_frame_title.h"
#include "util/api_util.h"

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

namespace {
constexpr int kLanguageId = 901;
constexpr int kCustomizedId = 900;
constexpr int kOperatorLevel = 2;
constexpr int kSystemConfigRight = 1100;
constexpr unsigned long long kAnyResource = static_cast<unsigned long long>(-1);
// Only ids 0 to 9 have a menu action here, fewer than the frame's 13 page ids.
constexpr int kPageCount = 10;
constexpr int kSystemConfigPage = 9;
constexpr int kPopFailure = 0;
constexpr int kPopInfo = 1;
constexpr int kNotice = 2;

// The code never offered in the language menu.
const char kHiddenLanguage[] = "Chs";
const char kFallbackManual[] = "User_Manual_Eng.pdf";

std::string ProgramFolder()
{
    // The folder is kept in local file-name encoding so it can be joined as a std::string; Decoded
    // turns a joined path back for Qt.
    return QFile::encodeName(CAppDir::Path()).toStdString();
}

QString Decoded(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

CCustomizedInfo ReadCustomized()
{
    CCustomizedInfo info;
    CServiceManager::GetInstance()->GetSysConfig(kCustomizedId, &info);
    return info;
}

// The manual of a language, else the English one. The code enters the name as one component, so it
// cannot lead out of the program folder.
QString ManualPath(const std::string& lang)
{
    const std::string folder = ProgramFolder();
    // An empty join result is treated like a missing file and falls to the English manual.
    const std::string own = CCommonUtil::JoinSafePath(folder, "User_Manual_" + lang + ".pdf");
    if (!own.empty() && QFile::exists(Decoded(own))) {
        return Decoded(own);
    }
    return Decoded(CCommonUtil::JoinSafePath(folder, kFallbackManual));
}

void PostMessage(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}
}  // namespace

FrameTitle::FrameTitle(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::FrameTitle>())
{
    // The slots are bound by the form's names; the style names come afterwards.
    m_ui->setupUi(this);
    m_ui->titleFrame->setObjectName(QStringLiteral("FrameTitle"));
    m_ui->lockBtn->setObjectName(QStringLiteral("FrameLock"));
    m_ui->changeBtn->setObjectName(QStringLiteral("FrameUser"));
    m_ui->sosBtn->setObjectName(QStringLiteral("FrameManual"));
    m_ui->minBtn->setObjectName(QStringLiteral("FrameMin"));
    m_ui->closeBtn->setObjectName(QStringLiteral("FrameClose"));
    m_ui->mainBtn_3->setStyleSheet(QStringLiteral(
        "QPushButton{    background-image:url(:/custom/frame_menu.png);    max-height:26px;    max-width:90px;    "
        "min-height:26px;    min-width:90px;    border:0px;}QPushButton:hover{background-image: "
        "url(:/custom/frame_menu_hot.png);}"));

    const CCustomizedInfo info = ReadCustomized();
    const QString manager = QString::fromStdString(info.m_strManager);
    m_ui->lblAppName->setText(tr("%1 Video Management Software").arg(manager));

    // Read once; choosing a language does not change it, so the check mark keeps showing the
    // language in use.
    CServiceManager::GetInstance()->GetSysConfig(kLanguageId, &m_strCurrentLang);
    m_pressed = false;
    m_maximized = false;

    // Menu lock and switch only start a single-shot timer, so their signal is emitted after the
    // menu's triggered handling returns; starting a running timer restarts it, so repeated
    // triggers within the delay emit once.
    m_pLockTimer = new QTimer(this);
    m_pLockTimer->setObjectName(QStringLiteral("lockTimer"));
    m_pLockTimer->setSingleShot(true);
    m_pLockTimer->setInterval(kMenuActionDelayMs);
    connect(m_pLockTimer, &QTimer::timeout, this, &FrameTitle::on_lockBtn_clicked);
    m_pSwitchTimer = new QTimer(this);
    m_pSwitchTimer->setObjectName(QStringLiteral("switchTimer"));
    m_pSwitchTimer->setSingleShot(true);
    m_pSwitchTimer->setInterval(kMenuActionDelayMs);
    connect(m_pSwitchTimer, &QTimer::timeout, this, &FrameTitle::on_changeBtn_clicked);

    m_pLockAction = new QAction(tr("Lock"), this);
    connect(m_pLockAction, &QAction::triggered, this, &FrameTitle::OnLockUIAction);
    m_pSwitchAction = new QAction(tr("Switch User"), this);
    connect(m_pSwitchAction, &QAction::triggered, this, &FrameTitle::OnSwitchUserAction);
    m_pExitAction = new QAction(tr("Exit"), this);
    connect(m_pExitAction, &QAction::triggered, this, &FrameTitle::exit_signal);

    using PageSlot = void (FrameTitle::*)();
    // Indexed by page id, so the order must follow HomeBtn::GetModuleName's ids; entry 9 goes
    // through the right check of systemcfg_slots instead of a page signal.
    const PageSlot pageSlots[kPageCount] = {
        &FrameTitle::controlPanelTab_slots, &FrameTitle::liveTab_slots,      &FrameTitle::playBackTab_slots,
        &FrameTitle::mapTab_slots,          &FrameTitle::devManageTab_slots, &FrameTitle::alarmConfigTab_slots,
        &FrameTitle::userManageTab_slots,   &FrameTitle::logTab_slots,       &FrameTitle::alarmRecTab_slots,
        &FrameTitle::systemcfg_slots,
    };
    for (int page = 0; page < kPageCount; ++page) {
        m_pPageActions[page] = new QAction(HomeBtn::GetModuleName(page), this);
        connect(m_pPageActions[page], &QAction::triggered, this, pageSlots[page]);
    }
    m_pManualAction = new QAction(tr("User Manual"), this);
    connect(m_pManualAction, &QAction::triggered, this, &FrameTitle::userManual_slots);
    m_pAboutAction = new QAction(tr("About %1").arg(manager), this);
    connect(m_pAboutAction, &QAction::triggered, this, &FrameTitle::aboutVyManagerWnd_slots);
    m_pLangAction = new QAction(tr("Language"), this);
    m_pLangMenu = new QMenu(this);

    m_pLangGroup = new QActionGroup(this);
    m_pLangGroup->setExclusive(true);
    connect(m_pLangGroup, &QActionGroup::triggered, this, &FrameTitle::OnClickLang);
    FillLanguageMenu();
    CheckCurrentLang();
    m_pLangAction->setMenu(m_pLangMenu);

    RefreshMenu();

    // The close button and the menu's Exit both emit exit_signal, so whatever handles that signal
    // decides whether the program ends.
    connect(m_ui->closeBtn, &QPushButton::clicked, this, &FrameTitle::exit_signal);
    connect(m_ui->maxBtn, &QPushButton::clicked, this, &FrameTitle::showMax);
    connect(m_ui->minBtn, &QPushButton::clicked, this, &FrameTitle::showMin);
    connect(m_ui->sosBtn, &QPushButton::clicked, this, &FrameTitle::userManual_slots);

    // A value of 0 hides the button; RefreshMenu lists the manual only for 1, so any other value
    // keeps the button but drops the menu entry.
    if (info.m_nUserManual == 0) {
        m_ui->sosBtn->hide();
    }
}

FrameTitle::~FrameTitle()
{
    // The button must not point at its menu while the menu goes.
    m_ui->mainBtn_3->setMenu(nullptr);
}

void FrameTitle::RefreshMenu()
{
    CServiceManager* service = CServiceManager::GetInstance();
    int level = -1;
    service->SessionGetCurrentUsertype(&level);
    // Only a result of 1 counts as granted; any other result hides the system configuration entry.
    const bool systemConfig = service->SessionQueryUserPermission(kSystemConfigRight, kAnyResource) == 1;
    const CCustomizedInfo info = ReadCustomized();

    // A fresh menu each refresh; moving it into m_pSystemMenu after setMenu frees the old menu
    // only once the button points at the new one, while the actions, owned by the title bar,
    // outlive it.
    auto menu = std::make_unique<QMenu>();
    menu->addAction(m_pLockAction);
    menu->addAction(m_pSwitchAction);
    menu->addSeparator();
    for (int page = 0; page <= 3; ++page) {
        menu->addAction(m_pPageActions[page]);
    }
    menu->addSeparator();
    // An operator, type 2, never sees device management (id 4); a failed type query leaves level
    // at -1, which shows it.
    if (level != kOperatorLevel) {
        menu->addAction(m_pPageActions[4]);
    }
    for (int page = 5; page <= 8; ++page) {
        menu->addAction(m_pPageActions[page]);
    }
    if (systemConfig) {
        menu->addAction(m_pPageActions[kSystemConfigPage]);
    }
    menu->addSeparator();
    if (info.m_nUserManual == 1) {
        menu->addAction(m_pManualAction);
    }
    menu->addAction(m_pAboutAction);
    menu->addAction(m_pLangAction);
    menu->addSeparator();
    menu->addAction(m_pExitAction);

    m_ui->mainBtn_3->setMenu(menu.get());
    m_pSystemMenu = std::move(menu);
}

void FrameTitle::SetMaxState(bool maximized)
{
    m_maximized = maximized;
    // True picks the restore pictures, e.g. frame_restore_inactive.png, false the max ones.
    const QString state = maximized ? QStringLiteral("restore") : QStringLiteral("max");
    m_ui->maxBtn->setStyleSheet(
        QStringLiteral("QPushButton{min-width:24px;max-width:24px;min-height:24px;max-height:24px;border:0px;"
                       "background-image:url(:/png/frame_%1_inactive.png);}"
                       "QPushButton:hover,QPushButton:pressed{background-image:url(:/png/frame_%1_active.png);}")
            .arg(state));
}

void FrameTitle::controlPanelTab_slots()
{
    Q_EMIT showLiveTab_signals(0);
}

void FrameTitle::liveTab_slots()
{
    Q_EMIT showLiveTab_signals(1);
}

void FrameTitle::playBackTab_slots()
{
    Q_EMIT showLiveTab_signals(2);
}

void FrameTitle::mapTab_slots()
{
    Q_EMIT showLiveTab_signals(3);
}

void FrameTitle::devManageTab_slots()
{
    Q_EMIT showLiveTab_signals(4);
}

void FrameTitle::alarmConfigTab_slots()
{
    Q_EMIT showLiveTab_signals(5);
}

void FrameTitle::userManageTab_slots()
{
    Q_EMIT showLiveTab_signals(6);
}

void FrameTitle::logTab_slots()
{
    Q_EMIT showLiveTab_signals(7);
}

void FrameTitle::alarmRecTab_slots()
{
    Q_EMIT showLiveTab_signals(8);
}

void FrameTitle::wallTab_slots() {}

void FrameTitle::recPlanTab_slots() {}

void FrameTitle::systemcfg_slots()
{
    // The menu follows the rights of the last refresh; the right may have gone since.
    if (CServiceManager::GetInstance()->SessionQueryUserPermission(kSystemConfigRight, kAnyResource) != 1) {
        MyMessagBox::ShowMessage(kNotice, tr("You do not have permission for this operation."));
        return;
    }
    // Page 9 never becomes a tab: it runs here as a modal dialog.
    SysConfigDlg dialog(0, this);
    dialog.exec();
}

void FrameTitle::userManual_slots()
{
    // A local-file URL keeps '#', '?' and '%' of folder names as part of the path.
    QDesktopServices::openUrl(QUrl::fromLocalFile(ManualPath(m_strCurrentLang)));
}

void FrameTitle::aboutVyManagerWnd_slots()
{
    VyManagerAboutDlg dialog(this);
    dialog.exec();
}

void FrameTitle::broadcast_slots()
{
    BroadcastDlg dialog(this);
    dialog.exec();
}

void FrameTitle::on_changeBtn_clicked()
{
    Q_EMIT switch_user();
}

void FrameTitle::on_lockBtn_clicked()
{
    Q_EMIT lock_user();
}

void FrameTitle::OnSwitchUserAction()
{
    m_pSwitchTimer->start();
}

void FrameTitle::OnLockUIAction()
{
    m_pLockTimer->start();
}

void FrameTitle::OnClickLang(QAction* action)
{
    const auto found = m_oLangMap.constFind(action);
    // Only actions made by FillLanguageMenu are in the map; choosing the language already in use
    // stores nothing.
    if (found == m_oLangMap.constEnd()) {
        return;
    }
    std::string code = found.value();
    if (code == m_strCurrentLang) {
        return;
    }
    // A failure code becomes text for a failure pop-up; success posts an info pop-up. Either way
    // m_strCurrentLang keeps the old code.
    const int result = CServiceManager::GetInstance()->SetSysConfig(kLanguageId, &code);
    if (result != 0) {
        PostMessage(kPopFailure, TxtErrCode::GetInstance()->GetText(result));
    } else {
        PostMessage(kPopInfo, tr("You have changed the system language. The new language will take effect after "
                                 "your next login."));
    }
    // The language in use stays checked until the next start loads the stored one.
    CheckCurrentLang();
}

// The events stay with the title bar: the window behind it must not take a drag for its own.
void FrameTitle::mousePressEvent(QMouseEvent* event)
{
    // Only presses left of the button zone start a drag; m_dragOrigin then holds the last global
    // position.
    if (InDragArea(event->pos())) {
        m_dragOrigin = event->globalPos();
        m_pressed = true;
    }
}

void FrameTitle::mouseMoveEvent(QMouseEvent* event)
{
    // Each move shifts the top-level window by the distance since the previous event and resets
    // the origin, so steps add up: a press at (100, 10) dragged to (130, 25) moves it by (30, 15).
    // Nothing moves while maximised.
    if ((event->buttons() & Qt::LeftButton) && m_pressed && !m_maximized) {
        QWidget* top = window();
        const QPoint delta = event->globalPos() - m_dragOrigin;
        top->move(top->pos() + delta);
        m_dragOrigin = event->globalPos();
    }
}

void FrameTitle::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    // Any button's release ends the drag.
    m_pressed = false;
}

void FrameTitle::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (InDragArea(event->pos())) {
        // A double click in the drag area asks the frame to toggle maximised.
        Q_EMIT showMax();
    }
}

bool FrameTitle::InDragArea(const QPoint& pos) const
{
    // The rightmost kButtonZone pixels hold the buttons: with width 1000 and a zone of 200, x 799
    // is in the drag area, x 800 is not.
    return pos.x() + kButtonZone < width();
}

void FrameTitle::FillLanguageMenu()
{
    const CCustomizedInfo info = ReadCustomized();
    const std::string langFolder = ProgramFolder() + "/lang";
    // A std::map iterates in ascending order of the code.
    for (const auto& entry : info.m_oLanguageMap) {
        const std::string& code = entry.first;
        if (code == kHiddenLanguage) {
            continue;
        }
        const std::string file = CCommonUtil::JoinSafePath(langFolder, "lang_" + code + ".qm");
        // A failed join, or a translation file that is missing or empty (size 0), leaves the
        // language out of the menu.
        if (file.empty() || QFileInfo(Decoded(file)).size() <= 0) {
            continue;
        }
        auto* action = new QAction(QString::fromStdString(entry.second), this);
        action->setCheckable(true);
        m_pLangGroup->addAction(action);
        m_pLangMenu->addAction(action);
        // Ties each action to its code for OnClickLang and CheckCurrentLang.
        m_oLangMap.insert(action, code);
    }
}

void FrameTitle::CheckCurrentLang()
{
    // The first action whose code matches is checked, and the exclusive group clears the others.
    for (auto it = m_oLangMap.constBegin(); it != m_oLangMap.constEnd(); ++it) {
        if (it.value() == m_strCurrentLang) {
            it.key()->setChecked(true);
            return;
        }
    }
    // The language in use has no entry: no entry shows a check mark.
    if (QAction* checked = m_pLangGroup->checkedAction()) {
        // An exclusive group does not let its checked action be cleared directly, so exclusivity
        // is lifted for the change.
        m_pLangGroup->setExclusive(false);
        checked->setChecked(false);
        m_pLangGroup->setExclusive(true);
    }
}
