#include "gui/alarm/alarm_view_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AlarmViewWidget::AlarmViewWidget(int screen, QWidget* parent) : PageForm(parent), m_nScreen(screen)
{
    setObjectName(QStringLiteral("AlarmViewWidget"));
    resize(1537, 680);
    setMinimumSize(1160, 680);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(tr("Alarm-triggered Live View"));

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(windowTitle(), this);
    title->setObjectName(QStringLiteral("ModuleName"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title, 1);

    auto* controls = new QHBoxLayout();
    controls->addStretch();
    m_pRestore = new QPushButton(this);
    m_pRestore->setObjectName(QStringLiteral("btnRestoreScreen"));
    m_pRestore->setToolTip(tr("Exit Full Screen"));
    m_pRestore->hide();
    controls->addWidget(m_pRestore);
    m_pFullScreen = new QPushButton(this);
    m_pFullScreen->setObjectName(QStringLiteral("btnFullScreen"));
    m_pFullScreen->setToolTip(tr("Full Screen"));
    controls->addWidget(m_pFullScreen);
    auto* records = new QPushButton(this);
    records->setObjectName(QStringLiteral("btnRecords"));
    records->setToolTip(tr("Alarm Records"));
    records->setMinimumHeight(32);
    controls->addWidget(records);
    layout->addLayout(controls);

    connect(m_pFullScreen, &QPushButton::clicked, this, &AlarmViewWidget::OnFullScreen);
    connect(m_pRestore, &QPushButton::clicked, this, &AlarmViewWidget::OnFullScreen);
    connect(records, &QPushButton::clicked, this, &AlarmViewWidget::showAlarmRecordSig);
}

AlarmViewWidget::~AlarmViewWidget() = default;

void AlarmViewWidget::ResetForUser() {}

void AlarmViewWidget::OnFullScreen()
{
    m_bFullScreen = !m_bFullScreen;
    m_pFullScreen->setVisible(!m_bFullScreen);
    m_pRestore->setVisible(m_bFullScreen);
    if (m_bFullScreen) {
        showFullScreen();
    } else {
        showNormal();
    }
}
