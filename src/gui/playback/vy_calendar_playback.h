#pragma once

#include <QCalendarWidget>

// The day grid of the playback calendar: Qt's own navigation buttons and day names hidden, every
// day cell painted here (the selected day filled, today outlined, neighbouring months' days dimmed).
class VyCalendarPlayback : public QCalendarWidget
{
    Q_OBJECT

public:
    explicit VyCalendarPlayback(QWidget* parent = nullptr);
    ~VyCalendarPlayback() override;

protected:
    void paintCell(QPainter* painter, const QRect& rect, const QDate& date) const override;
};
