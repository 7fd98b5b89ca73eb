/*
 * Runs the alarm page, which has a "latest" tab fed by service notifications and a paged, filtered
 * history tab. Notifications reach Update, pass through the relay channel and land in
 * OnAlarmReport or OnAlarmSoundReport. Latest alarms collect in the bounded m_oLatest list and
 * reach their model only on a delayed refresh or a show. A history query sends the filter's
 * condition to AlarmQueryElement for a record count, then refreshBtnData reads one page into
 * m_oHistory, which the history model is given by address. Acknowledgement goes through one shared
 * confirm dialog, whose signals prune the latest list and re-query the history, and export runs as
 * a task.
 */
#include "gui/alarm/alarm_record_form.h"

#include "api/api_service.h"
#include "gui/alarm/alarm_delegate.h"
#include "gui/alarm/alarm_export_thread.h"
#include "gui/alarm/alarm_history_model_ex.h"
#include "gui/alarm/alarm_history_query.h"
#include "gui/alarm/alarm_record_confirm_dlg.h"
#include "gui/alarm/alarm_record_history_detail_info_dlg.h"
#include "gui/alarm/alarm_record_model_ex.h"
#include "gui/alarm/alarm_record_view_ex.h"
#include "gui/alarm/alarm_texts.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/q_no_focus_delegate.h"
#include "gui/common/relay_channel.h"
#include "gui/common/sub_tab_widget.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/txt_rc.h"
#include "records/api_data_alarm.h"
#include "records/api_data_config.h"
#include "records/api_data_tables.h"
#include "ui_alarm_record_form.h"

#include <QDate>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QHeaderView>
#include <QIntValidator>
#include <QListView>
#include <QTimer>

#include <iterator>
#include <list>

namespace {

// Config id used with GetSysConfig and SetSysConfig to read and save the CAlarmParam that holds
// the alarm-sound switch.
constexpr int kAlarmConfig = 200;
// Update drops every alarm whose type equals this value before it reaches the relay channel.
constexpr int kIgnoredType = 0x80004;
// Message kinds handed to PopMsg: failures use 0, notices use 1.
constexpr int kKindFailure = 0;
constexpr int kKindInfo = 1;
constexpr int kDevNameMax = 32;
constexpr int kPageEditMinWidth = 40;
// Index 1 of the per-page combo, which is its "20" entry.
constexpr int kDefaultPerPageIndex = 1;
// All bits set; passed as the resource of the acknowledge permission query.
constexpr VY_ULONGLONG kAnyResource = static_cast<VY_ULONGLONG>(-1);
// Starting column widths; SizeColumns only ever widens them. The latest view has six columns and
// the history view has nine.
constexpr int kLatestWidths[] = {20, 150, 200, 200, 150, 150};
constexpr int kHistoryWidths[] = {25, 150, 150, 190, 100, 150, 190, 130, 150};
constexpr int kPageEditMaxWidth = 60;
constexpr int kCellPadding = 16;

// No narrower than its header, nor than an alarm time in the font in force.
void SizeColumns(QTableView* view, const int* widths, int count)
{
    QHeaderView* header = view->horizontalHeader();
    // Width of a full "yyyy-MM-dd hh:mm:ss" sample in the view's font plus 16 pixels of padding,
    // so a time cell is never cut.
    const int timeWidth = view->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + kCellPadding;
    for (int column = 0; column < count; ++column) {
        // For example, a preset width of 150 and a header hint of 170 give 170.
        int width = qMax(widths[column], header->sectionSizeHint(column));
        // Columns 1 and 8 get the time width. The latest view has only six columns, so only its
        // column 1 is widened this way.
        if (column == 1 || column == 8) {
            width = qMax(width, timeWidth);
        }
        view->setColumnWidth(column, width);
    }
}

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

// Queues a pop-up message with an empty extra string and -1.
void Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

// Builds the sound button's style sheet. For example, on=true gives alarm_sound_on.png normally
// and alarm_sound_on_hot.png on hover.
QString SoundStyle(bool on)
{
    const QString normal =
        on ? QStringLiteral(":/png/alarm_sound_on.png") : QStringLiteral(":/png/alarm_sound_off.png");
    const QString hot =
        on ? QStringLiteral(":/png/alarm_sound_on_hot.png") : QStringLiteral(":/png/alarm_sound_off_hot.png");
    return QStringLiteral("QPushButton{background-image: url(%1);border:0px;}").arg(normal) +
           QString(37, QLatin1Char(' ')) + QStringLiteral("QPushButton:hover{background-image: url(%1);}").arg(hot);
}

}  // namespace

AlarmRecordForm::AlarmRecordForm(QWidget* parent) : PageForm(parent), m_ui(new Ui::AlarmRecordForm)
{
    m_ui->setupUi(this);
    // SetupForm runs first so the combos hold their entries before their widths are measured
    // below.
    SetupForm();
    // A filter box is as wide as its longest entry where the form's 150 pixels are too few.
    for (QComboBox* box : {m_ui->alarmTypeCombo, m_ui->alarmLevelCombo, m_ui->alarmStatusCombo, m_ui->triggeredCombo}) {
        box->ensurePolished();
        // For example, a box limited to 150 whose longest entry needs 180 is fixed at 180.
        box->setFixedWidth(qMax(box->maximumWidth(), box->minimumSizeHint().width()));
    }

    // The dialogs, models and timer must all exist before ConnectSlots, which connects to each of
    // them.
    m_pConfirmDlg = new AlarmRecordConfirmDlg(this);
    m_pDetailDlg = new ALarmRecordHistoryDetailInfoDlg(this);

    m_pLatestModel = new ALarmRecordModelEx(m_ui->latestTableView, nullptr);
    m_ui->latestTableView->setModel(m_pLatestModel);
    auto* latestDelegate = new AlarmDelegate(m_ui->latestTableView);
    latestDelegate->setParent(m_ui->latestTableView);
    m_ui->latestTableView->setItemDelegate(latestDelegate);
    m_ui->latestTableView->SetCheckable(true);
    SizeColumns(m_ui->latestTableView, kLatestWidths, static_cast<int>(std::size(kLatestWidths)));
    // Newest first until the operator sorts otherwise.
    m_ui->latestTableView->horizontalHeader()->setSortIndicator(m_nLatestSortColumn, Qt::DescendingOrder);

    // The history model is given m_oHistory's address, so new rows reach the view by replacing
    // m_oHistory and calling RefreshAll.
    m_pHistoryModel = new ALarmHistoryModelEx(m_ui->hitoryTableView, &m_oHistory, nullptr);
    m_ui->hitoryTableView->setModel(m_pHistoryModel);
    auto* historyDelegate = new QNoFocusDelegate();
    historyDelegate->setParent(m_ui->hitoryTableView);
    m_ui->hitoryTableView->setItemDelegate(historyDelegate);
    m_ui->hitoryTableView->SetCheckable(true);
    SizeColumns(m_ui->hitoryTableView, kHistoryWidths, static_cast<int>(std::size(kHistoryWidths)));

    // The timer has no parent, which is why the destructor deletes it itself.
    m_pRefreshTimer = new QTimer();
    m_pRefreshTimer->setSingleShot(true);
    m_pRefreshTimer->setInterval(kRefreshDelayMs);

    ConnectSlots();

    m_pTabs = new CSubTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("CustomTabWidget"));
    m_ui->horizontalLayout->addWidget(m_pTabs);
    m_pTabs->AddTab(tr("Latest Alarm"), m_ui->alarm_frameLeft);
    m_pTabs->AddTab(tr("History"), m_ui->alarm_frameRight);
    m_pTabs->SetCurrentTab(kLatestTab);

    m_ui->pageEdit->setText(QStringLiteral("1"));
    // The validator accepts any integer, so CurrentPage and refreshBtnData still bring the text
    // into the page range.
    m_ui->pageEdit->setValidator(new QIntValidator(m_ui->pageEdit));

    for (QComboBox* box : {m_ui->alarmLevelCombo, m_ui->alarmTypeCombo, m_ui->alarmStatusCombo,
                           static_cast<QComboBox*>(m_ui->configUserCombo), m_ui->triggeredCombo}) {
        // Index -1 leaves every filter box blank. ReadFilter passes that index on unchanged.
        box->setCurrentIndex(-1);
    }
    const QDate today = QDate::currentDate();
    // The default time window runs from today 00:00 to tomorrow 00:00.
    m_ui->startDateTimeEdit->setDateTime(QDateTime(today, QTime(0, 0)));
    m_ui->endDateTimeEdit->setDateTime(QDateTime(today.addDays(1), QTime(0, 0)));
    m_ui->pageEdit->setMinimumWidth(kPageEditMinWidth);
    m_ui->pageEdit->setMaximumWidth(kPageEditMaxWidth);
    // Whole captions and a whole date and time in the font in force: a box is as high as its caption
    // where that needs more than the form's 16 pixels.
    for (QCheckBox* box :
         {m_ui->devNameCheckBox, m_ui->alarmTypeCheckBox, m_ui->configUserCheckBox, m_ui->alarmLevelCheckBox,
          m_ui->alarmStatusCheckBox, m_ui->triggeredCheckBox, m_ui->timeCheckBox}) {
        box->ensurePolished();
        box->setMinimumWidth(qMax(box->minimumWidth(), box->sizeHint().width()));
        box->setMaximumHeight(qMax(box->maximumHeight(), box->sizeHint().height()));
    }
    for (QDateTimeEdit* edit : {m_ui->startDateTimeEdit, m_ui->endDateTimeEdit}) {
        edit->setFixedWidth(qMax(edit->width(), edit->sizeHint().width()));
    }
    // 20 rows per page; its change signal reads page 1 once the first query has run.
    m_ui->perPageNumberCombo->setCurrentIndex(kDefaultPerPageIndex);

    m_ui->historyPlayRecordBtn->hide();
    m_ui->triggeredCheckBox->hide();
    m_ui->triggeredCombo->hide();

    // The channel is open before the page attaches, so no alarm notified in between is lost.
    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::alarm_report, this, &AlarmRecordForm::OnAlarmReport);
    connect(m_pRelay, &RelayChannel::value_report, this, &AlarmRecordForm::OnAlarmSoundReport);
    // The report sets m_bAlarmSoundOn, and this signal then repaints the button from the new
    // value.
    connect(this, &AlarmRecordForm::alarmSound_changed, this, &AlarmRecordForm::UpdateAlarmSound);
    // Attaching comes after m_pRelay exists because both Update overloads post into it.
    Service()->AlarmAttachEvent(this);
    Service()->AlarmSoundAttachEvent(this);

    CAlarmParam config;
    // The stored switch sets the button's first look before any report arrives.
    Service()->GetSysConfig(kAlarmConfig, &config);
    m_bAlarmSoundOn = config.m_nOpenAlarm != 0;
    UpdateAlarmSound();
}

AlarmRecordForm::~AlarmRecordForm()
{
    // No Update may arrive once the page starts to go; what is on its way dies with the channel.
    Service()->AlarmSoundDetachEvent(this);
    Service()->AlarmDetachEvent(this);
    m_pRelay->Close();
    // Slots are cut from widgets that still live while the page is being torn down, so none of
    // them runs on a half-destroyed page.
    for (QObject* child : {static_cast<QObject*>(m_ui->latestTableView), static_cast<QObject*>(m_ui->hitoryTableView),
                           static_cast<QObject*>(m_ui->latestTableView->horizontalHeader()),
                           static_cast<QObject*>(m_ui->hitoryTableView->horizontalHeader()),
                           static_cast<QObject*>(m_ui->perPageNumberCombo), static_cast<QObject*>(m_ui->pageEdit)}) {
        child->disconnect(this);
    }
    delete m_pRefreshTimer;
    // The views go with the page; their models after them.
    m_ui->latestTableView->setModel(nullptr);
    m_ui->hitoryTableView->setModel(nullptr);
    delete m_pLatestModel;
    delete m_pHistoryModel;
    delete m_ui;
}

void AlarmRecordForm::SetupForm()
{
    m_ui->perPageNumberCombo->addItem(QStringLiteral("10"), 10);
    m_ui->perPageNumberCombo->addItem(QStringLiteral("20"), 20);
    m_ui->perPageNumberCombo->addItem(QStringLiteral("30"), 30);
    // Index 0 is set here before ConnectSlots, so no slot runs. The constructor's later move to
    // index 1 does fire perPageChangedResetBtn_slot, but at that point it only sets page 1,
    // because no query has run yet.
    m_ui->perPageNumberCombo->setCurrentIndex(0);

    m_ui->latestConfirmBTN->setObjectName(QStringLiteral("btnPublic"));
    m_ui->alarm_frameRight->setObjectName(QStringLiteral("PanelBackgroud1"));
    for (QWidget* button : {m_ui->queryBtn, m_ui->resetBtn, m_ui->historyDetailInfoBtn, m_ui->historyConfirmBtn,
                            m_ui->historyPlayRecordBtn, m_ui->exportBtn}) {
        button->setObjectName(QStringLiteral("btnPublic"));
    }
    for (QComboBox* box : {m_ui->alarmTypeCombo, static_cast<QComboBox*>(m_ui->configUserCombo), m_ui->alarmLevelCombo,
                           m_ui->alarmStatusCombo, m_ui->triggeredCombo, m_ui->perPageNumberCombo}) {
        box->setObjectName(QStringLiteral("combPublic"));
        box->setView(new QListView(box));
    }
    m_ui->startDateTimeEdit->setObjectName(QStringLiteral("NoPopupDateTimeEdit"));
    m_ui->endDateTimeEdit->setObjectName(QStringLiteral("NoPopupDateTimeEdit"));
    m_ui->homeBtn->setObjectName(QStringLiteral("FirstPage"));
    m_ui->prevBtn->setObjectName(QStringLiteral("PrevPage"));
    m_ui->nextBtn->setObjectName(QStringLiteral("NextPage"));
    m_ui->lastBtn->setObjectName(QStringLiteral("LastPage"));
    m_ui->refreshBtn->setObjectName(QStringLiteral("RefreshPage"));
    // Device names are limited to 32 characters of text.
    m_ui->devNameEdit->SetType(VyEdit::TypeText, kDevNameMax, 0);

    // The type combo's index i shows the capability ALARM_CAPABILITY_SET[i], and the level combo's
    // index equals the level, 0 to 4.
    for (int i = 0; i < ALARM_CAPABILITY_COUNT; ++i) {
        m_ui->alarmTypeCombo->addItem(AlarmTypeToText(ALARM_CAPABILITY_SET[i]));
    }
    for (int level = 0; level <= 4; ++level) {
        m_ui->alarmLevelCombo->addItem(AlarmLevelToText(level));
    }
    m_ui->alarmStatusCombo->addItem(AlarmStatusToText(0));
    m_ui->alarmStatusCombo->addItem(AlarmStatusToText(1));
}

void AlarmRecordForm::ConnectSlots()
{
    connect(m_pRefreshTimer, &QTimer::timeout, this, &AlarmRecordForm::OnRefreshAllDelay);
    connect(m_ui->latestConfirmBTN, &QPushButton::clicked, this, &AlarmRecordForm::latestConfirmBtn_slot);
    connect(m_ui->latestTableView, &QAbstractItemView::doubleClicked, this, &AlarmRecordForm::doubleClickedLatest_slot);
    connect(m_ui->historyConfirmBtn, &QPushButton::clicked, this, &AlarmRecordForm::historyConfirmBtn_slot);
    connect(m_ui->historyDetailInfoBtn, &QPushButton::clicked, this, &AlarmRecordForm::historyDetailBtn_slot);
    connect(m_ui->hitoryTableView, &QAbstractItemView::doubleClicked, this,
            &AlarmRecordForm::doubleClickedHistory_slot);
    connect(m_pConfirmDlg, &AlarmRecordConfirmDlg::removeData_sig, this, &AlarmRecordForm::removeData_slot);
    connect(m_pConfirmDlg, &AlarmRecordConfirmDlg::addData_sig, this, &AlarmRecordForm::addDataToHistory_slot);
    connect(m_ui->historyPlayRecordBtn, &QPushButton::clicked, this, &AlarmRecordForm::playRecordBtn_slot);
    connect(m_ui->latestTableView->horizontalHeader(), &QHeaderView::sectionPressed, this,
            &AlarmRecordForm::onLateViewHeaderClicked);
    connect(m_ui->hitoryTableView->horizontalHeader(), &QHeaderView::sectionPressed, this,
            &AlarmRecordForm::onHistoryViewHeaderClicked);
    connect(m_ui->latestTableView, &QAbstractItemView::entered, this, &AlarmRecordForm::mouseEnterLatestTableView);
    connect(m_ui->hitoryTableView, &QAbstractItemView::entered, this, &AlarmRecordForm::mouseEnterHitoryTableView);
    connect(m_ui->btnAlarmSound, &QPushButton::clicked, this, &AlarmRecordForm::OnClickAlarmSound);
    connect(m_ui->latestTableView, &AlarmRecordViewEx::openPreviewSig, m_pLatestModel,
            &ALarmRecordModelEx::openPreviewSlot);
    connect(m_ui->latestTableView, &AlarmRecordViewEx::hideViewSig, m_pLatestModel, &ALarmRecordModelEx::hideViewSlot);

    // Only the query button goes through OnQueryClicked, which resets the page to 1. Every other
    // path into queryBtn_slot keeps the typed page.
    connect(m_ui->queryBtn, &QPushButton::clicked, this, &AlarmRecordForm::OnQueryClicked);
    connect(m_ui->refreshBtn, &QPushButton::clicked, this, &AlarmRecordForm::refreshBtnData);
    connect(m_ui->homeBtn, &QPushButton::clicked, this, &AlarmRecordForm::homBtnClicked);
    connect(m_ui->prevBtn, &QPushButton::clicked, this, &AlarmRecordForm::prevBtnClicked);
    connect(m_ui->nextBtn, &QPushButton::clicked, this, &AlarmRecordForm::nextBtnClicked);
    connect(m_ui->lastBtn, &QPushButton::clicked, this, &AlarmRecordForm::lastBtnClicked);
    connect(m_ui->pageEdit, &QLineEdit::editingFinished, this, &AlarmRecordForm::setCurrentPage);
    connect(m_ui->perPageNumberCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AlarmRecordForm::perPageChangedResetBtn_slot);
    connect(m_ui->devNameCheckBox, &QCheckBox::clicked, this, &AlarmRecordForm::setDevName_slot);
    connect(m_ui->alarmTypeCheckBox, &QCheckBox::clicked, this, &AlarmRecordForm::setALarmType_slot);
    connect(m_ui->configUserCheckBox, &QCheckBox::clicked, this, &AlarmRecordForm::setConfigUser_slot);
    connect(m_ui->alarmLevelCheckBox, &QCheckBox::clicked, this, &AlarmRecordForm::setAlarmLevel_slot);
    connect(m_ui->alarmStatusCheckBox, &QCheckBox::clicked, this, &AlarmRecordForm::setAlarmStatus_slot);
    connect(m_ui->triggeredCheckBox, &QCheckBox::clicked, this, &AlarmRecordForm::setTriggeredRec_slot);
    connect(m_ui->timeCheckBox, &QCheckBox::clicked, this, &AlarmRecordForm::setTimeEnableed_slot);
    connect(m_ui->resetBtn, &QPushButton::clicked, this, &AlarmRecordForm::resetBtn_slot);
    connect(m_ui->exportBtn, &QPushButton::clicked, this, &AlarmRecordForm::exportFileBtn_slot);
}

int AlarmRecordForm::ResetTab(int tab)
{
    // Any tab other than the two known ones is refused with kErrBadTab, and the current tab does
    // not change.
    if (tab != kLatestTab && tab != kHistoryTab) {
        return kErrBadTab;
    }
    if (tab == kHistoryTab) {
        // The first visit to History runs the query. Later visits re-query only when the page is
        // "1" and the per-page combo is at index 0 (10 rows), so another page the operator has
        // open is left alone.
        if (!m_bQueried) {
            EnsureQueried();
        } else if (m_ui->pageEdit->text() == QStringLiteral("1") && m_ui->perPageNumberCombo->currentIndex() == 0) {
            queryBtn_slot();
        }
    }
    m_pTabs->SetCurrentTab(tab);
    return kOk;
}

int AlarmRecordForm::GetCurrentTab() const
{
    return m_pTabs->GetCurrentIndex();
}

void AlarmRecordForm::ResetForUser()
{
    // Only a permission result of 1 enables the two acknowledge buttons; any other result disables
    // both.
    const bool allowed = Service()->SessionQueryUserPermission(kRightAcknowledge, kAnyResource) == 1;
    TxtRc::SetWidgetRight(m_ui->latestConfirmBTN, allowed);
    TxtRc::SetWidgetRight(m_ui->historyConfirmBtn, allowed);
}

void AlarmRecordForm::Update(const CAlarmBean& alarm)
{
    if (alarm.m_nAlarmType == kIgnoredType) {
        return;
    }
    // The alarm only goes through the relay channel here. m_oLatest itself changes in
    // OnAlarmReport.
    m_pRelay->Post(alarm);
}

void AlarmRecordForm::Update(const int& openAlarm)
{
    m_pRelay->Post(openAlarm);
}

void AlarmRecordForm::showEvent(QShowEvent* event)
{
    // While the page is hidden no refresh timer starts, so showing it hands the model everything
    // gathered meanwhile. The first show also runs the history query once.
    OnRefreshAllDelay();
    EnsureQueried();
    PageForm::showEvent(event);
}

void AlarmRecordForm::EnsureQueried()
{
    if (m_bQueried) {
        return;
    }
    // The flag is set before the query, so a failing query is not retried on each show.
    m_bQueried = true;
    queryBtn_slot();
}

// ---- Latest alarms

void AlarmRecordForm::OnAlarmReport(const CAlarmBean& alarm)
{
    // The model keeps the rows the view paints until the delayed refresh hands it the new list, sorted:
    // a double click or a check in between acts on the alarm shown under the mouse.
    m_oLatest.append(alarm);
    // The earliest arrival is dropped first. For example, with kMaxLatest alarms held, the next
    // one pushes out the first in the list.
    while (m_oLatest.size() > kMaxLatest) {
        m_oLatest.removeFirst();
    }
    // One pending timer covers a burst of alarms: those arriving within kRefreshDelayMs lead to a
    // single refresh.
    if (isVisible() && !m_bRefreshPending) {
        m_bRefreshPending = true;
        m_pRefreshTimer->start(kRefreshDelayMs);
    }
}

void AlarmRecordForm::OnRefreshAllDelay()
{
    m_bRefreshPending = false;
    // Stopping the timer matters when this is called directly, from a show or a removal, so a
    // timer already running adds no second refresh.
    m_pRefreshTimer->stop();
    m_pLatestModel->SetRows(m_oLatest);
    // Rows are sorted by the last pressed header column, in the order the header's indicator
    // shows.
    m_pLatestModel->sort(m_nLatestSortColumn, m_ui->latestTableView->horizontalHeader()->sortIndicatorOrder());
    // An alarm pushed out of the kept 300 takes its check along: no button reaches an alarm not listed.
    m_pLatestModel->RefreshList();
}

void AlarmRecordForm::onLateViewHeaderClicked(int column)
{
    // A press on column 0 also becomes the sort column as well as toggling every check.
    m_nLatestSortColumn = column;
    if (column == 0) {
        m_pLatestModel->ToggleCheckAll();
    }
}

void AlarmRecordForm::onHistoryViewHeaderClicked(int column)
{
    if (column == 0) {
        m_pHistoryModel->ToggleCheckAll();
    }
}

void AlarmRecordForm::mouseEnterLatestTableView(const QModelIndex& index)
{
    m_pLatestModel->SetHoverRow(index.row());
}

void AlarmRecordForm::mouseEnterHitoryTableView(const QModelIndex& index)
{
    m_pHistoryModel->SetHoverRow(index.row());
}

void AlarmRecordForm::RunConfirm(const std::list<int>& ids)
{
    // The remark is cleared before the ids are set, and exec() blocks. The dialog's signals update
    // this page before it returns.
    m_pConfirmDlg->ClearRemarks();
    m_pConfirmDlg->SetAlarmIds(ids);
    m_pConfirmDlg->exec();
}

void AlarmRecordForm::latestConfirmBtn_slot()
{
    const QList<int> checked = m_pLatestModel->CheckedShown();
    if (checked.isEmpty()) {
        Post(kKindInfo, tr("Please select a record."));
        return;
    }
    RunConfirm(std::list<int>(checked.begin(), checked.end()));
}

void AlarmRecordForm::doubleClickedLatest_slot(const QModelIndex& index)
{
    const QList<CAlarmBean>& rows = m_pLatestModel->GetRows();
    // The row indexes the model's rows, which can lag behind m_oLatest until the next refresh, so
    // the bound comes from the model.
    if (!index.isValid() || index.row() >= rows.size()) {
        return;
    }
    RunConfirm(std::list<int>{rows.at(index.row()).m_nAlarmId});
}

void AlarmRecordForm::removeData_slot()
{
    // Exactly the alarms just acknowledged leave the latest list and lose their checks.
    for (const int id : m_pConfirmDlg->GetAlarmIds()) {
        // Only the first entry with each id is removed from m_oLatest.
        for (int i = 0; i < m_oLatest.size(); ++i) {
            if (m_oLatest.at(i).m_nAlarmId == id) {
                m_oLatest.removeAt(i);
                break;
            }
        }
        m_pLatestModel->Checked().Uncheck(id);
    }
    // The refresh runs at once, so acknowledged rows vanish without waiting for the timer.
    OnRefreshAllDelay();
}

void AlarmRecordForm::addDataToHistory_slot()
{
    // The page text is kept, because m_bQueryFromButton is false here, so the same page reloads
    // showing the new acknowledged state.
    queryBtn_slot();
}

// Only rows on the current page count, in page order. Checks are cleared on every query anyway.
QList<int> AlarmRecordForm::PageCheckedIds() const
{
    QList<int> ids;
    for (const CAlarmBean& alarm : m_oHistory) {
        if (m_pHistoryModel->Checked().IsChecked(alarm.m_nAlarmId)) {
            ids.append(alarm.m_nAlarmId);
        }
    }
    return ids;
}

void AlarmRecordForm::historyConfirmBtn_slot()
{
    const QList<int> checked = PageCheckedIds();
    if (checked.isEmpty()) {
        Post(kKindInfo, tr("Please select a record."));
        return;
    }
    // The acknowledged flag decides: a record acknowledged with an empty remark is not acknowledged
    // again under another name.
    std::list<int> ids;
    QList<int> acknowledged;  // positions among the selected records, from 1
    int position = 0;
    for (const CAlarmBean& alarm : m_oHistory) {
        if (!m_pHistoryModel->Checked().IsChecked(alarm.m_nAlarmId)) {
            continue;
        }
        ++position;
        // A nonzero m_nChecked marks a record already acknowledged. For example, if page rows 2, 5
        // and 7 are checked and row 5 was acknowledged, position 2 is reported and the ids of rows
        // 2 and 7 go to the dialog.
        if (alarm.m_nChecked != 0) {
            acknowledged.append(position);
        } else {
            ids.push_back(alarm.m_nAlarmId);
        }
    }
    // When every selected record is already acknowledged, only a notice is posted and the dialog
    // does not open.
    if (ids.empty()) {
        Post(kKindInfo, checked.size() == 1 ? tr("The selected alarm record has been acknowledged.")
                                            : tr("The selected alarm records have been acknowledged."));
        return;
    }
    m_pConfirmDlg->ClearRemarks();
    m_pConfirmDlg->SetAlarmIds(ids);
    // The per-record notices appear only after the other records were acknowledged; cancelling the
    // dialog or a refusal shows none.
    if (m_pConfirmDlg->exec() == QDialog::Accepted) {
        for (const int number : acknowledged) {
            Post(kKindInfo,
                 tr("Failed to acknowledge alarm (the No. %1 alarm record has been acknowledged).").arg(number, 0, 10));
        }
    }
}

void AlarmRecordForm::ShowDetails(int row)
{
    // Detail fields are the model's display texts, so the dialog shows exactly what the table
    // shows.
    auto text = [this, row](int column) {
        return m_pHistoryModel->data(m_pHistoryModel->index(row, column), Qt::DisplayRole).toString();
    };
    m_pDetailDlg->SetDetails(text(ALarmHistoryModelEx::kTypeColumn), text(ALarmHistoryModelEx::kSourceColumn),
                             text(ALarmHistoryModelEx::kLevelColumn), text(ALarmHistoryModelEx::kTimeColumn),
                             text(ALarmHistoryModelEx::kStatusColumn), text(ALarmHistoryModelEx::kCheckUserColumn),
                             text(ALarmHistoryModelEx::kCheckTimeColumn), text(ALarmHistoryModelEx::kDescColumn),
                             text(ALarmHistoryModelEx::kRemarkColumn));
    m_pDetailDlg->exec();
}

void AlarmRecordForm::historyDetailBtn_slot()
{
    // The details shown are those of the first checked row in page order.
    for (int row = 0; row < m_oHistory.size(); ++row) {
        if (m_pHistoryModel->Checked().IsChecked(m_oHistory.at(row).m_nAlarmId)) {
            ShowDetails(row);
            return;
        }
    }
    Post(kKindInfo, tr("Please select a record."));
}

void AlarmRecordForm::doubleClickedHistory_slot(const QModelIndex& /*index*/)
{
    // The details come from the view's current row, not the clicked index. At least one row on the
    // page must be checked, though the current row itself need not be.
    const int row = m_ui->hitoryTableView->currentIndex().row();
    if (PageCheckedIds().isEmpty() || row < 0 || row >= m_oHistory.size()) {
        Post(kKindInfo, tr("Please select a record."));
        return;
    }
    ShowDetails(row);
}

void AlarmRecordForm::playRecordBtn_slot()
{
    const QList<int> checked = PageCheckedIds();
    if (checked.size() != 1) {
        Post(kKindInfo, tr("Please select a record."));
        return;
    }
    VY_TIME_T begin = 0;
    VY_TIME_T end = 0;
    QList<VY_ULONGLONG> cameras;
    for (const CAlarmBean& alarm : m_oHistory) {
        // Only the single checked alarm is used, and only if it has a recording. Otherwise the
        // span stays 0 and the final notice is posted.
        if (alarm.m_nAlarmId != checked.first() || alarm.m_nRecorded == 0) {
            continue;
        }
        std::list<CLinkRecBean> records;
        if (const int result = Service()->AlarmGetLinkRec(alarm.m_nAlarmId, records); result != 0) {
            Post(kKindFailure, TxtErrCode::GetInstance()->GetText(result));
            return;
        }
        for (const CLinkRecBean& record : records) {
            // The span runs from the earliest start to the latest end. For example, records
            // 100–200 and 150–300 give 100–300.
            if (begin == 0 || begin >= record.m_nBeginTime) {
                begin = record.m_nBeginTime;
            }
            if (end == 0 || end <= record.m_nEndTime) {
                end = record.m_nEndTime;
            }
            int group = -1;
            Service()->GroupFindDeviceGroup(record.m_nDevId, group);
            if (group != -1) {
                // The camera key puts the group in the high 32 bits and the device id in the low
                // 32: group 2 with device 7 gives 0x0000000200000007. A device with no group (-1)
                // is left out but still widens the span.
                cameras.append((static_cast<VY_ULONGLONG>(static_cast<unsigned int>(group)) << 32) |
                               static_cast<unsigned int>(record.m_nDevId));
            }
        }
        break;
    }
    if (begin != 0 && end != 0) {
        Q_EMIT record_link_play_back(cameras, begin, end);
        return;
    }
    Post(kKindInfo, tr("This alarm record has no alarm-triggered recording."));
}

// ---- Alarm sound

void AlarmRecordForm::OnClickAlarmSound()
{
    // The flag changes only when the service notifies the saved value, so a failed save leaves the
    // next click asking for the same change again.
    CAlarmParam config;
    Service()->GetSysConfig(kAlarmConfig, &config);
    // The switch asks for the opposite of the flag currently shown.
    config.m_nOpenAlarm = m_bAlarmSoundOn ? 0 : 1;
    Service()->SetSysConfig(kAlarmConfig, &config);
}

void AlarmRecordForm::OnAlarmSoundReport(int openAlarm)
{
    // Reached through the relay channel once the service reports the saved switch.
    m_bAlarmSoundOn = openAlarm != 0;
    Q_EMIT alarmSound_changed();
}

void AlarmRecordForm::UpdateAlarmSound()
{
    m_ui->btnAlarmSound->setStyleSheet(SoundStyle(m_bAlarmSoundOn));
}

// ---- History: query, paging, export

AlarmHistoryFilter AlarmRecordForm::ReadFilter() const
{
    // Every widget is read, including disabled ones. The "On" flags from the check boxes decide
    // which parts the condition uses.
    AlarmHistoryFilter filter;
    filter.devNameOn = m_ui->devNameCheckBox->isChecked();
    filter.devName = m_ui->devNameEdit->text();
    filter.levelOn = m_ui->alarmLevelCheckBox->isChecked();
    filter.levelIndex = m_ui->alarmLevelCombo->currentIndex();
    filter.typeOn = m_ui->alarmTypeCheckBox->isChecked();
    filter.typeIndex = m_ui->alarmTypeCombo->currentIndex();
    filter.statusOn = m_ui->alarmStatusCheckBox->isChecked();
    filter.statusIndex = m_ui->alarmStatusCombo->currentIndex();
    filter.userOn = m_ui->configUserCheckBox->isChecked();
    filter.userIndex = m_ui->configUserCombo->currentIndex();
    filter.user = m_ui->configUserCombo->currentText();
    filter.recordedOn = m_ui->triggeredCheckBox->isChecked();
    filter.recordedIndex = m_ui->triggeredCombo->currentIndex();
    filter.timeOn = m_ui->timeCheckBox->isChecked();
    filter.start = m_ui->startDateTimeEdit->dateTime();
    filter.end = m_ui->endDateTimeEdit->dateTime();
    return filter;
}

bool AlarmRecordForm::BuildCondition(QString& condition) const
{
    return ReadFilter().BuildCondition(condition) == AlarmHistoryFilter::kOk;
}

AlarmPaging AlarmRecordForm::Paging() const
{
    AlarmPaging paging;
    // Paging is based on the record count from the last successful query and on the per-page
    // combo's index, not on its text.
    paging.recordCount = m_nRecordCount;
    paging.perPageIndex = m_ui->perPageNumberCombo->currentIndex();
    return paging;
}

int AlarmRecordForm::CurrentPage() const
{
    return Paging().ClampPage(m_ui->pageEdit->text());
}

void AlarmRecordForm::SetPageText(int page)
{
    m_ui->pageEdit->setText(QString::number(page, 10));
}

void AlarmRecordForm::OnQueryClicked()
{
    // The flag is raised only for this one call, so page 1 is forced only for the query button.
    m_bQueryFromButton = true;
    queryBtn_slot();
    m_bQueryFromButton = false;
}

void AlarmRecordForm::queryBtn_slot()
{
    // Set even when the query fails below, so EnsureQueried does not run it again.
    m_bQueried = true;
    const AlarmHistoryFilter filter = ReadFilter();
    // A start time after the end time stops the query here, and the shown history and its checks
    // stay as they were.
    if (filter.Check() == AlarmHistoryFilter::kErrTimeOrder) {
        Post(kKindFailure, tr("The start time should be earlier than the end time."));
        return;
    }
    // Checks refer to ids in the old result, so they are cleared before the new one is read.
    m_pHistoryModel->Checked().Clear();
    if (m_bQueryFromButton) {
        m_ui->pageEdit->setText(QStringLiteral("1"));
    }
    // Emptied before the condition is built, so a failure below leaves an empty table after
    // RefreshAll.
    m_oHistory.clear();
    QString condition;
    if (filter.BuildCondition(condition) != AlarmHistoryFilter::kOk) {
        m_pHistoryModel->RefreshAll();
        Post(kKindFailure, TxtErrCode::GetInstance()->GetText(AlarmHistoryFilter::kErrParam));
        return;
    }
    // The count starts at the previous value; the service writes the new total on success.
    unsigned int count = m_nRecordCount;
    const int result = Service()->AlarmQueryElement(condition.toUtf8().constData(), &count);
    if (result != 0) {
        m_pHistoryModel->RefreshAll();
        Post(kKindFailure, TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    // The new total is stored first, so the page read below works out the page count from it.
    m_nRecordCount = count;
    refreshBtnData();
}

void AlarmRecordForm::refreshBtnData()
{
    const AlarmPaging paging = Paging();
    m_nPageCount = paging.PageCount();
    m_ui->totalNumberLable->setText(QStringLiteral("/%1").arg(m_nPageCount, 0, 10));
    // What was typed is brought into 1..page count before it is read.
    const int page = paging.ClampPage(m_ui->pageEdit->text());
    SetPageText(page);
    std::list<CAlarmBean> rows;
    const int result =
        Service()->AlarmGetElement(paging.Offset(page), static_cast<unsigned int>(paging.RowsToRead(page)), rows);
    // On a failed read, m_oHistory and the view keep their previous rows.
    if (result != 0) {
        Post(kKindFailure, TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    m_oHistory = QList<CAlarmBean>(rows.begin(), rows.end());
    m_pHistoryModel->RefreshAll();
}

void AlarmRecordForm::homBtnClicked()
{
    SetPageText(1);
    refreshBtnData();
}

void AlarmRecordForm::prevBtnClicked()
{
    const int page = CurrentPage();
    // Prev does nothing on page 1, and Next does nothing on the last page of the last refresh.
    if (page <= 1) {
        return;
    }
    SetPageText(page - 1);
    refreshBtnData();
}

void AlarmRecordForm::nextBtnClicked()
{
    const int page = CurrentPage();
    if (page >= m_nPageCount) {
        return;
    }
    SetPageText(page + 1);
    refreshBtnData();
}

void AlarmRecordForm::lastBtnClicked()
{
    // Goes to m_nPageCount as computed by the last refreshBtnData.
    SetPageText(m_nPageCount);
    refreshBtnData();
}

void AlarmRecordForm::setCurrentPage()
{
    SetPageText(CurrentPage());
    refreshBtnData();
}

void AlarmRecordForm::perPageChangedResetBtn_slot(int /*index*/)
{
    // Any change of rows per page returns to page 1. Before the first query only the text changes,
    // so building the page sends no request.
    SetPageText(1);
    if (m_bQueried) {
        refreshBtnData();
    }
}

void AlarmRecordForm::setDevName_slot()
{
    // Each filter check box only enables its input; ReadFilter reads the check box itself, not
    // whether the input is enabled.
    m_ui->devNameEdit->setEnabled(m_ui->devNameCheckBox->isChecked());
}

void AlarmRecordForm::setALarmType_slot()
{
    m_ui->alarmTypeCombo->setEnabled(m_ui->alarmTypeCheckBox->isChecked());
}

void AlarmRecordForm::setConfigUser_slot()
{
    m_ui->configUserCombo->setEnabled(m_ui->configUserCheckBox->isChecked());
}

void AlarmRecordForm::setAlarmLevel_slot()
{
    m_ui->alarmLevelCombo->setEnabled(m_ui->alarmLevelCheckBox->isChecked());
}

void AlarmRecordForm::setAlarmStatus_slot()
{
    m_ui->alarmStatusCombo->setEnabled(m_ui->alarmStatusCheckBox->isChecked());
}

void AlarmRecordForm::setTriggeredRec_slot()
{
    m_ui->triggeredCombo->setEnabled(m_ui->triggeredCheckBox->isChecked());
}

void AlarmRecordForm::setTimeEnableed_slot()
{
    const bool on = m_ui->timeCheckBox->isChecked();
    m_ui->startDateTimeEdit->setEnabled(on);
    m_ui->endDateTimeEdit->setEnabled(on);
}

void AlarmRecordForm::resetBtn_slot()
{
    // Reset unchecks and disables every filter but keeps the values typed in. The query that
    // follows keeps the current page text, which refreshBtnData then brings into range.
    for (QCheckBox* box :
         {m_ui->devNameCheckBox, m_ui->alarmLevelCheckBox, m_ui->alarmTypeCheckBox, m_ui->alarmStatusCheckBox,
          m_ui->configUserCheckBox, m_ui->triggeredCheckBox, m_ui->timeCheckBox}) {
        box->setChecked(false);
    }
    for (QWidget* input :
         {static_cast<QWidget*>(m_ui->devNameEdit), static_cast<QWidget*>(m_ui->alarmLevelCombo),
          static_cast<QWidget*>(m_ui->alarmTypeCombo), static_cast<QWidget*>(m_ui->alarmStatusCombo),
          static_cast<QWidget*>(m_ui->configUserCombo), static_cast<QWidget*>(m_ui->triggeredCombo),
          static_cast<QWidget*>(m_ui->startDateTimeEdit), static_cast<QWidget*>(m_ui->endDateTimeEdit)}) {
        input->setEnabled(false);
    }
    queryBtn_slot();
}

void AlarmRecordForm::exportFileBtn_slot()
{
    // The dialog offers "Alarm File" as the name and a .csv filter. Cancelling returns an empty
    // path, and nothing is exported.
    const QString path = QFileDialog::getSaveFileName(this, tr("Export Alarm"), QStringLiteral("Alarm File"),
                                                      QStringLiteral("Alarm(*.csv)"));
    if (path.isEmpty()) {
        return;
    }
    ExportTo(path);
}

void AlarmRecordForm::ExportTo(const QString& path)
{
    // Under the overlay no other query replaces the service's condition while the slices are read.
    StartTask(new AlarmExportThread(path));
}

void AlarmRecordForm::OnTaskComplete(int result, TaskThread* thread)
{
    // Completions of other task threads are ignored. For an export, kOk and kErrFile get their own
    // texts and any other result is shown as a service error.
    if (dynamic_cast<AlarmExportThread*>(thread) == nullptr) {
        return;
    }
    if (result == AlarmExportThread::kOk) {
        Post(kKindInfo, tr("Alarm records exported successfully."));
    } else if (result == AlarmExportThread::kErrFile) {
        Post(kKindFailure, tr("Failed to open file."));
    } else {
        Post(kKindFailure, TxtErrCode::GetInstance()->GetText(result));
    }
}
