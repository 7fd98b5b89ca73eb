#pragma once

#include "common/common_types.h"
#include "gui/common/dialog_ex.h"

#include <QDate>

#include <list>

class CRecordBean;
class PlayBackTimelineForm;
class QDateEdit;
class QTimeEdit;

namespace Ui {
class WallQueryRecord;
}

// Searches one camera's recordings on its recorder for a day, shows them on a timeline and lets the
// operator choose the moment a wall pane plays from: accepted only before the end of a found segment.
class WallQueryRecord : public DialogEx
{
    Q_OBJECT

public:
    // The search runs at once, for today.
    WallQueryRecord(VY_ULONGLONG camera, QWidget* parent = nullptr);
    ~WallQueryRecord() override;

    WallQueryRecord(const WallQueryRecord&) = delete;
    WallQueryRecord& operator=(const WallQueryRecord&) = delete;

    // Local midnight of the day and of the next, in seconds since 1970.
    static void DayBounds(const QDate& date, int* start, int* end);

    bool HasRecordAfter();
    int GetChosenTime() const { return m_nChosenTime; }
    const std::list<CRecordBean>& GetRecords() const { return *m_pRecords; }

    QDateEdit* GetDateEdit() const;
    QTimeEdit* GetTimeEdit() const;
    PlayBackTimelineForm* GetTimeline() const;

public Q_SLOTS:
    void OnDateChanged(const QDate& date);
    void OnPlayRecord(VY_ULONGLONG camera, VY_INT row, VY_INT moment);
    void on_btnOK_clicked();

private:
    int m_nChosenTime = 0;
    std::list<CRecordBean>* m_pRecords;
    Ui::WallQueryRecord* m_ui;
    VY_ULONGLONG m_ullCamera;
};
