#pragma once

#include <QObject>
#include <QString>

class QDateTime;
class QWidget;

// Helpers the alarm-record and operation-log pages share: fragments of the query condition the service
// puts after WHERE, and enabling a control by the logged-in user's rights; and the tool tip of a name,
// which every page uses. All static.
//
// Each builder appends "AND " first when where is not empty, then its fragment. Text values are quoted
// with every apostrophe doubled, so what an operator typed stays a literal; a field must be a plain column
// name (the pages' constants), anything else is refused with kErrParam and where is left as it was.
class TxtRc : public QObject
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    static constexpr int kErrParam = 2;

    explicit TxtRc(QObject* parent = nullptr);

    // "field= value "
    static int AddIntCondition(const QString& field, int value, QString& where);
    // "field= value " or "field!= value "
    static int AddIntCompare(bool equal, const QString& field, int value, QString& where);
    // "field LIKE '%value%'", no blank after it. When the value holds %, _ or \ they are escaped and
    // " ESCAPE '\'" follows, so they match only themselves.
    static int AddLikeCondition(const QString& field, const QString& value, QString& where);
    // "field = 'value' " or "field != 'value' "
    static int AddStringCompare(bool equal, const QString& field, const QString& value, QString& where);
    // "field BETWEEN 'start' AND 'end' " with both local times as UTC texts ("yyyy-MM-dd HH:mm:ss").
    // A time that cannot be converted gives kErrParam and leaves where as it was.
    static int AddTimeRange(const QString& field, const QDateTime& start, const QDateTime& end, QString& where);

    // With the right: enabled, no tool tip. Without: disabled, tool tip "No Rights". kErrParam for null.
    static int SetWidgetRight(QWidget* widget, bool hasRight);

    // A tool tip that shows the text as typed: Qt renders a tip that looks like markup or holds an
    // entity as rich text, so names go in as rich text of their own. Empty for an empty text.
    static QString PlainToolTip(const QString& text);

    // value between apostrophes, each of its own apostrophes doubled.
    static QString QuoteText(const QString& value);
};
