#include "gui/keyboard/keyboard_widget.h"

#include "gui/keyboard/keyboard_camera_cfg.h"
#include "gui/keyboard/keyboard_dc_cfg.h"
#include "ui_keyboard_widget.h"

KeyboardWidget::KeyboardWidget(QWidget* parent) : QWidget(parent), m_ui(new Ui::KeyboardWidget)
{
    // The camera panel is built (and loads its list) before the channel panel.
    m_ui->setupUi(this);
}

KeyboardWidget::~KeyboardWidget()
{
    delete m_ui;
}

KeyboardCameraCfg* KeyboardWidget::GetCameraPanel() const
{
    return m_ui->cameraInfo;
}

KeyboardDCCfg* KeyboardWidget::GetChannelPanel() const
{
    return m_ui->dcInfo;
}
