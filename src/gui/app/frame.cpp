#include "gui/app/frame.h"

#include "api/api_data_config.h"
#include "api/api_service.h"
#include "gui/app/message_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

namespace {
// The right to end the program, for any resource.
constexpr int kExitRight = 1101;
constexpr unsigned long long kAnyResource = static_cast<unsigned long long>(-1);
// Message box types: a Yes/No question and a notice with OK.
constexpr int kQuestion = 1;
constexpr int kNotice = 2;
constexpr int kTitleHeight = 40;
}  // namespace

Frame::Frame(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("Frame"));
    }
    resize(1024, 768);
    setMinimumSize(1024, 728);
    setWindowIcon(QIcon(QStringLiteral(":/custom/station.ico")));

    CCustomizedInfo info;
    CServiceManager::GetInstance()->GetSysConfig(900, &info);
    const QString manager = QString::fromStdString(info.m_strManager);

    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    auto* title = new QFrame(this);
    title->setObjectName(QStringLiteral("FrameTitle"));
    title->setFixedHeight(kTitleHeight);
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(12, 0, 8, 0);
    titleLayout->setSpacing(12);
    auto* icon = new QLabel(title);
    icon->setPixmap(windowIcon().pixmap(24, 24));
    titleLayout->addWidget(icon);
    m_product = new QLabel(manager, title);
    m_product->setObjectName(QStringLiteral("FrameProduct"));
    titleLayout->addWidget(m_product);
    titleLayout->addStretch(1);
    m_user = new QLabel(title);
    m_user->setObjectName(QStringLiteral("FrameUser"));
    titleLayout->addWidget(m_user);
    m_close = new QPushButton(title);
    m_close->setObjectName(QStringLiteral("FrameClose"));
    m_close->setToolTip(tr("Exit"));
    titleLayout->addWidget(m_close);
    verticalLayout->addWidget(title);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout->addWidget(line);

    auto* body = new QFrame(this);
    body->setObjectName(QStringLiteral("FrameBody"));
    body->setMinimumSize(0, 0);
    verticalLayout->addWidget(body, 1);

    connect(m_close, &QPushButton::clicked, this, &Frame::OnExit);

    // The frame draws its own title.
    setWindowFlags(Qt::CustomizeWindowHint);
    setWindowTitle(manager + QString(12, QLatin1Char(' ')));
}

Frame::~Frame() = default;

void Frame::InitAfterLogin()
{
    showMax();
    UpdateUser();
}

void Frame::UpdateUser()
{
    std::string name;
    if (CServiceManager::GetInstance()->SessionGetCurrentUsername(name) == 0) {
        m_user->setText(tr("User: %1").arg(QString::fromStdString(name)));
    } else {
        m_user->clear();
    }
}

void Frame::showMax()
{
    if (m_maximised) {
        // Cleared first: the resize that leaving the maximised state brings must not maximise again.
        m_maximised = false;
        showNormal();
        move(0, 0);
        return;
    }
    showMaximized();
    const QRect available = QApplication::desktop()->availableGeometry(this);
    setGeometry(available);
    m_maximised = true;
    // Message boxes are placed by the main window from here on.
    MyMessagBox::SetMainWindow(this, available.width());
}

void Frame::OnExit()
{
    if (!ConfirmExit()) {
        return;
    }
    setVisible(false);
    QCoreApplication::exit(0);
}

void Frame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A maximised frame keeps the available area.
    if (m_maximised) {
        const QRect available = QApplication::desktop()->availableGeometry(this);
        if (geometry() != available) {
            showMaximized();
            setGeometry(available);
        }
    }
}

void Frame::closeEvent(QCloseEvent* event)
{
    if (!ConfirmExit()) {
        event->ignore();
        return;
    }
    setVisible(false);
    event->accept();
    QCoreApplication::exit(0);
}

bool Frame::ConfirmExit()
{
    if (CServiceManager::GetInstance()->SessionQueryUserPermission(kExitRight, kAnyResource) != 1) {
        MyMessagBox::ShowMessage(kNotice, tr("You do not have permission for this operation."));
        return false;
    }
    return MyMessagBox::ShowMessage(kQuestion, tr("Do you want to exit?")) == 1;
}
