#pragma once

#include <QTabWidget>

class CTabBar;

// A tab widget on a CTabBar. Kept for its interface; no window of the program builds one.
class CTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit CTabWidget(QWidget* parent = nullptr);
    ~CTabWidget() override;

    CTabBar* GetTabBar() const { return m_pTabBar; }

private:
    CTabBar* m_pTabBar = nullptr;
};
