/*
 * Carries keyboard update events from any thread to the GUI thread, reloads the panel for events
 * of its own side, and passes the table's header presses, hover and search text to the model or
 * the subclass. Update hands each event to the relay channel. OnEventReport, on the GUI side,
 * compares the event's second parameter with m_llSide and emits sendRefresh, whose queued
 * connection runs refreshSlot and so Reload. UseTable must have run before Detach, which uses the
 * table and search box it stored.
 */
#include "gui/keyboard/keyboard_panel_base.h"

#include "api/api_service.h"
#include "gui/common/model_ex.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/common/search_edit.h"
#include "gui/common/table_view_ex.h"
#include "gui/common/txt_err_code.h"

#include <QHeaderView>

namespace {

constexpr int kCheckColumn = 0;

}  // namespace

KeyboardPanelBase::KeyboardPanelBase(long long side, QWidget* parent) : QWidget(parent), m_llSide(side)
{
    // The relay is parented to the panel and goes with it; Update only ever posts into it.
    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &KeyboardPanelBase::OnEventReport);
    // Queued although sender and receiver are the same object, so Reload runs from the event loop
    // after OnEventReport has returned rather than inside it.
    connect(this, &KeyboardPanelBase::sendRefresh, this, &KeyboardPanelBase::refreshSlot, Qt::QueuedConnection);
}

KeyboardPanelBase::~KeyboardPanelBase() = default;

void KeyboardPanelBase::UseTable(ModelEx* model, TableViewEx* table, SearchEdit* search)
{
    m_pTableModel = model;
    m_pTable = table;
    m_pSearch = search;
    // The check-all toggle comes from presses on the header, not from clicks on cells.
    connect(table->horizontalHeader(), &QHeaderView::sectionPressed, this, &KeyboardPanelBase::OnHeaderPressed);
    connect(search, &SearchEdit::input_changed, this, &KeyboardPanelBase::onFilter);
    connect(table, &QAbstractItemView::entered, this, &KeyboardPanelBase::OnEntered);
}

void KeyboardPanelBase::Attach()
{
    CServiceManager::GetInstance()->NetKBAttachDeviceUpdateEvent(this);
}

void KeyboardPanelBase::Detach()
{
    CServiceManager::GetInstance()->NetKBDetachDeviceUpdateEvent(this);
    // Unregistered before the relay closes, so no new event can be posted into a closed channel.
    m_pRelay->Close();
    // The search box may still report as it goes; nothing of it reaches a panel half gone.
    m_pSearch->disconnect(this);
    m_pTable->disconnect(this);
    m_pTable->horizontalHeader()->disconnect(this);
    // With the model taken off, the view no longer reads the subclass's model while the subclass
    // is being torn down.
    m_pTable->setModel(nullptr);
}

void KeyboardPanelBase::Update(const CEventBean& event)
{
    m_pRelay->Post(event);
}

void KeyboardPanelBase::OnEventReport(const RelayedEvent& event)
{
    // A panel built with side 1 reacts only to events whose second parameter is 1; all other
    // events are dropped here.
    if (event.GetParam2() == m_llSide) {
        Q_EMIT sendRefresh();
    }
}

void KeyboardPanelBase::refreshSlot()
{
    Reload();
}

void KeyboardPanelBase::onFilter(const QString& text)
{
    m_pTableModel->Filter(text);
}

void KeyboardPanelBase::OnHeaderPressed(int section)
{
    // Only the check column's header toggles the checks; presses on other sections are left to the
    // header.
    if (section == kCheckColumn) {
        ToggleAll();
    }
}

void KeyboardPanelBase::OnEntered(const QModelIndex& index)
{
    // Rows the cursor passes over are reported because SetUpKeyboardTable turns on mouse tracking.
    m_pTableModel->SetHoverRow(index.row());
}

void KeyboardPanelBase::Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

void KeyboardPanelBase::PostResult(int result)
{
    // An error code is turned into its message text and posted with kind 0.
    Post(0, TxtErrCode::GetInstance()->GetText(result));
}
