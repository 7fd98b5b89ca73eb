/*
 * Title bar of DialogEx. It shows the title text and forwards its maximise and close buttons as
 * maxWdtSig and closeWdtSig. Dragging the bar outside its button area moves the top-level window:
 * mousePressEvent records the start point, and mouseMoveEvent moves the window and advances that
 * point on each move. Dragging is skipped while m_maximized is set.
 */
#include "gui/common/dialog_title.h"

#include "gui/common/dialog_ex_logic.h"
#include "ui_dialog_title.h"

#include <QMouseEvent>

DialogTitle::DialogTitle(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::DialogTitle>())
{
    // The slots are bound by the form's object names, so the style names come after setupUi.
    m_ui->setupUi(this);
    m_ui->frame->setObjectName(QStringLiteral("FrameTitleInDialog"));
    m_ui->closeBtn->setObjectName(QStringLiteral("FrameClose"));
}

DialogTitle::~DialogTitle() = default;

void DialogTitle::SetTitle(const QString& text)
{
    m_ui->label->setText(text);
}

QString DialogTitle::GetTitle() const
{
    return m_ui->label->text();
}

QPushButton* DialogTitle::GetMaxButton() const
{
    return m_ui->videoMaxBtn;
}

void DialogTitle::SetMaxButtonVisible(bool visible)
{
    m_ui->videoMaxBtn->setVisible(visible);
}

void DialogTitle::on_videoMaxBtn_clicked()
{
    Q_EMIT maxWdtSig();
}

void DialogTitle::on_closeBtn_clicked()
{
    Q_EMIT closeWdtSig();
}

void DialogTitle::mousePressEvent(QMouseEvent* event)
{
    // A press in the rightmost kTitleButtons px, e.g. x 240 on a 300 px bar, leaves m_pressed
    // false, so no drag starts.
    if (DialogExLogic::InTitleDragArea(event->pos().x(), width())) {
        m_pressPos = event->globalPos();
        m_pressed = true;
    }
}

void DialogTitle::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    m_pressed = false;
}

void DialogTitle::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only the same drag area toggles maximising, so a double-click on the buttons does not.
    if (DialogExLogic::InTitleDragArea(event->pos().x(), width())) {
        Q_EMIT maxWdtSig();
    }
}

void DialogTitle::mouseMoveEvent(QMouseEvent* event)
{
    // The bar always shows the arrow, whatever resize cursor the dialog around it has set.
    setCursor(Qt::ArrowCursor);
    if ((event->buttons() & Qt::LeftButton) && m_pressed && !m_maximized) {
        QWidget* top = window();
        // The window moves by the mouse's change since the last event; the reference point is then
        // reset so the next move adds only its own change.
        top->move(top->pos() + event->globalPos() - m_pressPos);
        m_pressPos = event->globalPos();
    }
}
