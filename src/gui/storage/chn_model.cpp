/*
 * Table model over a channel list owned by the page and read in place. Display text comes from
 * each channel's fields, and every other role goes to ModelEx. Rows are not checkable, and setData
 * stores nothing. The model changes the list only by swapping two entries when ModelEx emits
 * changePos.
 */
#include "gui/storage/chn_model.h"

#include "gui/recplan/stream_type_text.h"

#include <QCoreApplication>

ChnModel::ChnModel(TableViewEx* view, QList<CVyRChnBean>* channels, QObject* parent)
    : ModelEx(view, parent), m_pChannels(channels)
{
    SetCheckable(false);
    SetHeaderTexts(QStringList{tr("IP Address"), tr("Stream"), tr("Allocated(GB)"), tr("HDD Full")});
    SetIpColumn(kAddressColumn);
    // changePos drives the swap in OnChangePos, so the shared list follows a moved row.
    connect(this, &ModelEx::changePos, this, &ChnModel::OnChangePos);
}

ChnModel::~ChnModel() = default;

QString ChnModel::FullPolicyText(int policy)
{
    return policy == 0 ? QCoreApplication::translate("ChnModel", "Stop")
                       : QCoreApplication::translate("ChnModel", "Overwrite");
}

int ChnModel::rowCount(const QModelIndex& parent) const
{
    // A null list counts as empty, so data and OnChangePos never read through it.
    return parent.isValid() || m_pChannels == nullptr ? 0 : m_pChannels->size();
}

int ChnModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ChnModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    if (role != Qt::DisplayRole) {
        return ModelEx::data(index, role);
    }
    const CVyRChnBean& channel = m_pChannels->at(index.row());
    switch (index.column()) {
        case kAddressColumn:
            return QString::fromStdString(channel.m_strIp);
        case kStreamColumn:
            return StreamTypeToText(channel.m_nStreamType);
        case kAllocatedColumn:
            return QString::number(static_cast<unsigned int>(channel.m_nAllocated));
        case kFullColumn:
            return FullPolicyText(channel.m_nFullPolicy);
        default:
            return QString();
    }
}

bool ChnModel::setData(const QModelIndex& index, const QVariant& /*value*/, int /*role*/)
{
    // Returns true for any valid index but changes nothing.
    return index.isValid();
}

void ChnModel::OnChangePos(int first, int second)
{
    const int rows = rowCount();
    // Both rows must lie inside the list; an out-of-range pair is ignored.
    if (first >= 0 && second >= 0 && first < rows && second < rows) {
        m_pChannels->swapItemsAt(first, second);
    }
}
