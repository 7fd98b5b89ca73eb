#pragma once

#include <QList>

// The checked rows of a table, kept by the rows' ids rather than their positions, so a check follows
// its row through sorting and reloads. Each id is held at most once, in the order it was checked.
// Used by the device, cloud and alarm tables beside their ModelEx.
template <typename Id>
class IdCheckList
{
public:
    bool IsChecked(const Id& id) const { return m_oIds.contains(id); }
    int Count() const { return m_oIds.size(); }
    bool IsEmpty() const { return m_oIds.isEmpty(); }
    const QList<Id>& Ids() const { return m_oIds; }

    // Checking an id already checked changes nothing, so one uncheck always clears it.
    void Check(const Id& id)
    {
        if (!m_oIds.contains(id)) {
            m_oIds.append(id);
        }
    }
    void Uncheck(const Id& id) { m_oIds.removeAll(id); }
    void SetChecked(const Id& id, bool checked)
    {
        if (checked) {
            Check(id);
        } else {
            Uncheck(id);
        }
    }
    void Clear() { m_oIds.clear(); }

    // After a reload: the ids no longer listed lose their checks, the listed ones keep them.
    void KeepListed(const QList<Id>& listed)
    {
        QList<Id> kept;
        for (const Id& id : m_oIds) {
            if (listed.contains(id)) {
                kept.append(id);
            }
        }
        m_oIds.swap(kept);
    }

    // The checked ids among these (the rows the table shows), in the order they were checked.
    QList<Id> Among(const QList<Id>& visible) const
    {
        QList<Id> ids;
        for (const Id& id : m_oIds) {
            if (visible.contains(id)) {
                ids.append(id);
            }
        }
        return ids;
    }
    void UncheckAll(const QList<Id>& ids)
    {
        for (const Id& id : ids) {
            Uncheck(id);
        }
    }

    // Every one of these (the rows the table shows) is checked; true for none.
    bool AllChecked(const QList<Id>& visible) const
    {
        for (const Id& id : visible) {
            if (!m_oIds.contains(id)) {
                return false;
            }
        }
        return true;
    }

    // The check column's header: when every visible row is checked, all checks go; otherwise exactly
    // the visible rows are checked (rows the filter hides end unchecked).
    void ToggleAll(const QList<Id>& visible)
    {
        const bool all = AllChecked(visible);
        m_oIds.clear();
        if (!all) {
            for (const Id& id : visible) {
                Check(id);
            }
        }
    }

private:
    QList<Id> m_oIds;
};
