#include "gui/playback/video_play_preview.h"

#include "ui_video_play_preview.h"

#include <QCoreApplication>

VideoPlayPreview::VideoPlayPreview(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::VideoPlayPreview>())
{
    m_ui->setupUi(this);
    // Only this widget becomes native, not the pane and the page above it.
    setAttribute(Qt::WA_DontCreateNativeAncestors);
}

VideoPlayPreview::~VideoPlayPreview() = default;

void* VideoPlayPreview::GetPlayWnd()
{
    // Nor its siblings: the pane's other children stay alien widgets.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    return reinterpret_cast<void*>(winId());
}
