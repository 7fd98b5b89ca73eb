/*
 * Relays the box's text changes as input_changed, empty while the hint shows. Reset and the reset
 * button both put the hint back, and a focused box turns that into an empty input.
 */
#include "gui/common/search_edit.h"

#include "gui/common/search_edit_box.h"
#include "ui_search_edit.h"

SearchEdit::SearchEdit(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::SearchEdit>())
{
    // The reset slot is bound by the form's object name, so the style names come after setupUi.
    m_ui->setupUi(this);
    m_ui->btnReset->setObjectName(QStringLiteral("ResetBtn"));
    m_ui->SearchFrame->setObjectName(QStringLiteral("IPEdit"));
    m_ui->lineEdit->ShowPlaceholder();
    connect(m_ui->lineEdit, &QLineEdit::textChanged, this, &SearchEdit::onEditChanged);
}

SearchEdit::~SearchEdit() = default;

void SearchEdit::Reset()
{
    m_ui->lineEdit->ShowPlaceholder();
}

SearchEditBox* SearchEdit::GetEditBox() const
{
    return m_ui->lineEdit;
}

void SearchEdit::onEditChanged(const QString& text)
{
    // The box sets its flag before writing the hint, so the hint's own textChanged reports an
    // empty text here.
    Q_EMIT input_changed(m_ui->lineEdit->IsPlaceholder() ? QString() : text);
}

void SearchEdit::on_btnReset_clicked()
{
    m_ui->lineEdit->ShowPlaceholder();
}
