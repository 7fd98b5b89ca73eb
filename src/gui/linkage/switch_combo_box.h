#pragma once

#include "gui/linkage/resource_combo_box.h"

// The "Alarm Output" box of a linked camera: its device's alarm outputs.
class SwitchComboBox : public ResourceComboBox
{
    Q_OBJECT

public:
    explicit SwitchComboBox(QWidget* parent = nullptr) : ResourceComboBox(parent) {}

protected:
    int ReadList(int deviceId, std::list<CResourceBean>& list) const override;
};
