/*
 * Emits showPresetList before opening the popup, letting a slot refill the items first.
 */
#include "gui/ptz/preset_combo_box_in_ptz.h"

PresetComboBoxInPtz::PresetComboBoxInPtz(QWidget* parent) : QComboBox(parent) {}

PresetComboBoxInPtz::~PresetComboBoxInPtz() = default;

void PresetComboBoxInPtz::showPopup()
{
    Q_EMIT showPresetList();
    QComboBox::showPopup();
}
