/*
 * The frame's horizontal layout holds the fold button, and the thumbnail is inserted after it.
 * SetExpanded alone changes the fold state, icon, thumbnail visibility and size, and it emits
 * resize_signal on every call, including the one in the constructor.
 */
#include "gui/emap/map_preview_panel.h"

#include "gui/emap/map_prev_wdt.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

MapPreviewPanel::MapPreviewPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MapPreviewPanel"));
    resize(498, 300);
    m_pVerticalLayout = new QVBoxLayout(this);
    m_pVerticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_pVerticalLayout->setSpacing(0);
    m_pVerticalLayout->setContentsMargins(0, 0, 0, 0);
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setFrameShape(QFrame::Box);
    m_pFrame->setFrameShadow(QFrame::Plain);
    m_pFrame->setLineWidth(1);
    m_pVerticalLayout->addWidget(m_pFrame);
    m_pHorizontalLayout = new QHBoxLayout(m_pFrame);
    m_pHorizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_pHorizontalLayout->setSpacing(0);
    m_pHorizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_pButton = new QPushButton(m_pFrame);
    m_pButton->setObjectName(QStringLiteral("pushButton"));
    m_pButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    // The button is fixed at the folded width, so a folded panel is just the button.
    m_pButton->setMinimumSize(kFoldedWidth, 0);
    m_pButton->setMaximumSize(kFoldedWidth, QWIDGETSIZE_MAX);
    m_pHorizontalLayout->addWidget(m_pButton);
    connect(m_pButton, &QPushButton::clicked, this, &MapPreviewPanel::on_pushButton_clicked);

    m_pPrevWdt = new MapPrevWdt(this);
    // Index 1 puts the thumbnail to the right of the button; the layout reparents it into the
    // frame.
    m_pHorizontalLayout->insertWidget(1, m_pPrevWdt);
    m_foldedIcon = QIcon(QStringLiteral(":/png/left.png"));
    m_unfoldedIcon = QIcon(QStringLiteral(":/png/right.png"));
    // No receiver can be connected yet when this first resize_signal is emitted.
    SetExpanded(true);
    // The style sheet's name for the fold button.
    m_pButton->setObjectName(QStringLiteral("btnEmapPre"));
}

MapPreviewPanel::~MapPreviewPanel() = default;

void MapPreviewPanel::SetExpanded(bool expanded)
{
    m_isExpanded = expanded;
    m_pButton->setIcon(expanded ? m_unfoldedIcon : m_foldedIcon);
    m_pPrevWdt->setVisible(expanded);
    const int w = expanded ? kExpandedWidth : kFoldedWidth;
    // Only the width changes: 292 when expanded and 12 when folded, with the height staying at
    // 210.
    resize(w, kPanelHeight);
    Q_EMIT resize_signal(w, kPanelHeight, expanded);
}

void MapPreviewPanel::on_pushButton_clicked()
{
    SetExpanded(!m_isExpanded);
}

void MapPreviewPanel::hideEvent(QHideEvent* event)
{
    // Hiding folds the panel, so it reappears folded, after a resize_signal(12, 210, false).
    if (m_isExpanded) {
        SetExpanded(false);
    }
    QWidget::hideEvent(event);
}
