#pragma once

#include "gui/common/model_ex.h"

#include <QList>

// The cameras the alarm video window played last, in pane order: window number and camera name.
class AlarmLinkDevModelEx : public ModelEx
{
    Q_OBJECT

public:
    explicit AlarmLinkDevModelEx(TableViewEx* view, QObject* parent = nullptr);
    ~AlarmLinkDevModelEx() override;

    void SetCameras(const QList<unsigned long long>& cameras);
    const QList<unsigned long long>& GetCameras() const { return m_oCameras; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    QList<unsigned long long> m_oCameras;
    QList<QString> m_oNames;  // looked up once per assignment
};
