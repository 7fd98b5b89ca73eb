#pragma once

#include <QDateTime>
#include <QString>

// What the History tab's filters ask for, turned into the condition the service puts after WHERE in
// its read of tbl_alarm. A filter takes part only while it is on and, for a list, has a chosen entry
// (index 0 or above). Text values are quoted by the TxtRc builders, so what an operator typed stays
// a literal.
struct AlarmHistoryFilter {
    bool devNameOn = false;
    QString devName;
    bool levelOn = false;
    int levelIndex = -1;
    bool typeOn = false;
    int typeIndex = -1;
    bool statusOn = false;
    int statusIndex = -1;
    bool userOn = false;
    int userIndex = -1;
    QString user;
    bool recordedOn = false;
    int recordedIndex = -1;
    bool timeOn = false;
    QDateTime start;
    QDateTime end;

    static constexpr int kOk = 0;
    static constexpr int kErrTimeOrder = 1;  // the period's start is not before its end
    static constexpr int kErrParam = 2;      // a time that has no UTC text

    // The alarm type code of an entry of the type list (the service's alarm capability set in order).
    static int TypeCodeOfIndex(int index);
    // kErrTimeOrder when the period is on and its start is not earlier than its end.
    int Check() const;
    // The condition ("" for every record): kOk, or the first failing builder's code.
    int BuildCondition(QString& condition) const;
};

// Paging of the History tab: which page is read, how many rows, from where. The page typed is always
// brought to 1..page count before it is read.
struct AlarmPaging {
    static constexpr int kSizes[] = {10, 20, 30};

    unsigned int recordCount = 0;
    int perPageIndex = 0;

    int PerPage() const;
    // The smallest whole number of pages holding every record, at least 1.
    int PageCount() const;
    // The page to read for a typed page text: unreadable or below 1 gives 1, above the count the count.
    int ClampPage(const QString& typed) const;
    int Offset(int page) const;
    // Rows the page holds: a full page, or what is left on the last one; 10 with no records.
    int RowsToRead(int page) const;
};
