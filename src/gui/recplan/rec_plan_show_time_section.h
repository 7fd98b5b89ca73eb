#pragma once

#include <QDialog>

namespace Ui {
class RecPlanShowTimeSection;
}

// A frameless, stay-on-top viewer laid out like the day editor: four begin/end pairs and a Copy To
// choice. It only holds its form.
class RecPlanShowTimeSection : public QDialog
{
    Q_OBJECT

public:
    explicit RecPlanShowTimeSection(QWidget* parent = nullptr);
    ~RecPlanShowTimeSection() override;

private:
    Ui::RecPlanShowTimeSection* m_ui;
};
