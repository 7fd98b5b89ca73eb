#pragma once

#include "common/common_observer.h"

#include <QModelIndex>
#include <QString>
#include <QWidget>

class CEventBean;
class ModelEx;
class RelayChannel;
class RelayedEvent;
class SearchEdit;
class TableViewEx;

// What both keyboard numbering panels do whatever their entries are: reload when a keyboard update
// event of their side (its p2) arrives, relayed to the GUI thread; the table's check-all header,
// search filter and hover row; messages. KeyboardPanel adds the entries and what is done with them.
class KeyboardPanelBase : public QWidget, public IObserver<CEventBean>
{
    Q_OBJECT

public:
    ~KeyboardPanelBase() override;

    // Any thread: hands the event to the relay.
    void Update(const CEventBean& event) override;
    // Fetches the service's list; on success it replaces the panel's (model reset), on failure the
    // text is posted (kind 0) and nothing changes. The service's code.
    virtual int Reload() = 0;

Q_SIGNALS:
    void sendRefresh();

public Q_SLOTS:
    void refreshSlot();
    void onFilter(const QString& text);
    void OnHeaderPressed(int section);
    void OnEntered(const QModelIndex& index);

protected:
    // side: the p2 of the keyboard update events that reload this panel.
    KeyboardPanelBase(long long side, QWidget* parent);

    // Ties the table's header, hover and the search box to the panel.
    void UseTable(ModelEx* model, TableViewEx* table, SearchEdit* search);
    // The panel's last step of construction: registers for keyboard update events.
    void Attach();
    // The subclass's first step of destruction, before its form goes: unregisters and lets go of the
    // table and the search box.
    void Detach();
    // The check-all header: every visible row checked, or none when all were.
    virtual void ToggleAll() = 0;

    static void Post(int kind, const QString& text);
    static void PostResult(int result);

private Q_SLOTS:
    void OnEventReport(const RelayedEvent& event);

private:
    long long m_llSide;
    RelayChannel* m_pRelay = nullptr;
    ModelEx* m_pTableModel = nullptr;
    TableViewEx* m_pTable = nullptr;
    SearchEdit* m_pSearch = nullptr;
};
