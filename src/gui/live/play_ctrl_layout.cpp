/*
 * Shows a pop-up of sixteen layout buttons, each mapped to one built-in split mode. The
 * constructor gives each button its style name and makes the widget a frameless dialog window that
 * filters its own events, so losing activation hides it. Every button slot passes its mode to
 * OnClickBtn, which reports the mode and hides the pop-up. The modes run 0, 2 to 5 and 7 to 17; no
 * button gives 1 or 6.
 */
#include "gui/live/play_ctrl_layout.h"

#include "ui_play_ctrl_layout.h"

#include <QEvent>

PlayCtrlLayout::PlayCtrlLayout(QWidget* parent) : QWidget(parent), m_ui(new Ui::PlayCtrlLayout)
{
    // The slots are bound by the form's names, so the style names come after setupUi.
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("PopWindBackgroud"));
    // Pairs each form button with the name the style sheet knows it by.
    const struct {
        QPushButton* button;
        const char* name;
    } kStyleNames[] = {
        {m_ui->btn1, "Screen1"},   {m_ui->btn4, "Screen4_1"},   {m_ui->btn4_1, "Screen4_2"},
        {m_ui->btn5, "Screen5"},   {m_ui->btn6, "Screen6"},     {m_ui->btn8, "Screen8"},
        {m_ui->btn9, "Screen9"},   {m_ui->btn10, "Screen10_1"}, {m_ui->btn10_1, "Screen10_2"},
        {m_ui->btn13, "Screen13"}, {m_ui->btn16, "Screen16"},   {m_ui->btn17, "Screen17"},
        {m_ui->btn25, "Screen25"}, {m_ui->btn32, "Screen32"},   {m_ui->btn36, "Screen36"},
        {m_ui->btn64, "Screen64"},
    };
    for (const auto& entry : kStyleNames) {
        entry.button->setObjectName(QLatin1String(entry.name));
    }
    // A Dialog window is top-level, so it receives the WindowDeactivate event the filter waits
    // for.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    installEventFilter(this);
}

PlayCtrlLayout::~PlayCtrlLayout()
{
    delete m_ui;
}

bool PlayCtrlLayout::eventFilter(QObject* watched, QEvent* event)
{
    // Another window became active, e.g. a click outside: the pop-up closes.
    if (watched == this && event->type() == QEvent::WindowDeactivate) {
        hide();
        // The deactivation event is consumed once it has been handled.
        return true;
    }
    return false;
}

void PlayCtrlLayout::OnClickBtn(VY_INT mode)
{
    // Receivers get the mode before the pop-up hides.
    Q_EMIT OnClickLayout(mode);
    hide();
}

void PlayCtrlLayout::on_btn1_clicked()
{
    OnClickBtn(0);
}

void PlayCtrlLayout::on_btn4_clicked()
{
    OnClickBtn(2);
}

void PlayCtrlLayout::on_btn4_1_clicked()
{
    OnClickBtn(3);
}

void PlayCtrlLayout::on_btn5_clicked()
{
    OnClickBtn(4);
}

void PlayCtrlLayout::on_btn6_clicked()
{
    OnClickBtn(5);
}

void PlayCtrlLayout::on_btn8_clicked()
{
    OnClickBtn(7);
}

void PlayCtrlLayout::on_btn9_clicked()
{
    OnClickBtn(8);
}

void PlayCtrlLayout::on_btn10_clicked()
{
    OnClickBtn(9);
}

void PlayCtrlLayout::on_btn10_1_clicked()
{
    OnClickBtn(10);
}

void PlayCtrlLayout::on_btn13_clicked()
{
    OnClickBtn(11);
}

void PlayCtrlLayout::on_btn16_clicked()
{
    OnClickBtn(12);
}

void PlayCtrlLayout::on_btn17_clicked()
{
    OnClickBtn(13);
}

void PlayCtrlLayout::on_btn25_clicked()
{
    OnClickBtn(14);
}

void PlayCtrlLayout::on_btn32_clicked()
{
    OnClickBtn(15);
}

void PlayCtrlLayout::on_btn36_clicked()
{
    OnClickBtn(16);
}

void PlayCtrlLayout::on_btn64_clicked()
{
    OnClickBtn(17);
}
