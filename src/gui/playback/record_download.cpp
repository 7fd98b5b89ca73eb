/*
 * Builds the download dialog for one camera. The date edits are limited to RecordDownloadLogic's
 * range, the camera name is looked up once, and a valid day presets the span. OK hands the two
 * times to RecordDownloadLogic::MakeRequest. An error shows a message and keeps the dialog open;
 * success emits downloadSig with the request and accepts.
 */
#include "gui/playback/record_download.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/playback/record_download_logic.h"
#include "records/api_data_device.h"
#include "ui_record_download.h"

RecordDownload::RecordDownload(VY_ULONGLONG camera, const QDate& day, QWidget* parent)
    : DialogEx(parent), m_ui(std::make_unique<Ui::RecordDownload>()), m_ullCamera(camera)
{
    m_ui->setupUi(this);
    // The slots are bound by the form's names already; these are the style sheet's names.
    m_ui->btnOK->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));
    m_ui->oCamera->setObjectName(QStringLiteral("editPublic"));
    m_ui->oStartTime->setObjectName(QStringLiteral("PopupDateTimeEdit"));
    m_ui->oEndTime->setObjectName(QStringLiteral("PopupDateTimeEdit"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // The request carries 32-bit times: nothing outside them can be entered.
    for (QDateTimeEdit* edit : {m_ui->oStartTime, m_ui->oEndTime}) {
        edit->setDateTimeRange(RecordDownloadLogic::Earliest(), RecordDownloadLogic::Latest());
    }

    // Without the name the download can still be asked for.
    CCameraBean record;
    // Any nonzero result leaves the name field as the form set it.
    if (CServiceManager::GetInstance()->GroupGetCamera(camera, record) == 0) {
        m_ui->oCamera->setText(QString::fromStdString(record.m_strName));
    }

    // An invalid day keeps the form's own times.
    if (day.isValid()) {
        m_ui->oStartTime->setDateTime(RecordDownloadLogic::DayStart(day));
        m_ui->oEndTime->setDateTime(RecordDownloadLogic::DayEnd(day));
    }
}

RecordDownload::~RecordDownload() = default;

void RecordDownload::on_btnOK_clicked()
{
    CRecordBean request;
    const int result = RecordDownloadLogic::MakeRequest(m_ullCamera, m_ui->oStartTime->dateTime(),
                                                        m_ui->oEndTime->dateTime(), request);
    if (result != RecordDownloadLogic::kOk) {
        // Every error other than kErrOrder is reported as out of range.
        const QString text = result == RecordDownloadLogic::kErrOrder
                                 ? tr("The start time should be earlier than the end time.")
                                 : tr("The time is out of range.");
        PopInfo::GetInstance()->AddMsg(PopMsg(1, text, std::string(), -1));
        return;
    }
    Q_EMIT downloadSig(request);
    accept();
}

void RecordDownload::on_btnCancel_clicked()
{
    reject();
}
