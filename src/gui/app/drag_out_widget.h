#pragma once

#include <QWidget>

// A widget that swallows every event it gets. Kept for its interface; no window of the program
// builds one.
class CDragOutWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CDragOutWidget(QWidget* parent = nullptr);
    ~CDragOutWidget() override;

Q_SIGNALS:
    void doubleClickedTitleBar_signal();

protected:
    bool event(QEvent* event) override;
};
