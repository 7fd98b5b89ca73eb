#pragma once

#include "gui/linkage/resource_combo_box.h"

// The "Goto Preset" box of a linked camera: its PTZ presets.
class PresetComboBox : public ResourceComboBox
{
    Q_OBJECT

public:
    explicit PresetComboBox(QWidget* parent = nullptr) : ResourceComboBox(parent) {}

protected:
    int ReadList(int deviceId, std::list<CResourceBean>& list) const override;
};
