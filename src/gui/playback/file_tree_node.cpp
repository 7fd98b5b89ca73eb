/*
 * Holds one row of the recording tree. Each node keeps a raw pointer to its parent and a list of
 * children it owns, deleting them in its destructor, so removing or destroying a node frees its
 * whole subtree. Row finds the node's place by searching the parent's list. GetColumnData turns
 * the stored item into each column's text, using the two static helpers for durations and record
 * types.
 */
#include "gui/playback/file_tree_node.h"

#include "util/api_util.h"

#include <QObject>

FileTreeNode::FileTreeNode(FileTreeNode* parent) : m_pParent(parent) {}

FileTreeNode::~FileTreeNode()
{
    // Each child's destructor deletes its own children in turn, so the subtree is freed depth
    // first.
    qDeleteAll(m_oChildren);
}

void FileTreeNode::AppendChild(FileTreeNode* child)
{
    if (child != nullptr) {
        m_oChildren.append(child);
    }
}

void FileTreeNode::PrependChild(FileTreeNode* child)
{
    if (child != nullptr) {
        m_oChildren.prepend(child);
    }
}

void FileTreeNode::RemoveChild(FileTreeNode* child)
{
    const int row = m_oChildren.indexOf(child);
    if (row >= 0) {
        m_oChildren.removeAt(row);
        // The child leaves the list before it is deleted, so the list never holds a dangling
        // pointer.
        delete child;
    }
}

FileTreeNode* FileTreeNode::Child(int row) const
{
    // Out of range gives null instead of QList::at's undefined behaviour.
    return row >= 0 && row < m_oChildren.size() ? m_oChildren.at(row) : nullptr;
}

int FileTreeNode::Row() const
{
    if (m_pParent == nullptr) {
        return 0;
    }
    // A pattern node names a parent that does not list it: it has no row of its own.
    return qMax(0, m_pParent->m_oChildren.indexOf(const_cast<FileTreeNode*>(this)));
}

QVariant FileTreeNode::GetColumnData(int column) const
{
    if (IsCamera()) {
        // A camera row shows only its name, in column 0; every other column is empty.
        return column == 0 ? QVariant(m_oItem.m_strName) : QVariant();
    }
    const CRecordBean& record = m_oItem.m_record;
    switch (column) {
        case 0:
            return QString::fromStdString(CCommonUtil::GetLocalTimeString(record.m_nBeginTime));
        case 1:
            return DurationText(record.m_nBeginTime, record.m_nEndTime);
        case 2:
            return RecordTypeText(record.m_nRecordType);
        default:
            return QVariant();
    }
}

QString FileTreeNode::DurationText(int begin, int end)
{
    // 64-bit: the difference of two ints may not fit one.
    const qint64 span = qMax<qint64>(0, static_cast<qint64>(end) - begin);
    // Example: begin 0 and end 3725 give 3725 s, that is 1 h, 2 min and 5 s, so "01:02:05". A span
    // of 100 hours gives "100:00:00", since the field width is only a minimum.
    return QStringLiteral("%1:%2:%3")
        .arg(span / 3600, 2, 10, QLatin1Char('0'))
        .arg(span % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(span % 60, 2, 10, QLatin1Char('0'));
}

QString FileTreeNode::RecordTypeText(int type)
{
    // Alarm bits win over the VCA bit: type 0x41 gives "Alarm".
    if ((type & (0x01 | 0x04 | 0x08 | 0x10)) != 0) {
        return QObject::tr("Alarm");
    }
    if ((type & 0x40) != 0) {
        return QObject::tr("VCA");
    }
    return QObject::tr("General");
}
