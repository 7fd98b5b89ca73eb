#pragma once

#include <QWidget>

// One side of a page's splitter. The splitter measures each side as it joins and again on every
// change, and measuring a side styles the whole of it: in a page built hidden before the login that
// would style every panel and tree the operator may never open. Until the side is polished (its
// first show) it asks for no size; from then on it measures as any widget, and the splitter lays
// its sides out again when it is first shown.
class SplitterPanel : public QWidget
{
    Q_OBJECT

public:
    explicit SplitterPanel(QWidget* parent = nullptr);
    ~SplitterPanel() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
