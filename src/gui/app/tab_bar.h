#pragma once

#include <QTabBar>

// A tab bar that reports a tab released away from its own rectangle. Kept for its interface; no
// window of the program builds one.
class CTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit CTabBar(QWidget* parent = nullptr);
    ~CTabBar() override;

Q_SIGNALS:
    void tabDrag_signal(int index, QPoint position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_bPressed = false;
};
