#pragma once

#include "gui/common/dialog_ex.h"

#include <list>

class CResourceBean;

namespace Ui {
class LiveSetHome;
}

// "Home Position": whether the camera returns home, to which preset, after how many idle seconds.
// It only collects the values; the caller reads them after an accepted run.
class LiveSetHome : public DialogEx
{
    Q_OBJECT

public:
    // shortMinimum: seconds from 1 instead of 60 (always up to 3600).
    LiveSetHome(const std::list<CResourceBean>& presets, int currentPreset, int seconds, bool shortMinimum,
                QWidget* parent = nullptr);
    ~LiveSetHome() override;

    // The chosen preset (0 without a choice) and the seconds (0 when empty).
    int GetHomeInfo(int* preset, int* seconds) const;
    bool IsHomeEnabled() const;

public Q_SLOTS:
    void on_oOkBtn_clicked();
    void on_oCancelBtn_clicked();
    void setHomeSatae(bool on);

private:
    Ui::LiveSetHome* m_ui;
};
