#pragma once

#include "gui/linkage/alarm_input_values.h"
#include "records/api_data_device.h"

#include <QWidget>

#include <list>
#include <memory>

namespace Ui {
class AlarmInput;
}

// The settings panel of one device's alarm inputs: lists the inputs, shows one input's settings
// (name, id, contact type, enable flag) and writes them back to the device. It keeps no device: the
// editor hands the device id to every load and save.
class AlarmInput : public QWidget
{
    Q_OBJECT

public:
    explicit AlarmInput(QWidget* parent = nullptr);
    ~AlarmInput() override;

    // Lists the device's inputs and loads their settings: 0 when there are settings to show, else the
    // first failing service result, or 1 for an empty list.
    int LoadInputs(int deviceId);
    // Writes the settings on screen to the device: 0 or the service's result; a refused write leaves
    // the loaded settings as they were.
    int SaveInput(int deviceId);

    const std::list<AlarmInputConfig>& GetLoaded() const { return m_oLoaded; }
    const AlarmInputConfig& GetCurrent() const { return m_oCurrent; }

Q_SIGNALS:
    // The inputs every load read (empty or partial when the read failed).
    void showInputNumberSig(std::list<CResourceBean> inputs);

public Q_SLOTS:
    // Shows the loaded settings of the input chosen in the input box.
    void changeBySwitchId();

private:
    void InitStatusCombo();
    void ShowConfig(const AlarmInputConfig& config);
    void ReadFromUi();

    std::unique_ptr<Ui::AlarmInput> m_ui;
    std::list<AlarmInputConfig> m_oLoaded;
    AlarmInputConfig m_oCurrent;
};
