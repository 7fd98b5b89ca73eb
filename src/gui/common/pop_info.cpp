#include "gui/common/pop_info.h"

#include "common/common_handover.h"
#include "ui_pop_info.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QHideEvent>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <QTextLayout>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

std::atomic<PopInfo*> s_instance{nullptr};

// What the message label shows of a text: its lines at `width`, a word broken only where it is wider
// than a line, the last of `maxLines` elided when more would follow. Lines keep their trailing blank,
// so the lines joined without their breaks are the text as far as it is shown.
QString FitLines(const QString& text, const QFont& font, int width, int maxLines)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            lines.append(QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

bool OnGuiThread()
{
    return QCoreApplication::instance() != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Widgets must go while the application object still exists.
void DeleteInstance()
{
    delete s_instance.exchange(nullptr);
}

}  // namespace

PopInfo* PopInfo::GetInstance()
{
    PopInfo* instance = s_instance.load();
    if (instance != nullptr || !OnGuiThread()) {
        return instance;
    }
    instance = new PopInfo;
    s_instance.store(instance);
    qAddPostRoutine(DeleteInstance);
    return instance;
}

PopInfo::PopInfo(QWidget* parent) : QDialog(parent), m_ui(new Ui::PopInfo)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint);
    // The slots are bound by the form's names already; these are the names the style sheet knows.
    m_ui->frameTitle->setObjectName(QStringLiteral("PopDialogTitle"));
    m_ui->body->setObjectName(QStringLiteral("PopDialogBody"));
    m_ui->btnClose->setObjectName(QStringLiteral("CloseBtn"));
    m_ui->btnOpen->setObjectName(QStringLiteral("CommandLinkBtn"));
    m_ui->btnHistory->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnNext->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnOpen->hide();
    m_ui->btnNext->setEnabled(false);

    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(kDisplayMs);
    connect(m_pTimer, &QTimer::timeout, this, &PopInfo::OnTimeout);
}

PopInfo::~PopInfo()
{
    // Deleted other than by the application's clean-up: nobody may reach it any more.
    PopInfo* self = this;
    s_instance.compare_exchange_strong(self, nullptr);
    delete m_ui;
}

int PopInfo::AddMsg(const PopMsg& msg)
{
    if (!OnGuiThread()) {
        // The queue and the window belong to the GUI thread.
        QMetaObject::invokeMethod(this, HandOver([this, msg] { AddMsg(msg); }), Qt::QueuedConnection);
        return kHandedToGuiThread;
    }
    if (m_pMainWindow.isNull()) {
        return kNoMainWindow;
    }
    m_oQueue.append(msg);
    if (isHidden()) {
        // The main window may have moved to another screen since the last message.
        Place();
        show();
        m_pTimer->start();
        OnTimeout();
    } else {
        // The message on display keeps the rest of its period.
        m_ui->btnNext->setEnabled(true);
    }
    return kOk;
}

void PopInfo::SetMainWindow(QWidget* window, int width)
{
    m_pMainWindow = window;
    m_nScreenWidth = width;
}

QList<PopMsg> PopInfo::GetMsgs() const
{
    QList<PopMsg> msgs;
    if (isHidden()) {
        return msgs;
    }
    msgs.append(m_oShown);
    msgs.append(m_oQueue);
    return msgs;
}

void PopInfo::OnTimeout()
{
    if (m_oQueue.isEmpty()) {
        hide();
        return;
    }
    Display(m_oQueue.takeFirst());
}

void PopInfo::on_btnClose_clicked()
{
    hide();
}

void PopInfo::on_btnHistory_clicked()
{
    Q_EMIT show_history();
}

void PopInfo::on_btnNext_clicked()
{
    // The next message gets a full period.
    m_pTimer->start();
    OnTimeout();
}

void PopInfo::on_btnOpen_clicked()
{
    if (m_strOpenPath.empty()) {
        Q_EMIT show_task(m_nTaskType);
        return;
    }
    // A folder that is gone or has no handler: nothing to report.
    QDesktopServices::openUrl(FolderUrl(m_strOpenPath));
}

QUrl PopInfo::FolderUrl(const std::string& localPath)
{
    return QUrl::fromLocalFile(QString::fromLocal8Bit(localPath.data(), static_cast<int>(localPath.size())));
}

void PopInfo::hideEvent(QHideEvent* event)
{
    // Hidden means nothing waits: what is left goes to the history, oldest first. A hide by the
    // window system (minimising) keeps the queue.
    if (!event->spontaneous()) {
        m_pTimer->stop();
        const QList<PopMsg> rest = m_oQueue;
        m_oQueue.clear();
        for (const PopMsg& msg : rest) {
            Q_EMIT already_show_msg(msg);
        }
    }
    QDialog::hideEvent(event);
}

void PopInfo::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Place();
}

void PopInfo::Display(const PopMsg& msg)
{
    m_oShown = msg;
    QLabel* label = m_ui->label;
    label->ensurePolished();
    label->setText(FitLines(msg.text, label->font(), label->contentsRect().width(), kTextLines));
    m_ui->time->setText(msg.time);
    m_ui->icon->setStyleSheet(
        msg.kind == 0 ? QStringLiteral("QPushButton{background-image: url(:/png/msg_alarm.png);border: 0px;}")
                      : QStringLiteral("QPushButton{background-image: url(:/png/msg_info.png);border: 0px;}"));
    m_ui->btnNext->setEnabled(!m_oQueue.isEmpty());
    if (msg.kind == 2 || msg.kind == 3) {
        m_ui->btnOpen->setText(msg.kind == 2 ? tr("Open Folder") : tr("View Task"));
        m_ui->btnOpen->show();
        m_strOpenPath = msg.path;
        m_nTaskType = msg.id;
    } else {
        m_ui->btnOpen->hide();
    }
    Q_EMIT already_show_msg(m_oShown);
}

QPoint PopInfo::PlaceIn(const QRect& area, int screenWidth, int cursorX, const QSize& size)
{
    int x = area.x() + area.width() - size.width();
    if (cursorX > screenWidth && area.left() == 0) {
        x += screenWidth;
    }
    return QPoint(x, area.y() + area.height() - size.height());
}

void PopInfo::Place()
{
    QScreen* screen = m_pMainWindow.isNull() ? this->screen() : m_pMainWindow->screen();
    if (screen == nullptr) {
        return;
    }
    move(PlaceIn(screen->availableGeometry(), m_nScreenWidth, QCursor::pos().x(), size()));
}
