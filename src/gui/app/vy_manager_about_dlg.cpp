#include "gui/app/vy_manager_about_dlg.h"

#include "api/api_service.h"
#include "gui/app/build_info.h"
#include "records/api_data_config.h"
#include "ui_vy_manager_about_dlg.h"

#include <QDesktopServices>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QUrl>

namespace {
constexpr int kCustomizedId = 900;
}  // namespace

VyManagerAboutDlg::VyManagerAboutDlg(QWidget* parent)
    : DialogEx(parent), m_ui(std::make_unique<Ui::VyManagerAboutDlg>())
{
    m_ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/custom/station.ico")));
    m_ui->pushButton->setStyleSheet(
        QStringLiteral("QPushButton{    background-image:url(:/custom/logo.png);    max-height:48px;    "
                       "max-width:48px;    min-height:48px;    min-width:48px;    border:0px;}"));

    CCustomizedInfo info;
    CServiceManager::GetInstance()->GetSysConfig(kCustomizedId, &info);
    const QString manager = QString::fromStdString(info.m_strManager);
    const QString copyright = QString::fromStdString(info.m_strCopyright);
    const QString homepage = QString::fromStdString(info.m_strHomepage);

    if (!copyright.isEmpty()) {
        auto* line = new QLabel(this);
        line->setObjectName(QStringLiteral("lblCopyright"));
        if (IsWebAddress(homepage)) {
            // Both texts escaped: neither can add markup or leave the link. The label does not open
            // links itself, so openUrl decides, and a click opens the page once.
            line->setTextFormat(Qt::RichText);
            line->setOpenExternalLinks(false);
            line->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
            line->setText(
                QStringLiteral("<a href = \"%1\"> %2</a>").arg(homepage.toHtmlEscaped(), copyright.toHtmlEscaped()));
            connect(line, &QLabel::linkActivated, this, &VyManagerAboutDlg::openUrl);
        } else {
            line->setTextFormat(Qt::PlainText);
            line->setText(copyright);
        }
        // Index 0 puts the line first in the left bottom layout, before the form's own widgets
        // there.
        m_ui->leftBottomLayout->insertWidget(0, line);
    }

    // Only 0 hides the app label and its code; any other value leaves them shown.
    if (info.m_nShowApp == 0) {
        m_ui->lblApp->hide();
        m_ui->QRCode->hide();
    }

    m_ui->lblAppName->setText(tr("%1 Video Management Software").arg(manager));
    setWindowTitle(tr("About %1").arg(manager));
    connect(m_ui->okBtn, &QPushButton::clicked, this, &QWidget::close);
    m_ui->lblOutVer->setText(QString::fromStdString(info.m_strVersion));
    m_ui->lblBuildTime->setText(BuildLine());
    // The build line is filled now but stays hidden until a version label is double-clicked.
    m_ui->lblBuildTime->hide();
    m_ui->lblVersion->installEventFilter(this);
    m_ui->lblOutVer->installEventFilter(this);
    m_ui->okBtn->setObjectName(QStringLiteral("btnPublic"));

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    SetResizable(false);
    adjustSize();
}

VyManagerAboutDlg::~VyManagerAboutDlg() = default;

bool VyManagerAboutDlg::IsWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::TolerantMode);
    // A bare host name without a scheme fails, and so does http or https with no host.
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QString VyManagerAboutDlg::BuildLine()
{
    return tr("%1(%2) Built on %3 %4")
        .arg(QString::fromLatin1(BuildInfo::Version()), QString::fromLatin1(BuildInfo::Label()),
             QString::fromLatin1(BuildInfo::Date()), QString::fromLatin1(BuildInfo::Time()));
}

bool VyManagerAboutDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only watches: returning false lets the labels handle every event as usual, the
    // double-click included.
    if ((watched == m_ui->lblOutVer || watched == m_ui->lblVersion) && event->type() == QEvent::MouseButtonDblClick) {
        m_ui->lblBuildTime->show();
        // Resizes the dialog to make room for the revealed line; later double-clicks show the same
        // line again and change nothing visible.
        adjustSize();
    }
    return false;
}

int VyManagerAboutDlg::openUrl(const QString& url)
{
    // The check is repeated because the public slot can be called with any text, not only the link
    // built above.
    if (!IsWebAddress(url)) {
        return kErrNotWebAddress;
    }
    // The same tolerant parse as in IsWebAddress, so the address opened is the one that passed the
    // check.
    QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
    return kOk;
}
