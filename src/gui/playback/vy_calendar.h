#pragma once

#include <QDate>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace Ui {
class VyCalendar;
}

// The playback page's month calendar: its own bar (year back and forward, year, month back and
// forward, month), a row of weekday names and the day grid. It reports each newly selected day.
class VyCalendar : public QWidget
{
    Q_OBJECT

public:
    explicit VyCalendar(QWidget* parent = nullptr);
    ~VyCalendar() override;

    QDate GetSelectedDate() const;

Q_SIGNALS:
    void selection_changed(QDate date);

public Q_SLOTS:
    void OnBtnPreClicked();
    void OnBtnNextClicked();
    // Shows the page's year and month name on the bar.
    void OnCurCalendarPageChanged(int year, int month);
    void on_btnNextYear_clicked();
    void on_btnPreYear_clicked();
    void OnCalendarSelectionChanged();

private:
    std::unique_ptr<Ui::VyCalendar> m_ui;
    QStringList m_oMonths;
};
