#include "gui/alarm/frame_pop.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int kHeight = 200;

QWidget* EmptyPage(const QString& text, QWidget* parent)
{
    auto* page = new QLabel(text, parent);
    page->setAlignment(Qt::AlignCenter);
    return page;
}
}  // namespace

FramePop::FramePop(QWidget* parent) : QDialog(parent)
{
    resize(782, kHeight);
    setFixedHeight(kHeight);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::Box);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);

    auto* title = new QFrame(frame);
    title->setObjectName(QStringLiteral("FramePopTitle"));
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setSpacing(12);
    m_pTitle = new QLabel(title);
    titleLayout->addWidget(m_pTitle);
    m_pLinkView = new QCheckBox(tr("Display Triggered Live View"), title);
    m_pLinkView->setMinimumWidth(131);
    titleLayout->addWidget(m_pLinkView);
    titleLayout->addStretch();
    auto* close = new QPushButton(title);
    close->setObjectName(QStringLiteral("CloseBtn1"));
    titleLayout->addWidget(close);
    layout->addWidget(title);

    m_pStack = new QStackedWidget(frame);
    m_pStack->addWidget(EmptyPage(tr("No new alarms."), m_pStack));
    m_pStack->addWidget(EmptyPage(tr("No messages."), m_pStack));
    layout->addWidget(m_pStack, 1);

    connect(close, &QPushButton::clicked, this, &FramePop::OnClose);
    connect(m_pLinkView, &QCheckBox::toggled, this, &FramePop::showLinkView);
    // Linked view is on at every start; the signal goes out before anyone listens.
    m_pLinkView->setChecked(true);
}

FramePop::~FramePop() = default;

int FramePop::SetMainWindow(QWidget* mainWindow)
{
    m_pMainWindow = mainWindow;
    return kOk;
}

int FramePop::GetShownPage() const
{
    return m_bShowing ? m_pStack->currentIndex() : -1;
}

int FramePop::ShowPage(int page)
{
    if (page != kAlarmPage && page != kInfoPage) {
        hide();
        m_bShowing = false;
        return kErrBadPage;
    }
    m_pTitle->setText(page == kAlarmPage ? tr("Latest Alarm") : tr("Info"));
    m_pLinkView->setVisible(page == kAlarmPage);
    m_pStack->setCurrentIndex(page);
    show();
    m_bShowing = true;
    return kOk;
}

void FramePop::TogglePage(int page)
{
    if (isVisible() && m_pStack->currentIndex() == page) {
        OnClose();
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

void FramePop::showLinkView(bool on)
{
    // Called by the box or directly: the box follows without calling again.
    const QSignalBlocker quiet(m_pLinkView);
    m_pLinkView->setChecked(on);
    m_bLinkViewOn = on;
    Q_EMIT showViewSig(on);
}

void FramePop::OnClose()
{
    hide();
    m_bShowing = false;
}
