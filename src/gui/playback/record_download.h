#pragma once

#include "common/common_types.h"
#include "gui/common/dialog_ex.h"
#include "records/api_data_record.h"

#include <QDate>

#include <memory>

namespace Ui {
class RecordDownload;
}

// "Download Recording": the operator picks a span of one camera's recordings, the selected day
// offered first. A valid span goes back to the page in downloadSig; the dialog downloads nothing.
class RecordDownload : public DialogEx
{
    Q_OBJECT

public:
    RecordDownload(VY_ULONGLONG camera, const QDate& day, QWidget* parent = nullptr);
    ~RecordDownload() override;

    VY_ULONGLONG GetCameraId() const { return m_ullCamera; }

Q_SIGNALS:
    void downloadSig(CRecordBean record);

private Q_SLOTS:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    std::unique_ptr<Ui::RecordDownload> m_ui;
    const VY_ULONGLONG m_ullCamera;
};
