#pragma once

#include "gui/common/model_ex.h"
#include "gui/common/pop_msg.h"

#include <QList>

// The message history's rows: the owner's list of shown messages, newest first: type, time, text.
// The order is the list's; a header click sorts nothing.
class MsgModel : public ModelEx
{
    Q_OBJECT

public:
    MsgModel(TableViewEx* view, const QList<PopMsg>* msgs, QObject* parent = nullptr);
    ~MsgModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // The history stays newest first.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    const QList<PopMsg>* m_pMsgs;
};
