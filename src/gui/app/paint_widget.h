#pragma once

#include <QList>
#include <QWidget>

// A bar graph of the last 300 samples, newest at column 300, each a vertical line up from the
// bottom edge (red when flagged, else grey), under a black threshold line. Nothing in the program
// creates it.
class PaintWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxSamples = 300;

    struct Sample {
        int flag = 0;   // 1 or 0
        int value = 0;  // height in pixels
    };

    explicit PaintWidget(QWidget* parent = nullptr);
    ~PaintWidget() override;

    // The threshold becomes percent of the height; the sample is appended, the oldest dropped past
    // 300; clear empties the list, the new sample included.
    void AddValue(unsigned int percent, int value, bool flag, bool clear);

    int GetThreshold() const { return m_nThreshold; }
    const QList<Sample>& GetSamples() const { return m_oSamples; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nThreshold = 0;
    QList<Sample> m_oSamples;
};
