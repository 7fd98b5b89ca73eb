#include "gui/pane/widget_title.h"

#include "gui/common/dialog_ex_logic.h"
#include "ui_widget_title.h"

#include <QMouseEvent>

namespace {
QString ButtonStyle(const char* inactive, const char* active)
{
    return QStringLiteral(
               "QPushButton{min-height:24px; max-height:24px; min-width:24px; max-width:24px; border:0px; "
               "background-image:url(%1);} QPushButton:hover{background-image:url(%2);} "
               "QPushButton:pressed{background-image:url(%2);}")
        .arg(QLatin1String(inactive), QLatin1String(active));
}
}  // namespace

WidgetTitle::WidgetTitle(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::WidgetTitle>())
{
    // The slots are bound by the form's names, so the style names come after setupUi.
    m_ui->setupUi(this);
    // Titles carry camera names: shown as typed, never read as markup.
    m_ui->label->setTextFormat(Qt::PlainText);
    m_ui->titleFrame->setObjectName(QStringLiteral("FrameTitle"));
    m_ui->closeBtn->setObjectName(QStringLiteral("FrameClose"));
    m_ui->btnIcon->setStyleSheet(
        QStringLiteral("QPushButton{    background-image:url(:/custom/icon.png);    border:0px;}"));
    // A decoration, not a button to press.
    m_ui->btnIcon->setEnabled(false);
    m_ui->videoMaxBtn->setStyleSheet(MaximiseStyle());
    // A plain child widget of its window, never a window of its own.
    setWindowFlags(Qt::FramelessWindowHint);
}

WidgetTitle::~WidgetTitle() = default;

int WidgetTitle::SetTitle(const QString& title)
{
    m_ui->label->setText(title);
    return 0;
}

QString WidgetTitle::GetTitle() const
{
    return m_ui->label->text();
}

QPushButton* WidgetTitle::GetMaxButton() const
{
    return m_ui->videoMaxBtn;
}

int WidgetTitle::HideMaxButton()
{
    m_ui->videoMaxBtn->hide();
    return 0;
}

QString WidgetTitle::MaximiseStyle()
{
    return ButtonStyle(":/png/frame_max_inactive.png", ":/png/frame_max_active.png");
}

QString WidgetTitle::RestoreStyle()
{
    return ButtonStyle(":/png/frame_restore_inactive.png", ":/png/frame_restore_active.png");
}

void WidgetTitle::on_videoMaxBtn_clicked()
{
    Q_EMIT maxWdtSig();
}

void WidgetTitle::on_closeBtn_clicked()
{
    Q_EMIT closeWdtSig();
}

void WidgetTitle::mousePressEvent(QMouseEvent* event)
{
    // The right end belongs to the buttons.
    if (DialogExLogic::InTitleDragArea(event->pos().x(), width())) {
        m_anchor = event->globalPos();
        m_pressed = true;
    }
}

void WidgetTitle::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    m_pressed = false;
}

void WidgetTitle::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (DialogExLogic::InTitleDragArea(event->pos().x(), width())) {
        Q_EMIT maxWdtSig();
    }
}

void WidgetTitle::mouseMoveEvent(QMouseEvent* event)
{
    QWidget* target = parentWidget();
    if (!m_pressed || !(event->buttons() & Qt::LeftButton) || target == nullptr) {
        return;
    }
    target->move(target->pos() + event->globalPos() - m_anchor);
    m_anchor = event->globalPos();
}
