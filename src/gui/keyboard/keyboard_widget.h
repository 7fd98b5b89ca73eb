#pragma once

#include <QWidget>

class KeyboardCameraCfg;
class KeyboardDCCfg;

namespace Ui {
class KeyboardWidget;
}

// The network keyboard page: the camera numbering panel above the decoder channel numbering panel,
// each talking to the service by itself. The device management page keeps it as a page of its
// device stack that no kind leads to.
class KeyboardWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KeyboardWidget(QWidget* parent = nullptr);
    ~KeyboardWidget() override;

    KeyboardCameraCfg* GetCameraPanel() const;
    KeyboardDCCfg* GetChannelPanel() const;

private:
    Ui::KeyboardWidget* m_ui;
};
