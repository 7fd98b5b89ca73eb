#pragma once

#include "gui/common/id_check_list.h"
#include "gui/common/model_ex.h"

#include <QList>

class CUserBean;
class TableViewEx;

// The user table: a check box, the name and the level's name of the page's users (read in place; the
// page owns the list). Checks are kept by user id, in the order they were made; sorting swaps the
// page's users, so the list order is always the order on screen.
class UserModel : public ModelEx
{
    Q_OBJECT

public:
    enum Column { kCheckColumn = 0, kNameColumn, kLevelColumn, kColumnCount };

    UserModel(TableViewEx* view, QList<CUserBean>* users, QObject* parent = nullptr);
    ~UserModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The check column's header: unless every user was checked, checks exactly the rows the filter
    // shows; otherwise clears every check.
    void ToggleCheckAll();

    IdCheckList<int>& Checked() { return m_oChecked; }
    const IdCheckList<int>& Checked() const { return m_oChecked; }
    // The checked users the view shows, in the order checked: what the page's tools act on.
    QList<int> CheckedShown() const;

public Q_SLOTS:
    void OnChangePos(int first, int second);

private:
    QList<CUserBean>* m_pUsers;
    IdCheckList<int> m_oChecked;
};
