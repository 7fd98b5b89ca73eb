/*
 * Fills the title bar from the product customisation record and turns its two buttons into the
 * showMax and closeWnd signals. Dragging runs through the mouse handlers. A press in the drag zone
 * records the global point and sets m_bPressed. Each move shifts the top-level window by the
 * pointer's travel since the last event, and a release ends the drag.
 */
#include "gui/app/auxiliary_title_form.h"

#include "api/api_service.h"
#include "records/api_data_config.h"
#include "ui_auxiliary_title_form.h"

#include <QMouseEvent>

namespace {
// The product customisation record.
constexpr int kCustomizedConfig = 900;
}  // namespace

AuxiliaryTitleForm::AuxiliaryTitleForm(QWidget* parent) : QWidget(parent), m_ui(new Ui::AuxiliaryTitleForm)
{
    m_ui->setupUi(this);
    // The style sheet dresses it like the main window's title bar.
    m_ui->frame->setObjectName(QStringLiteral("FrameTitle"));
    m_ui->btnClose->setObjectName(QStringLiteral("FrameClose"));

    CCustomizedInfo info;
    CServiceManager::GetInstance()->GetSysConfig(kCustomizedConfig, &info);
    // The manager name from the record fills the %1 of the translated caption.
    m_ui->appName->setText(tr("%1 Video Management Software").arg(QString::fromStdString(info.m_strManager)));

    connect(m_ui->btnMax, &QPushButton::clicked, this, &AuxiliaryTitleForm::showMax);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &AuxiliaryTitleForm::closeWnd);
}

AuxiliaryTitleForm::~AuxiliaryTitleForm()
{
    delete m_ui;
}

QPushButton* AuxiliaryTitleForm::GetMaxButton() const
{
    return m_ui->btnMax;
}

QPushButton* AuxiliaryTitleForm::GetCloseButton() const
{
    return m_ui->btnClose;
}

QString AuxiliaryTitleForm::GetAppName() const
{
    return m_ui->appName->text();
}

void AuxiliaryTitleForm::mousePressEvent(QMouseEvent* event)
{
    // A press on the button area starts no drag: m_bPressed stays false and later moves are
    // ignored.
    if (InDragZone(event->pos().x())) {
        m_oPressPos = event->globalPos();
        m_bPressed = true;
    }
}

void AuxiliaryTitleForm::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    m_bPressed = false;
}

void AuxiliaryTitleForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (InDragZone(event->pos().x())) {
        Q_EMIT showMax();
    }
}

void AuxiliaryTitleForm::mouseMoveEvent(QMouseEvent* event)
{
    // No move while the window is maximised, or when the press fell outside the drag zone.
    if (!(event->buttons() & Qt::LeftButton) || !m_bPressed || m_bMaximized) {
        return;
    }
    QWidget* top = window();
    // The window moves by the travel since the previous event, not since the press: a pointer
    // going from x 500 to 504 moves it 4 pixels, and the stored point then becomes 504.
    top->move(top->pos() + event->globalPos() - m_oPressPos);
    m_oPressPos = event->globalPos();
}
