#pragma once

#include "gui/common/dialog_ex.h"

#include <QMap>
#include <QString>

class CResourceBean;

namespace Ui {
class LiveAddPreset;
}

// "Add Preset": the number and name of a new preset of the bound camera. It reads the camera's
// presets once, to refuse a name another number carries; storing the preset is the caller's.
class LiveAddPreset : public DialogEx
{
    Q_OBJECT

public:
    explicit LiveAddPreset(QWidget* parent = nullptr);
    ~LiveAddPreset() override;

    // Reads the device's presets; the service's result is returned, an unreadable list stays empty.
    int InitPresetList(int devId);
    // The typed number (0 when it is none) and name (UTF-8).
    int GetPresetInfo(CResourceBean& preset) const;

    int GetDeviceId() const { return m_nDevId; }
    const QMap<int, QString>& GetKnownPresets() const { return m_oPresets; }

private Q_SLOTS:
    void on_oOkBtn_clicked();
    void on_oCancelBtn_clicked();

private:
    Ui::LiveAddPreset* m_ui;
    int m_nDevId = -1;
    QMap<int, QString> m_oPresets;
};
