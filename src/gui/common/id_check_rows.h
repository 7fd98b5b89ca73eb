#pragma once

#include "gui/common/id_check_list.h"
#include "gui/common/model_ex.h"

#include <QList>
#include <QModelIndex>
#include <QVariant>

// How a table's check column takes a new state through setData.
enum class CheckInput {
    kAnyCheck,    // every state but Qt::Unchecked checks the row
    kExactStates  // only Qt::Checked and Qt::Unchecked count; any other state changes nothing
};

// The rows of a ModelEx whose check column is kept by row id: the owner's row list (read in place),
// how to read a row's id, and the checked ids. It serves the check column's setData and data, the
// header's toggle, the reload that drops unlisted ids and the row swap a sort asks for.
template <typename Row, typename Id = int>
class IdCheckRows
{
public:
    using IdOf = Id (*)(const Row&);

    // rows may be null: the table is empty.
    IdCheckRows(QList<Row>* rows, IdOf idOf) : m_pRows(rows), m_fnIdOf(idOf) {}

    int Count() const { return m_pRows == nullptr ? 0 : m_pRows->size(); }
    const Row& At(int row) const { return m_pRows->at(row); }
    Id IdAt(int row) const { return m_fnIdOf(m_pRows->at(row)); }

    IdCheckList<Id>& Checked() { return m_oChecked; }
    const IdCheckList<Id>& Checked() const { return m_oChecked; }
    bool IsCheckedAt(int row) const { return m_oChecked.IsChecked(IdAt(row)); }
    Qt::CheckState CheckStateAt(int row) const { return IsCheckedAt(row) ? Qt::Checked : Qt::Unchecked; }

    // The model's setData: a check state for checkColumn of a listed row is kept by the row's id and
    // reported through dataChanged. True for every valid index, false for an invalid one.
    bool SetData(ModelEx& model, const QModelIndex& index, const QVariant& value, int role, int checkColumn,
                 CheckInput input)
    {
        if (!index.isValid()) {
            return false;
        }
        if (role == Qt::CheckStateRole && index.column() == checkColumn && index.row() < Count()) {
            const int state = value.toInt();
            if (input == CheckInput::kAnyCheck || state == Qt::Unchecked || state == Qt::Checked) {
                m_oChecked.SetChecked(IdAt(index.row()), state != Qt::Unchecked);
                Q_EMIT model.dataChanged(index, index);
            }
        }
        return true;
    }

    // The ids of the rows the model's view shows (every row when no view shows the model).
    QList<Id> VisibleIds(const ModelEx& model) const
    {
        QList<Id> ids;
        for (int row : model.ShownRows()) {
            if (row < Count()) {
                ids.append(IdAt(row));
            }
        }
        return ids;
    }

    // What a page's tools act on: the checked ids of the rows the model's view shows, in the order
    // checked. A row the filter hides keeps its check, but no tool reaches it.
    QList<Id> CheckedShown(const ModelEx& model) const { return m_oChecked.Among(VisibleIds(model)); }

    // The check column's header: unchecks all when every shown row is checked, otherwise checks
    // exactly the shown rows; then refreshes the model.
    void ToggleAll(ModelEx& model)
    {
        m_oChecked.ToggleAll(VisibleIds(model));
        model.RefreshAll();
    }

    // After the owner replaced its rows: ids no longer listed lose their checks, then the model is
    // reset with its filter and sort applied again.
    int RefreshList(ModelEx& model)
    {
        QList<Id> listed;
        listed.reserve(Count());
        for (int row = 0; row < Count(); ++row) {
            listed.append(IdAt(row));
        }
        m_oChecked.KeepListed(listed);
        return model.RefreshAll();
    }

    // The sort's changePos: swaps two listed rows; anything else is ignored.
    void Swap(int first, int second)
    {
        const int rows = Count();
        if (first >= 0 && second >= 0 && first < rows && second < rows) {
            m_pRows->swapItemsAt(first, second);
        }
    }

private:
    QList<Row>* m_pRows;
    IdOf m_fnIdOf;
    IdCheckList<Id> m_oChecked;
};

// The base of a table model over the owner's row list (read in place; the owner keeps it alive), with
// its check column 0 kept by row id through IdCheckRows: the row count, the check column's setData,
// the checked ids, the header's toggle, the reload and the sort's row swap. The subclass serves the
// cells and the header texts.
template <typename Row, typename Id = int>
class IdCheckModelEx : public ModelEx
{
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_oRows.Count();
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override
    {
        return m_oRows.SetData(*this, index, value, role, 0, m_eInput);
    }

    IdCheckList<Id>& Checked() { return m_oRows.Checked(); }
    const IdCheckList<Id>& Checked() const { return m_oRows.Checked(); }
    // The checked rows the view shows: what the page's tools act on.
    QList<Id> CheckedShown() const { return m_oRows.CheckedShown(*this); }

    // The check column's header: unchecks all when every row the view shows is checked, otherwise
    // checks exactly the shown rows; then refreshes.
    void ToggleCheckAll() { m_oRows.ToggleAll(*this); }
    // After the owner replaced its rows: ids no longer listed lose their checks, then the model is
    // reset with its filter and sort applied again.
    int RefreshList() { return m_oRows.RefreshList(*this); }
    // The sort's changePos.
    void OnChangePos(int first, int second) { m_oRows.Swap(first, second); }

protected:
    IdCheckModelEx(TableViewEx* view, QList<Row>* rows, typename IdCheckRows<Row, Id>::IdOf idOf, CheckInput input,
                   QObject* parent)
        : ModelEx(view, parent), m_oRows(rows, idOf), m_eInput(input)
    {
        connect(this, &ModelEx::changePos, this, &IdCheckModelEx::OnChangePos);
    }

    IdCheckRows<Row, Id> m_oRows;

private:
    CheckInput m_eInput;
};
