#pragma once

#include "gui/common/id_check_rows.h"
#include "gui/common/model_ex.h"
#include "records/api_data_alarm.h"

#include <QList>
#include <QMap>
#include <QPointer>

class AlarmRecordViewEx;
class WidgetForm;

// The latest alarms as they arrive (the alarm record page's first tab and the pop-up list): time,
// device, type, level, description and a preview column from which the operator opens a floating live
// player of the alarm's camera, one window per camera. The model keeps its own copy of the rows,
// which the owner replaces wholesale before RefreshAll. Checks are kept by alarm id.
class ALarmRecordModelEx : public ModelEx
{
    Q_OBJECT

public:
    enum Column {
        kCheckColumn = 0,
        kTimeColumn,
        kSourceColumn,
        kTypeColumn,
        kLevelColumn,
        kDescColumn,
        kPreviewColumn,
        kColumnCount
    };

    ALarmRecordModelEx(AlarmRecordViewEx* view, QObject* parent = nullptr);
    ~ALarmRecordModelEx() override;

    // The parent of the floating players, whose vertical extent bounds them.
    void SetPreviewParent(QWidget* parent) { m_pPreviewParent = parent; }
    QWidget* GetPreviewParent() const { return m_pPreviewParent; }

    void SetRows(const QList<CAlarmBean>& rows) { m_oRows = rows; }
    const QList<CAlarmBean>& GetRows() const { return m_oRows; }

    IdCheckList<int>& Checked() { return m_oChecks.Checked(); }
    const IdCheckList<int>& Checked() const { return m_oChecks.Checked(); }
    // The checked alarms of the rows the view shows, in the order checked: what Acknowledge takes.
    QList<int> CheckedShown() const { return m_oChecks.CheckedShown(*this); }
    // After SetRows: the alarms no longer listed lose their checks, then the model is refreshed.
    int RefreshList() { return m_oChecks.RefreshList(*this); }

    // The players open now, by camera id.
    const QMap<unsigned long long, WidgetForm*>& GetPreviews() const { return m_oPreviews; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The check column's header: every shown row checked, or none.
    void ToggleCheckAll();

public Q_SLOTS:
    void OnChangePos(int first, int second);
    void openPreviewSlot(int row);
    void wdtClosedSelfSlot(WidgetForm* window);
    void hideViewSlot();
    void closePlayView();

private:
    void FitPreviewWindow(QWidget* window) const;
    void PlaceAtCursor(QWidget* window) const;

    QPointer<AlarmRecordViewEx> m_pAlarmView;
    QList<CAlarmBean> m_oRows;
    // Checks by alarm id over m_oRows.
    IdCheckRows<CAlarmBean> m_oChecks;
    QMap<unsigned long long, WidgetForm*> m_oPreviews;
    QPointer<QWidget> m_pPreviewParent;
};
