#pragma once

#include <QWidget>

// The network-keyboard numbering page, in its least form: it shows its title only. The device
// management page keeps it as a page of its device stack that no kind leads to.
class KeyboardWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KeyboardWidget(QWidget* parent = nullptr);
    ~KeyboardWidget() override;
};
