/*
 * Loads configuration 200 into the alarm page and writes it back. LoadConfig fills the widgets
 * from the stored record and keeps that record in m_oStored. Save builds a new record from the
 * shown values through AlarmValues::Build and writes it only when it differs from m_oStored.
 * m_oStored changes only after a successful write. The browse buttons copy a chosen .wav through
 * AlarmSoundFiles and put the resulting path in the read-only row; the test buttons play the path
 * the row shows.
 */
#include "gui/settings/sys_config_alarm.h"

#include "api/api_service.h"
#include "gui/common/txt_err_code.h"
#include "gui/settings/sys_config_files.h"
#include "gui/settings/sys_config_page.h"
#include "ui_sys_config_alarm.h"

namespace {
constexpr int kConfigId = 200;
constexpr int kKindWarning = 0;
constexpr int kKindInfo = 1;
constexpr int kErrFile = 6;  // the file could not be written
constexpr int kRecordMin = 30;
constexpr int kRecordMax = 1800;
}  // namespace

SysConfigAlarm::SysConfigAlarm(QWidget* parent) : QWidget(parent), m_ui(new Ui::SysConfigAlarm)
{
    m_ui->setupUi(this);
    // The arguments go maximum before minimum, as in the record-duration call below.
    m_ui->oSoundDur->SetNumberRange(AlarmValues::kDurationMax, AlarmValues::kDurationMin, m_ui->lblAlarmDurTip);
    m_ui->oRecDur->SetNumberRange(kRecordMax, kRecordMin, m_ui->lblRecDurTip);
    for (QLineEdit* edit : {m_ui->audioMotionDecFileName, m_ui->audioMaskDecFileName, m_ui->audioAlarmInputFileName,
                            m_ui->audioDeviceOffFileName, m_ui->audioOtherAlarmFileName}) {
        // The path rows are disabled, so their text changes only through the browse buttons or
        // LoadConfig.
        edit->setEnabled(false);
        edit->setObjectName(QStringLiteral("editPublic"));
    }
    m_ui->btnDefault->setObjectName(QStringLiteral("btnPublic"));
    for (QWidget* button : {m_ui->btnGetMotionDecWav, m_ui->btnGetMaskDecWav, m_ui->btnGetAlarmInputWav,
                            m_ui->btnGetDeviceOffWav, m_ui->btnGetOtherAlarmWav}) {
        button->setObjectName(QStringLiteral("btnPublic"));
    }
    for (QWidget* button : {m_ui->MotionDecbtnTest, m_ui->MaskDecbtnTest, m_ui->AlarmInputbtnTest,
                            m_ui->DeviceOffbtnTest, m_ui->OtherAlarmbtnTest}) {
        button->setObjectName(QStringLiteral("btnTest"));
    }
    // The record-duration row is hidden but still loaded. Save puts no record duration into the
    // shown values.
    m_ui->label_4->hide();
    m_ui->oRecDur->hide();
    m_ui->lblRecDurTip->hide();
    LoadConfig();
}

SysConfigAlarm::~SysConfigAlarm()
{
    delete m_ui;
}

void SysConfigAlarm::LoadConfig()
{
    const CAlarmParam record = SysConfigPage::Read<CAlarmParam>(kConfigId);
    // Only exactly 1 counts as on, and the duration edit is enabled only then.
    const bool on = record.m_nOpenAlarm == 1;
    m_ui->EnableSound->setChecked(on);
    m_ui->oSoundDur->setEnabled(on);
    m_ui->oSoundDur->setText(QString::number(record.m_nAlarmDuration));
    m_ui->oRecDur->setText(QString::number(record.m_nAlarmRecordDur));
    m_ui->audioMotionDecFileName->setText(QString::fromStdString(record.m_strMotionDetectFile));
    m_ui->audioMaskDecFileName->setText(QString::fromStdString(record.m_strMaskDetectFile));
    m_ui->audioAlarmInputFileName->setText(QString::fromStdString(record.m_strAlarmInputFile));
    m_ui->audioDeviceOffFileName->setText(QString::fromStdString(record.m_strDeviceOffLineFile));
    m_ui->audioOtherAlarmFileName->setText(QString::fromStdString(record.m_strOtherAlarmFile));
    // This is the baseline for Save's change check, and it is passed to Build along with the shown
    // values.
    m_oStored = record;
}

int SysConfigAlarm::Save()
{
    AlarmValues::Shown shown;
    shown.soundOn = m_ui->EnableSound->isChecked();
    shown.duration = m_ui->oSoundDur->text();
    shown.motion = m_ui->audioMotionDecFileName->text();
    shown.mask = m_ui->audioMaskDecFileName->text();
    shown.alarmInput = m_ui->audioAlarmInputFileName->text();
    shown.deviceOffline = m_ui->audioDeviceOffFileName->text();
    shown.otherAlarm = m_ui->audioOtherAlarmFileName->text();
    CAlarmParam built;
    // Any nonzero result from Build is reported as a missing duration and returned as it is.
    const int rc = AlarmValues::Build(m_oStored, shown, built);
    if (rc != 0) {
        SysConfigPage::Post(kKindInfo, tr("The alarm duration cannot be empty."));
        return rc;
    }
    // What is stored is what the edit shows from now on.
    if (shown.soundOn) {
        m_ui->oSoundDur->setText(QString::number(built.m_nAlarmDuration));
    }
    // Nothing is sent to the service when the built record equals the stored one.
    if (!AlarmValues::Changed(m_oStored, built)) {
        return 0;
    }
    const int written = CServiceManager::GetInstance()->SetSysConfig(kConfigId, &built);
    if (written == 0) {
        // After a failed write m_oStored stays as it was, so the next Save still sees the change
        // and writes again.
        m_oStored = built;
    }
    return written;
}

QString SysConfigAlarm::ChooseWavFile(const QString& folder)
{
    const QString chosen =
        SysConfigSeams::ChooseOpenFile(this, tr("Select Audio File"), folder, QStringLiteral("Audio Files(*.wav)"));
    // When the operator cancels, the function returns before any copy is tried.
    if (chosen.isEmpty()) {
        return QString();
    }
    const QString placed = AlarmSoundFiles::Place(chosen, folder);
    if (placed.isEmpty()) {
        SysConfigPage::Post(kKindWarning, TxtErrCode::GetInstance()->GetText(kErrFile));
    }
    return placed;
}

void SysConfigAlarm::BrowseInto(QLineEdit* row)
{
    // The chooser opens in a folder derived from the row's current path. The row keeps its text
    // when nothing was placed.
    const QString placed = ChooseWavFile(AlarmSoundFiles::StartFolder(row->text()));
    if (!placed.isEmpty()) {
        row->setText(placed);
    }
}

void SysConfigAlarm::on_btnDefault_clicked()
{
    // LoadConfig is handed over as a callback, so RestoreDefaults can reshow the page's values.
    SysConfigPage::RestoreDefaults("SysConfigAlarm", kConfigId, [this] { LoadConfig(); });
}

void SysConfigAlarm::on_MotionDecbtnTest_clicked()
{
    // Plays the path shown now, which can differ from the saved one until Save runs.
    SysConfigSeams::PlaySound(m_ui->audioMotionDecFileName->text());
}

void SysConfigAlarm::on_MaskDecbtnTest_clicked()
{
    SysConfigSeams::PlaySound(m_ui->audioMaskDecFileName->text());
}

void SysConfigAlarm::on_AlarmInputbtnTest_clicked()
{
    SysConfigSeams::PlaySound(m_ui->audioAlarmInputFileName->text());
}

void SysConfigAlarm::on_DeviceOffbtnTest_clicked()
{
    SysConfigSeams::PlaySound(m_ui->audioDeviceOffFileName->text());
}

void SysConfigAlarm::on_OtherAlarmbtnTest_clicked()
{
    SysConfigSeams::PlaySound(m_ui->audioOtherAlarmFileName->text());
}

void SysConfigAlarm::on_btnGetMotionDecWav_clicked()
{
    BrowseInto(m_ui->audioMotionDecFileName);
}

void SysConfigAlarm::on_btnGetMaskDecWav_clicked()
{
    BrowseInto(m_ui->audioMaskDecFileName);
}

void SysConfigAlarm::on_btnGetAlarmInputWav_clicked()
{
    BrowseInto(m_ui->audioAlarmInputFileName);
}

void SysConfigAlarm::on_btnGetDeviceOffWav_clicked()
{
    BrowseInto(m_ui->audioDeviceOffFileName);
}

void SysConfigAlarm::on_btnGetOtherAlarmWav_clicked()
{
    BrowseInto(m_ui->audioOtherAlarmFileName);
}
