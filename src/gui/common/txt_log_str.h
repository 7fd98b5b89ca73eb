#pragma once

#include <QMap>
#include <QObject>
#include <QString>

// Message codes of the operation log (tbl_log.fl_log_str) as translated sentences with their
// placeholders %1 and %2 unfilled; the log page fills them from the row. One table, filled once.
class TxtLogStr : public QObject
{
    Q_OBJECT

public:
    // The one instance, created on first use and kept until the process ends.
    static TxtLogStr* GetInstance();

    // The text of a code, the empty text for a code without one.
    QString GetText(int code) const;

private:
    TxtLogStr();
    void InitMap();

    QMap<int, QString> m_oTexts;
};
