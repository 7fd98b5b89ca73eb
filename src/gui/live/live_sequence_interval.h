#pragma once

#include <QWidget>

namespace Ui {
class LiveSequenceInterval;
}

// The dwell-time pop-up of the live page's sequence display: a five-step slider for 20, 40, 60,
// 180 and 300 seconds. Every position the slider takes is reported; losing activation closes it.
class LiveSequenceInterval : public QWidget
{
    Q_OBJECT

public:
    explicit LiveSequenceInterval(QWidget* parent = nullptr);
    ~LiveSequenceInterval() override;

    // Moves the slider to the interval's position (0 for an interval outside the table); a move
    // reports the new position's interval, the position it already holds reports nothing.
    void SetInterval(int seconds);
    int GetPosition() const;

    // Another position gives 20 s, another interval position 0.
    static int PosToInterval(int position);
    static int IntervalToPos(int seconds);

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void set_interval(int seconds);

public Q_SLOTS:
    void on_horizontalSlider_valueChanged(int position);

private:
    void FitTexts();
    Ui::LiveSequenceInterval* m_ui;
};
