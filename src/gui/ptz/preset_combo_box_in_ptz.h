#pragma once

#include <QComboBox>

// The preset drop-down of the PTZ panel: asks for a fresh list each time it opens, before the list
// is drawn.
class PresetComboBoxInPtz : public QComboBox
{
    Q_OBJECT

public:
    explicit PresetComboBoxInPtz(QWidget* parent = nullptr);
    ~PresetComboBoxInPtz() override;

    void showPopup() override;

Q_SIGNALS:
    void showPresetList();
};
