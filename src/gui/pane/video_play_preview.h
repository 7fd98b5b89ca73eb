#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class VideoPlayPreview;
}

// The pane's digital-zoom preview: an empty child widget that owns a native window, whose handle the
// pane hands to the service as the preview's render target.
class VideoPlayPreview : public QWidget
{
    Q_OBJECT

public:
    explicit VideoPlayPreview(QWidget* parent = nullptr);
    ~VideoPlayPreview() override;

    // The native window id as an opaque handle; the window is made on the first call.
    void* GetPlayWnd();

private:
    std::unique_ptr<Ui::VideoPlayPreview> m_ui;
};
