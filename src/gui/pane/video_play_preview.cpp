#include "gui/pane/video_play_preview.h"

#include "ui_video_play_preview.h"

#include <QCoreApplication>

VideoPlayPreview::VideoPlayPreview(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::VideoPlayPreview>())
{
    m_ui->setupUi(this);
    // Only this widget becomes native when its handle is asked for: not the pane and the page above
    // it, nor the pane's other children.
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    if (!QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings)) {
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    }
}

VideoPlayPreview::~VideoPlayPreview() = default;

void* VideoPlayPreview::GetPlayWnd()
{
    return reinterpret_cast<void*>(winId());
}
