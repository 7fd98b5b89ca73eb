#include "gui/devices/group_model_ex.h"

#include "gui/common/txt_rc.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"

GroupModelEx::GroupModelEx(TableViewEx* view, QList<CGroupBean>* groups, QObject* parent)
    : ModelEx(view, parent), m_pGroups(groups)
{
    SetCheckable(false);
    // The header is hidden; one empty title keeps the column.
    SetHeaderTexts(QStringList{QString()});
}

GroupModelEx::~GroupModelEx() = default;

int GroupModelEx::rowCount(const QModelIndex& /*parent*/) const
{
    return m_pGroups == nullptr ? 0 : m_pGroups->size();
}

int GroupModelEx::columnCount(const QModelIndex& /*parent*/) const
{
    return 1;
}

QVariant GroupModelEx::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    if (role == Qt::DisplayRole) {
        if (index.column() == 0) {
            return QString::fromUtf8(m_pGroups->at(index.row()).m_strName.c_str());
        }
        return QVariant();
    }
    // A name cut short by the column is read whole in the tool tip.
    if (role == Qt::ToolTipRole && index.column() == 0) {
        return TxtRc::PlainToolTip(data(index, Qt::DisplayRole).toString());
    }
    return ModelEx::data(index, role);
}

bool GroupModelEx::setData(const QModelIndex& index, const QVariant& /*value*/, int /*role*/)
{
    return index.isValid();
}
