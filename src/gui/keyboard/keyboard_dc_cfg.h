#pragma once

#include "common/common_observer.h"
#include "records/api_data_misc.h"

#include <QList>
#include <QModelIndex>
#include <QWidget>

class DCInfoModelEx;
class CEventBean;
class RelayChannel;
class RelayedEvent;

namespace Ui {
class KeyboardDCCfg;
}

// The keyboard decoder channel numbering panel: which keyboard number addresses which decoder output
// channel. Add hands channels to the service (which gives the numbers), Edit changes an entry's
// number, Delete removes entries. The list is the service's: a keyboard update event for decoder
// channels (p2 80) reloads it.
class KeyboardDCCfg : public QWidget, public IObserver<CEventBean>
{
    Q_OBJECT

public:
    explicit KeyboardDCCfg(QWidget* parent = nullptr);
    ~KeyboardDCCfg() override;

    // Any thread: hands the event to the relay.
    void Update(const CEventBean& event) override;
    // Fetches the service's list; on success it replaces the panel's (model reset), on failure the
    // text is posted (kind 0) and nothing changes. The service's code.
    int LoadChannelInfo();

    const QList<CNetKBChannelInfo>& GetChannels() const { return m_oChannelList; }
    DCInfoModelEx* GetModel() const { return m_pModel; }

Q_SIGNALS:
    void sendRefresh();

public Q_SLOTS:
    void on_oAddChannelInfo_clicked();
    void on_oModifyChannelInfo_clicked();
    void on_oDelChannelInfo_clicked();
    void mouseEnterChannelInfoView(const QModelIndex& index);
    void onChannelInfoViewHeaderClicked(int section);
    void onFilter(const QString& text);
    void modifyChannelIno(CNetKBChannelInfo info);
    void on_ChannelTableView_doubleClicked(const QModelIndex& index);
    void refreshSlot();

private Q_SLOTS:
    void OnEventReport(const RelayedEvent& event);

private:
    Ui::KeyboardDCCfg* m_ui;
    QList<CNetKBChannelInfo> m_oChannelList;
    DCInfoModelEx* m_pModel = nullptr;
    CNetKBChannelInfo m_oEdited;
    RelayChannel* m_pRelay = nullptr;
};
