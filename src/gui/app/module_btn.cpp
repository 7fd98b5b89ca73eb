/*
 * Builds a module tile from a designer form and keeps two ready style sheets, one per rights
 * state, each with its icon value filled in. SetRight swaps between them and sets the tool tip and
 * enabled state to match.
 */
#include "gui/app/module_btn.h"

#include "ui_module_btn.h"

// normalIcon and disabledIcon go straight after background-image, so each must be a whole style
// value such as url(...) with a resource path, not a bare path.
ModuleBtn::ModuleBtn(const QString& normalIcon, const QString& disabledIcon, const QString& name, const QString& desc,
                     QWidget* parent)
    : QPushButton(parent),
      m_ui(std::make_unique<Ui::ModuleBtn>()),
      m_strEnabledSheet(
          QStringLiteral("QPushButton{background-image: url(:/png/module_btn.png);border:0px;} "
                         "QPushButton:hover{background-image: url(:/png/module_btn_hot.png);} "
                         "QPushButton #name{font: 75 12pt; color: #000000;} QPushButton #desc{color: #74787b;} "
                         "QPushButton #icon{background-image: %1;}")
              .arg(normalIcon)),
      // No hover rule: a disabled tile keeps its look under the pointer.
      m_strDisabledSheet(
          QStringLiteral("QPushButton{background-image: url(:/png/module_btn_disable.png);border:0px;} "
                         "QPushButton #name{font: 75 12pt; color: #a6aaad;} QPushButton #desc{color: #a6aaad;} "
                         "QPushButton #icon{background-image: %1;}")
              .arg(disabledIcon))
{
    m_ui->setupUi(this);
    m_ui->name->setText(name);
    m_ui->desc->setText(desc);
    // Every tile starts enabled, with the normal look and no tool tip, until SetRight says
    // otherwise.
    SetRight(true);
}

ModuleBtn::~ModuleBtn() = default;

int ModuleBtn::SetRight(bool allowed)
{
    setStyleSheet(allowed ? m_strEnabledSheet : m_strDisabledSheet);
    setToolTip(allowed ? QString() : tr("No Rights"));
    setEnabled(allowed);
    return kOk;
}
