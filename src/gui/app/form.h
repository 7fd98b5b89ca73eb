#pragma once

#include <QWidget>

namespace Ui {
class Form;
}

// An empty widget form. Nothing in the program creates it.
class Form : public QWidget
{
    Q_OBJECT

public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

private:
    Ui::Form* m_ui;
};
