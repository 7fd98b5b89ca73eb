#pragma once

#include "gui/common/model_ex.h"
#include "gui/playback/play_back_timeline_delegate.h"

class TimelineView;

// The timeline's table model: only the row labels; the delegate paints the bars from the form's data,
// which this model hands to the view when it is built.
class RecordResultModel : public ModelEx
{
    Q_OBJECT

public:
    static constexpr int kColumns = 3;

    RecordResultModel(TimelineView* view, const TimelineRecordMap* recordMap, const QList<VY_ULONGLONG>* cameras,
                      const QList<int>* playTimes, const QList<int>* downloadBegins, QObject* parent = nullptr);
    ~RecordResultModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    const QList<VY_ULONGLONG>* m_pCameraList = nullptr;
};
