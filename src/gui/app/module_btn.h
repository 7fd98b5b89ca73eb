#pragma once

#include <QPushButton>
#include <QString>

#include <memory>

namespace Ui {
class ModuleBtn;
}

// A wide tile of the module home page: the module's icon on the left, its name and description on
// the right. The hover look comes from the enabled style sheet only.
class ModuleBtn : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;

    ModuleBtn(const QString& normalIcon, const QString& disabledIcon, const QString& name, const QString& desc,
              QWidget* parent);
    ~ModuleBtn() override;

    // Enabled with the normal look and no tool tip, or disabled in grey with "No Rights".
    int SetRight(bool allowed);

private:
    std::unique_ptr<Ui::ModuleBtn> m_ui;
    QString m_strEnabledSheet;
    QString m_strDisabledSheet;
};
