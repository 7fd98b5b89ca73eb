#pragma once

#include <QWidget>

class CTimeSectBean;
class QLineEdit;
class QTime;

namespace Ui {
class VyTimeSection;
}

// One time section as start and end hour and minute. Hour "24" stands for the end of the day,
// "23:59:59", and forces its minute to "00"; a finished edit is filled to two digits.
class VyTimeSection : public QWidget
{
    Q_OBJECT

public:
    explicit VyTimeSection(QWidget* parent = nullptr);
    ~VyTimeSection() override;

    // Shows the section's begin and end texts; clears the red frame first.
    void SetTimeSection(const CTimeSectBean& section);
    // Writes begin and end ("%1:%2:00", or "23:59:59" for hour 24); the resource stays.
    void GetTimeSection(CTimeSectBean& section) const;
    void GetTime(QTime& begin, QTime& end) const;
    // A red frame around the four edits.
    void SetError(bool on);

    QLineEdit* StartHour() const;
    QLineEdit* StartMinute() const;
    QLineEdit* EndHour() const;
    QLineEdit* EndMinute() const;

Q_SIGNALS:
    void editingFinished();

private Q_SLOTS:
    void OnStartHEditFinished();
    void OnStartMEditFinished();
    void OnEndHEditFinished();
    void OnEndMEditFinished();
    void OnTimeChanged();

private:
    void FormatEdit(QLineEdit* edit);
    static void ShowPair(const std::string& text, QLineEdit* hour, QLineEdit* minute);

    Ui::VyTimeSection* m_ui;
};
