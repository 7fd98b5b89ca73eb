/*
 * Hosts a VideoPlayDlg under a WidgetTitle in a frameless window. The title's maximise and close
 * signals drive maxWdtSlot and closeWdtSlot, and the body's closePlayView is re-emitted as this
 * window's own signal. m_bMax tracks the state the title set, so the button always shows the look
 * for the next action. Closing is always accepted.
 */
#include "gui/pane/widget_form.h"

#include "gui/pane/video_play_dlg.h"
#include "gui/pane/widget_title.h"
#include "ui_widget_form.h"

#include <QCloseEvent>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>

WidgetForm::WidgetForm(QWidget* parent) : QWidget(parent), m_ullCameraId(~0ULL), m_ui(new Ui::WidgetForm)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    connect(m_ui->widgetTitle, &WidgetTitle::maxWdtSig, this, &WidgetForm::maxWdtSlot);
    connect(m_ui->widgetTitle, &WidgetTitle::closeWdtSig, this, &WidgetForm::closeWdtSlot);
    // A signal-to-signal connection: closePlayView passes through unchanged.
    connect(m_ui->widgetBody, &VideoPlayDlg::closePlayView, this, &WidgetForm::closePlayView);
}

WidgetForm::~WidgetForm()
{
    delete m_ui;
}

VideoPlayDlg* WidgetForm::GetPlayDlg() const
{
    return m_ui->widgetBody;
}

void WidgetForm::SetTitle(const QString& title)
{
    m_ui->widgetTitle->SetTitle(title);
}

QString WidgetForm::GetTitle() const
{
    return m_ui->widgetTitle->GetTitle();
}

void WidgetForm::maxWdtSlot()
{
    // m_bMax decides here, not isMaximized, so only maximising done through the title counts.
    if (m_bMax) {
        showNormal();
        m_bMax = false;
        m_ui->widgetTitle->GetMaxButton()->setStyleSheet(WidgetTitle::MaximiseStyle());
        return;
    }
    showMaximized();
    m_bMax = true;
    m_ui->widgetTitle->GetMaxButton()->setStyleSheet(WidgetTitle::RestoreStyle());
}

void WidgetForm::closeWdtSlot()
{
    close();
}

void WidgetForm::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    event->accept();
    // Owners delete the window in their slot: it runs once this handler and the close are over.
    const QPointer<WidgetForm> self(this);
    // The QPointer guards the queued call: if the window is gone before the event loop runs it,
    // nothing is emitted.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self) {
                Q_EMIT self->wdtClosedSelf(self.data());
            }
        },
        Qt::QueuedConnection);
}
