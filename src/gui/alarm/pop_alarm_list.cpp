#include "gui/alarm/pop_alarm_list.h"

#include "api/api_service.h"
#include "gui/alarm/alarm_delegate.h"
#include "gui/alarm/alarm_mail_sender.h"
#include "gui/alarm/alarm_pop_values.h"
#include "gui/alarm/alarm_record_model_ex.h"
#include "gui/alarm/alarm_record_view_ex.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "records/api_data_config.h"
#include "records/api_data_device.h"
#include "ui_pop_alarm_list.h"

#include <QHeaderView>
#include <QTimer>

namespace {

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

constexpr int kColumnWidths[] = {180, 200, 200, 150, 150};
constexpr int kCellPadding = 24;

}  // namespace

PopAlarmList::PopAlarmList(QWidget* parent) : QWidget(parent), m_ui(new Ui::PopAlarmList)
{
    m_ui->setupUi(this);
    m_ui->frame->setObjectName(QStringLiteral("FramePop"));

    m_pModel = new ALarmRecordModelEx(m_ui->alarmList);
    m_ui->alarmList->setModel(m_pModel);
    auto* delegate = new AlarmDelegate(m_ui->alarmList);
    delegate->setParent(m_ui->alarmList);
    m_ui->alarmList->setItemDelegate(delegate);
    m_ui->alarmList->setColumnHidden(ALarmRecordModelEx::kCheckColumn, true);
    for (int i = 0; i < static_cast<int>(std::size(kColumnWidths)); ++i) {
        m_ui->alarmList->setColumnWidth(ALarmRecordModelEx::kTimeColumn + i, kColumnWidths[i]);
    }
    // The whole time text, also with a larger program font.
    const int timeWidth =
        m_ui->alarmList->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + kCellPadding;
    m_ui->alarmList->setColumnWidth(ALarmRecordModelEx::kTimeColumn, qMax(kColumnWidths[0], timeWidth));

    connect(m_ui->alarmList, &AlarmRecordViewEx::hiddenAlarmList, this, &PopAlarmList::showAlarmRecSig);
    connect(m_ui->alarmList, &AlarmRecordViewEx::openPreviewSig, m_pModel, &ALarmRecordModelEx::openPreviewSlot);
    connect(m_ui->alarmList, &AlarmRecordViewEx::hideViewSig, m_pModel, &ALarmRecordModelEx::hideViewSlot);

    // Arrival order, newest first: a header click sorts nothing.
    m_ui->alarmList->setSortingEnabled(false);
    connect(m_ui->alarmList->horizontalHeader(), &QHeaderView::sectionPressed, this, &PopAlarmList::onHeaderClicked);
    connect(m_ui->alarmList, &QAbstractItemView::entered, this, &PopAlarmList::mouseEnterListView);

    m_pRefreshTimer = new QTimer;
    m_pRefreshTimer->setSingleShot(true);
    connect(m_pRefreshTimer, &QTimer::timeout, this, &PopAlarmList::OnRefreshAllDelay);

    m_pMail = new AlarmMailSender(this);

    // The channel is open before the list attaches, so nothing notified in between is lost.
    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::alarm_report, this, &PopAlarmList::OnAlarmReport);
    connect(m_pRelay, &RelayChannel::report_event, this, &PopAlarmList::OnEventReport);
    Service()->AlarmAttachEvent(this);
    Service()->DevAttachEvent(this);
}

PopAlarmList::~PopAlarmList()
{
    // No Update may arrive once the list starts to go; what is on its way dies with the channel.
    Service()->AlarmDetachEvent(this);
    Service()->DevDetachEvent(this);
    m_pRelay->Close();
    delete m_pRefreshTimer;
    m_ui->alarmList->horizontalHeader()->disconnect(this);
    m_ui->alarmList->disconnect(this);
    m_ui->alarmList->setModel(nullptr);
    delete m_pModel;
    delete m_ui;
}

void PopAlarmList::Update(const CAlarmBean& alarm)
{
    m_pRelay->Post(alarm);
}

void PopAlarmList::Update(const CEventBean& event)
{
    // The relay copies the alarm behind p1 while the sender still holds it.
    if (event.m_nType == RelayedEvent::kAlarmMail) {
        m_pRelay->Post(event);
    }
}

void PopAlarmList::OnAlarmReport(const CAlarmBean& alarm)
{
    // The model keeps the rows the view paints until the delayed refresh hands it the new list: a
    // click or a preview in between acts on the alarm shown under the mouse.
    m_oAlarms.prepend(alarm);
    if (m_oAlarms.size() > kMaxAlarms) {
        RemoveOldest();
    }
    if (isVisible() && !m_bRefreshPending) {
        m_bRefreshPending = true;
        m_pRefreshTimer->start(kRefreshDelayMs);
    }
}

void PopAlarmList::RemoveOldest()
{
    // The list runs newest first; the rule reads the times in arrival order.
    QStringList times;
    for (auto it = m_oAlarms.crbegin(); it != m_oAlarms.crend(); ++it) {
        times << QString::fromUtf8(it->m_strTime.c_str());
    }
    const int victim = OldestAlarmIndex(times);
    if (victim >= 0) {
        m_oAlarms.removeAt(m_oAlarms.size() - 1 - victim);
    }
}

void PopAlarmList::OnEventReport(const RelayedEvent& event)
{
    const CAlarmTrapBean* trap = event.GetAlarmTrap();
    if (event.GetType() != RelayedEvent::kAlarmMail || trap == nullptr) {
        return;
    }
    // A device that is gone still gets its mail, with an empty source.
    CDeviceBean device;
    Service()->DevGetElement(trap->m_nDevId, device);
    m_pMail->Send(AlarmMailText::Letter(*trap, device.m_strName));
}

void PopAlarmList::showAlarmRecFromView()
{
    Q_EMIT showAlarmRecSig();
}

void PopAlarmList::onHeaderClicked(int /*column*/)
{
    m_ui->alarmList->horizontalHeader()->setSortIndicatorShown(false);
}

void PopAlarmList::mouseEnterListView(const QModelIndex& index)
{
    m_pModel->SetHoverRow(index.row());
}

void PopAlarmList::OnRefreshAllDelay()
{
    m_bRefreshPending = false;
    m_pRefreshTimer->stop();
    m_pModel->SetRows(m_oAlarms);
    m_pModel->RefreshAll();
}

void PopAlarmList::showEvent(QShowEvent* event)
{
    OnRefreshAllDelay();
    QWidget::showEvent(event);
}
