/*
 * Shows a hot spot's pending alarms by polling the service on a timer. setHotspotId clears the box
 * and (re)starts the timer. Each timeout runs setAlarmTxt, which appends the ten lines
 * MapAlarmLines builds, and the document's block limit drops the older lines. closeEvent stops the
 * timer, and restartTimer starts it again only when it is stopped.
 */
#include "gui/emap/map_alarm_dlg.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/emap/map_alarm_lines.h"
#include "records/api_data_alarm.h"
#include "ui_map_alarm_dlg.h"

#include <QCloseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <list>

MapAlarmDlg::MapAlarmDlg(QWidget* parent) : QDialog(parent), m_ui(new Ui::MapAlarmDlg)
{
    m_ui->setupUi(this);
    m_ui->alarmTxt->setReadOnly(true);
    // With a limit of kLines blocks, appending ten new paragraphs pushes out the previous
    // refresh's ten.
    m_ui->alarmTxt->document()->setMaximumBlockCount(kLines);
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(kRefreshMs);
    connect(m_pTimer, &QTimer::timeout, this, &MapAlarmDlg::setAlarmTxt);
}

MapAlarmDlg::~MapAlarmDlg()
{
    delete m_ui;
}

QTextEdit* MapAlarmDlg::GetTextEdit() const
{
    return m_ui->alarmTxt;
}

void MapAlarmDlg::setHotspotId(int id)
{
    m_ui->alarmTxt->clear();
    // Reset together with the clear, so the first line fills the empty paragraph instead of
    // following a blank one.
    m_bEmpty = true;
    m_nHotspotId = id;
    m_pTimer->start(kRefreshMs);
}

void MapAlarmDlg::restartTimer()
{
    if (!m_pTimer->isActive()) {
        m_pTimer->start(kRefreshMs);
    }
}

void MapAlarmDlg::setAlarmTxt()
{
    std::list<CAlarmTrapBean> alarms;
    const int result = CServiceManager::GetInstance()->EmapQueryHotsoptAlarmMess(m_nHotspotId, alarms);
    // On failure the box keeps its last lines and the error goes to the pop-up. The timer keeps
    // running, so the next tick tries again.
    if (result != 0) {
        PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(result), std::string(), -1));
        return;
    }
    // Plain text: an alarm's time or type never reads as markup. The document keeps the last ten
    // paragraphs, so the box shows exactly this refresh's lines.
    QTextCursor cursor(m_ui->alarmTxt->document());
    for (const QString& line : MapAlarmLines::Build(alarms)) {
        cursor.movePosition(QTextCursor::End);
        // Every line after the first starts a new paragraph at the end of the document.
        if (!m_bEmpty) {
            cursor.insertBlock();
        }
        m_bEmpty = false;
        cursor.insertText(line);
    }
    // The newest alarm in sight.
    m_ui->alarmTxt->moveCursor(QTextCursor::Start);
    m_ui->alarmTxt->verticalScrollBar()->setValue(m_ui->alarmTxt->verticalScrollBar()->minimum());
}

void MapAlarmDlg::closeEvent(QCloseEvent* event)
{
    // The timer is stopped only when it runs; the dialog's own close handling follows either way.
    if (m_pTimer->isActive()) {
        m_pTimer->stop();
    }
    QDialog::closeEvent(event);
}
