#pragma once

#include "gui/common/dialog_ex.h"

#include <QDate>

namespace Ui {
class AddHolidayDlg;
}

// "Holiday": one date picked on a calendar, handed back as year-MM-dd (today until a day is clicked).
class AddHolidayDlg : public DialogEx
{
    Q_OBJECT

public:
    explicit AddHolidayDlg(QWidget* parent = nullptr);
    ~AddHolidayDlg() override;

    // The date text (year without leading zeros, two-digit month and day); kept as the one shown.
    QString FormatDate(const QDate& date);
    QString GetDate() const { return m_strDate; }

Q_SIGNALS:
    void date_sig(const QString& text);

public Q_SLOTS:
    void setDate_slot();
    void on_okBtn_clicked();
    void on_cancleBtn_clicked();

private:
    Ui::AddHolidayDlg* m_ui;
    QString m_strDate;
};
