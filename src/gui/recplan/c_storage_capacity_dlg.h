#pragma once

#include "gui/common/dialog_ex.h"

#include <memory>

class CStoreSrcBean;

namespace Ui {
class CStorageCapacityDlg;
}

// "Storage Configuration": where and how one camera records on a storage device (device, stream,
// full-disk policy, gigabytes set aside), with the days of video that space holds. The store source
// changes only on OK; the caller reads it after an accepted run.
class CStorageCapacityDlg : public DialogEx
{
    Q_OBJECT

public:
    // storageDevId -1 lets the operator choose among the online storage devices; any other id fixes
    // the device. source may be null (the default store source).
    CStorageCapacityDlg(int devId, QWidget* parent, int storageDevId, const CStoreSrcBean* source);
    ~CStorageCapacityDlg() override;

    // The translated name of a stream type; see stream_type_text.h.
    static QString StreamTypeToText(int type);

    const CStoreSrcBean& GetStoreSrc() const { return *m_pStoreSrc; }
    int GetStorageDevId() const { return m_nStorageDevId; }
    int GetFreeSpace() const { return m_nFreeSpace; }

public Q_SLOTS:
    void OnStoreDevSelected(int index);
    void on_oStreamCombox_activated(int index);
    void on_oAllocatedEdit_textChanged(const QString& text);
    void on_oAddMoreEdit_textChanged(const QString& text);
    void on_oOkBtn_clicked();
    void on_oCancelBtn_clicked();

private:
    bool LoadCapacity(int storageDevId);
    void UpdateEstimate();
    void SelectStorageDevice();
    void PostError(int code) const;
    void PostText(int kind, const QString& text) const;

    Ui::CStorageCapacityDlg* m_ui;
    int m_nDevId;
    int m_nStorageDevId;
    int m_nFreeSpace = 0;
    std::unique_ptr<CStoreSrcBean> m_pStoreSrc;
};
