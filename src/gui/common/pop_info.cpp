#include "gui/common/pop_info.h"

#include <QCoreApplication>
#include <QHideEvent>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>

namespace {

constexpr int kWidth = 333;
constexpr int kHeight = 210;

std::atomic<PopInfo*> s_instance{nullptr};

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

PopInfo::PopInfo(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint);
    setWindowTitle(tr("System Message"));
    resize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(this);
    m_pTime = new QLabel(this);
    m_pText = new QLabel(this);
    // Messages carry names from devices and users: never rich text.
    m_pTime->setTextFormat(Qt::PlainText);
    m_pText->setTextFormat(Qt::PlainText);
    m_pText->setWordWrap(true);
    layout->addWidget(m_pTime);
    layout->addWidget(m_pText, 1);
}

PopInfo::~PopInfo()
{
    // Deleted other than by the application's clean-up: nobody may reach it any more.
    PopInfo* self = this;
    s_instance.compare_exchange_strong(self, nullptr);
}

int PopInfo::AddMsg(const PopMsg& msg)
{
    if (!OnGuiThread()) {
        // The queue and the window belong to the GUI thread.
        QMetaObject::invokeMethod(
            this, [this, msg] { AddMsg(msg); }, Qt::QueuedConnection);
        return kHandedToGuiThread;
    }
    if (m_pMainWindow.isNull()) {
        return kNoMainWindow;
    }
    m_oQueue.append(msg);
    ShowLatest();
    if (isHidden()) {
        show();
    }
    return kOk;
}

void PopInfo::SetMainWindow(QWidget* window, int width)
{
    m_pMainWindow = window;
    m_nScreenWidth = width;
}

void PopInfo::hideEvent(QHideEvent* event)
{
    // Hidden means nothing waits: a hide by the window system (minimising) keeps the queue.
    if (!event->spontaneous()) {
        m_oQueue.clear();
    }
    QDialog::hideEvent(event);
}

void PopInfo::ShowLatest()
{
    const PopMsg& latest = m_oQueue.last();
    m_pTime->setText(latest.time);
    m_pText->setText(latest.text);
}
