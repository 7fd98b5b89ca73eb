/*
 * A pop-up of eight layout buttons. Button i reports code kCodes[i] and gets the style object name
 * kNames[i], so both tables and GetButton's array must keep the same order. SetMaxWindows hides
 * buttons whose layout needs more panes than allowed. A click goes through ChooseLayout, which
 * emits the code and hides the pop-up. The filter on its own events hides it on deactivation.
 */
#include "gui/tvwall/wall_layout.h"

#include "ui_wall_layout.h"
#include "util/api_util.h"

#include <QEvent>

namespace {

// Indexed by button position; the pane count of each code comes from
// CCommonUtil::GetWndCountByViewLayout.
const int kCodes[WallLayout::kButtons] = {0, 1, 2, 6, 8, 12, 14, 16};
const char* const kNames[WallLayout::kButtons] = {"Screen1", "Screen3",  "Screen4_1", "Screen7",
                                                  "Screen9", "Screen16", "Screen25",  "Screen36"};

}  // namespace

WallLayout::WallLayout(QWidget* parent) : QWidget(parent), m_ui(new Ui::WallLayout)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("PopWindBackgroud"));
    for (int i = 0; i < kButtons; ++i) {
        GetButton(i)->setObjectName(QLatin1String(kNames[i]));
    }
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Filtering its own events lets eventFilter see WindowDeactivate, so activating another window
    // closes the pop-up.
    installEventFilter(this);
}

WallLayout::~WallLayout()
{
    delete m_ui;
}

int WallLayout::CodeAt(int button)
{
    // An out-of-range position falls back to code 0.
    return (button >= 0 && button < kButtons) ? kCodes[button] : 0;
}

int WallLayout::WindowsAt(int button)
{
    return CCommonUtil::GetWndCountByViewLayout(CodeAt(button));
}

QPushButton* WallLayout::GetButton(int button) const
{
    QPushButton* const buttons[kButtons] = {m_ui->btn1, m_ui->btn3,  m_ui->btn4,  m_ui->btn7,
                                            m_ui->btn9, m_ui->btn16, m_ui->btn25, m_ui->btn36};
    return (button >= 0 && button < kButtons) ? buttons[button] : nullptr;
}

void WallLayout::ChooseLayout(int code)
{
    Q_EMIT OnClickLayout(code);
    hide();
}

void WallLayout::SetMaxWindows(int maximum)
{
    for (int i = 0; i < kButtons; ++i) {
        // A button stays visible only if its pane count is at most maximum. For example, with
        // maximum 9, a layout needing 16 panes is hidden. adjustSize then fits the pop-up to the
        // buttons left.
        GetButton(i)->setVisible(maximum >= WindowsAt(i));
    }
    adjustSize();
}

bool WallLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::WindowDeactivate) {
        hide();
        // Returning true consumes the deactivation; every other event passes on unchanged.
        return true;
    }
    return false;
}

void WallLayout::on_btn1_clicked()
{
    // Each slot passes its own position's table entry, 0 to 7 in row order, so the reported code
    // always matches CodeAt.
    ChooseLayout(kCodes[0]);
}

void WallLayout::on_btn3_clicked()
{
    ChooseLayout(kCodes[1]);
}

void WallLayout::on_btn4_clicked()
{
    ChooseLayout(kCodes[2]);
}

void WallLayout::on_btn7_clicked()
{
    ChooseLayout(kCodes[3]);
}

void WallLayout::on_btn9_clicked()
{
    ChooseLayout(kCodes[4]);
}

void WallLayout::on_btn16_clicked()
{
    ChooseLayout(kCodes[5]);
}

void WallLayout::on_btn25_clicked()
{
    ChooseLayout(kCodes[6]);
}

void WallLayout::on_btn36_clicked()
{
    ChooseLayout(kCodes[7]);
}
