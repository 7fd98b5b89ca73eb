#pragma once

#include "gui/common/model_ex.h"
#include "records/api_data_record.h"

#include <QList>

class TableViewEx;

// The snapshot list's model over the form's found snapshots: name, file name, time, size in KB.
class PlayBackSnapModelEx : public ModelEx
{
    Q_OBJECT

public:
    static constexpr int kColumns = 4;

    PlayBackSnapModelEx(TableViewEx* view, const QList<CSnapBean>* snapshots, QObject* parent = nullptr);
    ~PlayBackSnapModelEx() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    const QList<CSnapBean>* m_pSnapList = nullptr;
};
