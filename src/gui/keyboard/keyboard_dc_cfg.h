#pragma once

#include "gui/keyboard/keyboard_panel.h"
#include "records/api_data_misc.h"

#include <QList>
#include <QModelIndex>

class DCInfoModelEx;

namespace Ui {
class KeyboardDCCfg;
}

// The keyboard decoder channel numbering panel: which keyboard number addresses which decoder output
// channel. Add hands channels to the service (which gives the numbers), Edit changes an entry's
// number, Delete removes entries. The list is the service's: a keyboard update event for decoder
// channels (p2 80) reloads it.
class KeyboardDCCfg : public KeyboardPanel<CNetKBChannelInfo>
{
    Q_OBJECT

public:
    explicit KeyboardDCCfg(QWidget* parent = nullptr);
    ~KeyboardDCCfg() override;

    int LoadChannelInfo() { return Reload(); }
    const QList<CNetKBChannelInfo>& GetChannels() const { return GetEntries(); }
    DCInfoModelEx* GetModel() const { return m_pChannelModel; }

public Q_SLOTS:
    void on_oAddChannelInfo_clicked();
    void on_oModifyChannelInfo_clicked() { Edit(); }
    void on_oDelChannelInfo_clicked() { Delete(); }
    void mouseEnterChannelInfoView(const QModelIndex& index) { OnEntered(index); }
    void onChannelInfoViewHeaderClicked(int section) { OnHeaderPressed(section); }
    void modifyChannelIno(CNetKBChannelInfo info) { m_oEdited = info; }
    void on_ChannelTableView_doubleClicked(const QModelIndex& /*index*/) { Edit(); }

protected:
    int Fetch(std::list<CNetKBChannelInfo>* entries) override;
    int Modify(const CNetKBChannelInfo& entry) override;
    int Remove(int number) override;
    bool RunEditDialog(const CNetKBChannelInfo& entry, const QList<int>& numbers) override;

private:
    Ui::KeyboardDCCfg* m_ui;
    DCInfoModelEx* m_pChannelModel = nullptr;
};
