#pragma once

#include "gui/common/dialog_ex.h"

#include <memory>

class CDeviceBean;

namespace Ui {
class DevCloudInfo;
}

// The modal "Device Info" dialog of the cloud tabs. Add mode registers a device with the cloud
// account by its register code under a name; rename mode gives a cloud device a new display name,
// on the cloud too with "Sync to Cloud", else only as its local alias. It accepts only after the
// service call succeeded; a failure's text is shown and the fields stay as typed.
class DevCloudInfo : public DialogEx
{
    Q_OBJECT

public:
    enum Check {
        kOk = 0,
        kNoName = 1,
        kNoRegCode = 2,  // add mode only: a renamed device needs no register code
    };

    explicit DevCloudInfo(QWidget* parent = nullptr);
    ~DevCloudInfo() override;

    // Once before exec(): null for add mode, a device for rename mode.
    void SetDevice(const CDeviceBean* device);
    bool IsAddMode() const { return m_bAddMode; }

    // The entries' check, in the dialog's order; and the text of a failed one.
    static int CheckEntries(const QString& name, const QString& regCode, bool addMode);
    static QString Text(int check);

private Q_SLOTS:
    void on_oAddOk_clicked();
    void on_oAddCancel_clicked();

private:
    Ui::DevCloudInfo* m_ui;
    std::unique_ptr<CDeviceBean> m_pDevice;
    bool m_bAddMode = true;
};
