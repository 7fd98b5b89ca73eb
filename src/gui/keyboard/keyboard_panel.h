#pragma once

#include "gui/common/message_box.h"
#include "gui/keyboard/keyboard_logic.h"
#include "gui/keyboard/keyboard_number_model.h"
#include "gui/keyboard/keyboard_panel_base.h"
#include "gui/keyboard/keyboard_table.h"

#include <QList>

#include <initializer_list>
#include <list>

// A keyboard numbering panel over entries of one kind (CNetKBCameraInfo or CNetKBChannelInfo): the
// service's list in display order, its table model, Edit and Delete. The subclass names the service
// calls, the edit dialog and its widgets.
template <class Entry>
class KeyboardPanel : public KeyboardPanelBase
{
public:
    using Model = KeyboardNumberModel<Entry>;

    const QList<Entry>& GetEntries() const { return m_oEntries; }

    int Reload() override
    {
        std::list<Entry> fetched;
        const int result = Fetch(&fetched);
        if (result != 0) {
            PostResult(result);
            return result;
        }
        m_oEntries = QList<Entry>(fetched.begin(), fetched.end());
        m_pModel->RefreshList();
        return 0;
    }

protected:
    KeyboardPanel(long long side, QWidget* parent) : KeyboardPanelBase(side, parent) {}

    virtual int Fetch(std::list<Entry>* entries) = 0;
    virtual int Modify(const Entry& entry) = 0;
    virtual int Remove(int number) = 0;
    // Runs the edit dialog for entry, the numbers in use beside it; true once accepted, with the
    // dialog's entry in m_oEdited.
    virtual bool RunEditDialog(const Entry& entry, const QList<int>& numbers) = 0;

    // The model over the entries, its table's look and order, and the panel's hold on both.
    void SetUpTable(Model* model, TableViewEx* table, SearchEdit* search, const QString& objectName,
                    std::initializer_list<int> columnWidths, int sortColumn)
    {
        m_pModel = model;
        m_pModel->sort(sortColumn, Qt::AscendingOrder);
        SetUpKeyboardTable(table, model, objectName, columnWidths);
        UseTable(model, table, search);
    }

    void ToggleAll() override { m_pModel->ToggleCheckAll(); }

    void Edit()
    {
        const QList<int> checked = m_pModel->CheckedShown();
        QList<int> numbers;
        const int position =
            checked.size() == 1 ? KeyboardLogic::FindForEdit(m_oEntries, checked.first(), &numbers) : -1;
        if (position < 0) {
            Post(1, tr("Please select an item."));
            return;
        }
        m_oEdited = m_oEntries.at(position);
        if (RunEditDialog(m_oEntries.at(position), numbers)) {
            // The dialog ran an event loop, in which a reload may have replaced the list.
            const int result = KeyboardLogic::ApplyEdit<Entry>(m_oEntries, checked.first(), m_oEdited,
                                                               [this](const Entry& entry) { return Modify(entry); });
            if (result == KeyboardLogic::kGone) {
                Post(1, tr("Please select an item."));
            } else if (result != 0) {
                PostResult(result);
            }
        }
        m_pModel->Checked().Clear();
        m_pModel->RefreshList();
    }

    void Delete()
    {
        if (m_pModel->CheckedShown().isEmpty()) {
            Post(0, tr("Please select one or more items."));
            return;
        }
        if (MyMessagBox::ShowMessage(1, tr("Do you want to delete it?")) != 1) {
            return;
        }
        const QList<int> numbers = m_pModel->CheckedShown();
        const int result =
            KeyboardLogic::RemoveChecked<Entry>(m_oEntries, numbers, [this](int number) { return Remove(number); });
        if (result != 0) {
            PostResult(result);
        }
        m_pModel->Checked().UncheckAll(numbers);
        m_pModel->RefreshList();
    }

    QList<Entry> m_oEntries;
    Entry m_oEdited;
    Model* m_pModel = nullptr;
};
