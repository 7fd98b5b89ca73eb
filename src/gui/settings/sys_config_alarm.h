#pragma once

#include "records/api_data_config.h"

#include <QWidget>

class QLineEdit;

namespace Ui {
class SysConfigAlarm;
}

// Settings page of configuration 200: the alarm sound switch, its duration and the sound of each alarm
// kind, each with a test and a chooser that copies the chosen .wav beside the row's sound.
class SysConfigAlarm : public QWidget
{
    Q_OBJECT

public:
    explicit SysConfigAlarm(QWidget* parent = nullptr);
    ~SysConfigAlarm() override;

    void LoadConfig();
    // 0 saved or unchanged, 1 the duration is missing, else the service's result.
    int Save();
    // Lets the operator choose a .wav starting in folder and puts it there; the path the row is to
    // show, or empty to leave the row (cancelled, or the copy failed, which is reported).
    QString ChooseWavFile(const QString& folder);

private Q_SLOTS:
    void on_btnDefault_clicked();
    void on_MotionDecbtnTest_clicked();
    void on_MaskDecbtnTest_clicked();
    void on_AlarmInputbtnTest_clicked();
    void on_DeviceOffbtnTest_clicked();
    void on_OtherAlarmbtnTest_clicked();
    void on_btnGetMotionDecWav_clicked();
    void on_btnGetMaskDecWav_clicked();
    void on_btnGetAlarmInputWav_clicked();
    void on_btnGetDeviceOffWav_clicked();
    void on_btnGetOtherAlarmWav_clicked();

private:
    void BrowseInto(QLineEdit* row);

    Ui::SysConfigAlarm* m_ui;
    CAlarmParam m_oStored;
};
