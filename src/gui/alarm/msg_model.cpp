/*
 * Presents, as a table model, a message list that another object owns; only a pointer to it is
 * held. It has three columns: type, time and text. A null pointer gives zero rows, and each read
 * checks the row against the list's current size. Editing and sorting do nothing, so the rows keep
 * the list's order.
 */
#include "gui/alarm/msg_model.h"

MsgModel::MsgModel(TableViewEx* view, const QList<PopMsg>* msgs, QObject* parent) : ModelEx(view, parent), m_pMsgs(msgs)
{
    SetHeaderTexts({tr("Type"), tr("Time"), tr("Info")});
}

MsgModel::~MsgModel() = default;

int MsgModel::rowCount(const QModelIndex& parent) const
{
    // Flat table: a valid parent, or no list, has no children.
    return parent.isValid() || m_pMsgs == nullptr ? 0 : m_pMsgs->size();
}

int MsgModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant MsgModel::data(const QModelIndex& index, int role) const
{
    // Guards against a row past the list's end.
    if (!index.isValid() || m_pMsgs == nullptr || index.row() >= m_pMsgs->size()) {
        return QVariant();
    }
    if (role != Qt::DisplayRole) {
        return ModelEx::data(index, role);
    }
    const PopMsg& msg = m_pMsgs->at(index.row());
    switch (index.column()) {
        case 0:
            // Kind 0 reads "Alarm", kinds 1 to 3 read "Info", and any other kind leaves the cell
            // empty.
            if (msg.kind == 0) {
                return tr("Alarm");
            }
            if (msg.kind >= 1 && msg.kind <= 3) {
                return tr("Info");
            }
            return QString();
        case 1:
            return msg.time;
        case 2:
            return msg.text;
        default:
            return QVariant();
    }
}

bool MsgModel::setData(const QModelIndex& /*index*/, const QVariant& /*value*/, int /*role*/)
{
    // Reports success without storing anything.
    return true;
}

void MsgModel::sort(int /*column*/, Qt::SortOrder /*order*/) {}
