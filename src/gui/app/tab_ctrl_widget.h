#pragma once

#include <QLabel>

// The strip of a module tab bar on which its tabs sit. It takes only page-tab drags (payload "type"
// 1003) and reports the dropped page's id; every other drag is refused.
class TabCtrlWidget : public QLabel
{
    Q_OBJECT

public:
    static constexpr int kPageTabDrag = 1003;

    explicit TabCtrlWidget(QWidget* parent = nullptr);
    ~TabCtrlWidget() override;

Q_SIGNALS:
    void drop_enter(int id);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
