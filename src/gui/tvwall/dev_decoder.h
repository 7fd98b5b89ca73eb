#pragma once

#include "common/common_observer.h"
#include "common/common_types.h"
#include "gui/common/wait_task_widget.h"

#include <QList>

class CDeviceBean;
class CEventBean;
class DecoderDevModelEx;
class QAction;
class QModelIndex;
class QPoint;
class RelayChannel;
class RelayedEvent;

namespace Ui {
class DevDecoder;
}

// The decoder page: the table of the decoders (at most 32) with add, edit, delete and web
// configuration, a filter, and below it the LAN discovery panel in decoder mode, whose found
// decoders are added here in one task under the overlay. Device state and list events (0, 17)
// reload the table. Every action that changes decoders needs right 602 when it runs.
class DevDecoder : public WaitTaskWidget, public IObserver<CEventBean>
{
    Q_OBJECT

public:
    static constexpr int kMaxDecoders = 32;
    static constexpr int kRightDecoders = 602;

    explicit DevDecoder(QWidget* parent = nullptr);
    ~DevDecoder() override;

    // Right 602 enables the four tool buttons.
    void ResetForUser();
    // Any thread: hands the event to the relay.
    void Update(const CEventBean& event) override;
    void RefreshList();
    void ShowSearchList(bool show);

    const QList<CDeviceBean>& GetDevices() const { return m_oDevices; }
    DecoderDevModelEx* GetModel() const { return m_pModel; }
    QAction* GetConfigureAction() const { return m_pConfigAction; }

Q_SIGNALS:
    void update_signal();

public Q_SLOTS:
    void addToGroup_slot(VY_INT groupId, QList<CDeviceBean>& devices);
    void mouseEnterRecView(const QModelIndex& index);
    void onTableViewHeaderClicked(int section);
    void onFilter(const QString& text);
    void on_btnAdd_clicked();
    void on_btnDel_clicked();
    void on_btnEdit_clicked();
    void on_oTableView_doubleClicked(const QModelIndex& index);
    void on_btnCfg_clicked();
    void OnUpdate();
    void on_remoteCfg();
    void show_ViewContextMenu(const QPoint& pos);
    void on_pushButton_clicked();

protected:
    void OnTaskComplete(int result, TaskThread* thread) override;

private Q_SLOTS:
    void OnEventReport(const RelayedEvent& event);

private:
    // Right 602 for the action about to run; posts the refusal when it is missing.
    bool MayManage() const;
    // The first listed decoder that is checked when exactly one is; null (and the hint posted)
    // when not exactly one is checked.
    const CDeviceBean* SingleCheckedDevice() const;

    Ui::DevDecoder* m_ui;
    DecoderDevModelEx* m_pModel = nullptr;
    QList<CDeviceBean> m_oDevices;
    QAction* m_pConfigAction = nullptr;
    RelayChannel* m_pRelay = nullptr;
};
