#pragma once

#include "records/api_data_config.h"

#include <QWidget>

namespace Ui {
class SysConfigAudio;
}

// Settings page of configuration 1: the talk audio compression and its sampling rate. The dialog builds
// and saves it without a tree item, so it never shows.
class SysConfigAudio : public QWidget
{
    Q_OBJECT

public:
    explicit SysConfigAudio(QWidget* parent = nullptr);
    ~SysConfigAudio() override;

    void LoadConfig();
    int Save();

private Q_SLOTS:
    void on_btnDefault_clicked();
    // The rate counts only for the compression that carries one; otherwise it stands at "8".
    void changeRateState(int);

private:
    Ui::SysConfigAudio* m_ui;
    CAudioParam m_oStored;
};
