#pragma once

#include <QHeaderView>

// The 24-hour scale above the week grid's time line: a tick per quarter hour, longer ones on the
// half hour, hour and second hour, and the labels "0", "2" ... "22".
class RecPlanViewHeader : public QHeaderView
{
    Q_OBJECT

public:
    static constexpr int kHeight = 22;

    explicit RecPlanViewHeader(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
