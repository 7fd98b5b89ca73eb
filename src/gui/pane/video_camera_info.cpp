#include "gui/pane/video_camera_info.h"

#include "api/api_service.h"
#include "records/api_data_device.h"
#include "ui_video_camera_info.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTimer>

namespace {

// What a value shows when it cannot be read.
QString None()
{
    return QStringLiteral("--");
}

// Above this many kilobits per second the rate is given in megabits.
constexpr int kMaxKbps = 1000;

// The form's caption column and window width.
constexpr int kCaptionWidth = 120;
constexpr int kWidth = 360;

}  // namespace

VideoCameraInfo::VideoCameraInfo(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::VideoCameraInfo>())
{
    // The slots are bound by the form's names, so the style names come after setupUi.
    m_ui->setupUi(this);
    m_ui->widget->setObjectName(QStringLiteral("PanelBackgroud5"));
    m_ui->btnResetPLR->setObjectName(QStringLiteral("CommandLinkBtn"));
    m_ui->btnCloseDlg->setObjectName(QStringLiteral("btnPublic"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint);
    connect(m_ui->widgetTitle, &WidgetTitle::closeWdtSig, this, &VideoCameraInfo::closeWdtSlot);
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &VideoCameraInfo::OnUpdateTimeout);
    m_ui->widgetTitle->HideMaxButton();
    FitCaptions();
}

VideoCameraInfo::~VideoCameraInfo() = default;

int VideoCameraInfo::SetPaneInfo(unsigned long long cameraId, void* hWnd, int paneIndex, int playState)
{
    if (isHidden()) {
        return kNotShown;
    }
    m_ullCameraId = cameraId;
    m_hWnd = hWnd;
    m_nPaneIndex = paneIndex;
    m_nPlayState = playState;

    const QString windowTitle = tr("Window %1").arg(paneIndex + 1);
    if (playState == 0) {
        ShowIdle(windowTitle);
        return kOk;
    }
    CServiceManager* service = CServiceManager::GetInstance();
    CCameraBean camera;
    if (service->GroupGetCamera(cameraId, camera) != 0) {
        ShowIdle(windowTitle);
        return kOk;
    }
    m_ui->widgetTitle->SetTitle(QString::fromStdString(camera.m_strName));

    CStreamStatBean statistics;
    if (service->AvVideoGetStatistics(hWnd, statistics) != 0) {
        SetValues(None(), None(), None(), None(), None());
        m_pTimer->start(kRefreshMs);
        return kOk;
    }
    // A failed query leaves the code 0, which shows "--".
    unsigned int encodeType = 0;
    service->AvVideoGetEncodeType(hWnd, &encodeType);
    QString resolution = None();
    GetResolutionText(hWnd, resolution);
    SetValues(tr("%1fps").arg(statistics.m_nFrameRate), resolution, BitRateText(statistics.m_nBitRate),
              EncodeTypeText(encodeType), PacketLossText(statistics.m_nLostPacketRate));
    m_pTimer->start(kRefreshMs);
    return kOk;
}

int VideoCameraInfo::GetResolutionText(void* hWnd, QString& text)
{
    unsigned int width = 0;
    unsigned int height = 0;
    const int result = CServiceManager::GetInstance()->AvVideoGetPictureSize(hWnd, &width, &height);
    if (result == 0) {
        text = QStringLiteral("%1x%2").arg(width).arg(height);
    }
    return result;
}

int VideoCameraInfo::GetBitRateText(void* hWnd, QString& text)
{
    CStreamStatBean statistics;
    const int result = CServiceManager::GetInstance()->AvVideoGetStatistics(hWnd, statistics);
    if (result == 0) {
        text = BitRateText(statistics.m_nBitRate);
    }
    return result;
}

QString VideoCameraInfo::BitRateText(int bitsPerSecond)
{
    const int kbps = bitsPerSecond / 1000;
    if (kbps > kMaxKbps) {
        const float mbps = static_cast<float>(bitsPerSecond) / 1000.0f / 1000.0f;
        return QString::number(static_cast<double>(mbps), 'f', 2) + tr("Mbps");
    }
    return tr("%1Kbps").arg(kbps);
}

QString VideoCameraInfo::PacketLossText(int lossPer10000)
{
    if (lossPer10000 < 0) {
        return None();
    }
    const float percent = static_cast<float>(lossPer10000) / 100.0f;
    return QString::number(static_cast<double>(percent), 'f', 2) + QStringLiteral("%");
}

QString VideoCameraInfo::EncodeTypeText(unsigned int code)
{
    switch (code) {
        case 1:
            return QStringLiteral("MPEG-2");
        case 2:
            return QStringLiteral("MPEG-4");
        case 3:
        case 12:
            return QStringLiteral("MJPEG");
        case 6:
            return QStringLiteral("H.264");
        case 13:
            return QStringLiteral("H.265");
        default:
            return None();
    }
}

void VideoCameraInfo::on_btnResetPLR_clicked()
{
    if (CServiceManager::GetInstance()->AvVideoResetLostPacketRate(m_hWnd) == 0) {
        m_ui->labPLR->setText(QStringLiteral("0.00%"));
    }
}

void VideoCameraInfo::on_btnCloseDlg_clicked()
{
    close();
}

void VideoCameraInfo::OnUpdateTimeout()
{
    // One refresh at a time: the next one is started by the refresh itself, unless hidden meanwhile.
    m_pTimer->stop();
    SetPaneInfo(m_ullCameraId, m_hWnd, m_nPaneIndex, m_nPlayState);
}

void VideoCameraInfo::closeWdtSlot()
{
    close();
}

void VideoCameraInfo::closeEvent(QCloseEvent* event)
{
    Q_EMIT wdtClosed();
    QWidget::closeEvent(event);
}

void VideoCameraInfo::FitCaptions()
{
    // The form's widths hold the texts in small fonts only: the widest caption sets the column, the reset link keeps
    // its text, and the window grows when the rows need more than its usual width.
    ensurePolished();
    QLabel* const captions[] = {m_ui->label, m_ui->label_2, m_ui->label_3, m_ui->label_5, m_ui->label_7};
    int column = kCaptionWidth;
    for (const QLabel* caption : captions) {
        column = qMax(column, caption->sizeHint().width());
    }
    for (QLabel* caption : captions) {
        caption->setFixedWidth(column);
    }
    QPushButton* reset = m_ui->btnResetPLR;
    reset->setFixedWidth(qMax(reset->minimumWidth(), reset->sizeHint().width()));
    // Rows narrower than the widest start at its left edge, not centred in it, so the captions stand in one line.
    for (QLayout* row : {m_ui->horizontalLayout, m_ui->horizontalLayout_6, m_ui->horizontalLayout_2,
                         m_ui->horizontalLayout_3, m_ui->horizontalLayout_4}) {
        m_ui->verticalLayout->setAlignment(row, Qt::AlignLeft);
    }
    const int width = qMax(kWidth, layout()->minimumSize().width());
    setMinimumWidth(width);
    setMaximumWidth(width);
    resize(width, height());
}

void VideoCameraInfo::ShowIdle(const QString& title)
{
    m_ui->widgetTitle->SetTitle(title);
    SetValues(None(), None(), None(), None(), None());
    m_pTimer->start(kRefreshMs);
}

void VideoCameraInfo::SetValues(const QString& frameRate, const QString& resolution, const QString& bitRate,
                                const QString& encoding, const QString& loss)
{
    m_ui->labFrameRate->setText(frameRate);
    m_ui->labResolution->setText(resolution);
    m_ui->labBitRate->setText(bitRate);
    m_ui->labEncForm->setText(encoding);
    m_ui->labPLR->setText(loss);
}
