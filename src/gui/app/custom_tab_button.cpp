#include "gui/app/custom_tab_button.h"

#include "gui/app/home_btn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include <array>

namespace {
const QString& IconSheet()
{
    static const QString sheet = QStringLiteral(
        "background-image: url(:/png/%1);"
        "                                     max-height:24px;"
        "                                     max-width:24px;"
        "                                     margin-left:10px;"
        "                                     margin-right:5px;");
    return sheet;
}

constexpr int kIconSize = 24;
constexpr int kIconMargins = 10 + 5;  // the sheet's left and right margins
constexpr int kCloseSize = 16;
constexpr int kCloseRightGap = 17;  // the close button's left edge, counted from the right
constexpr int kCloseTop = 4;
constexpr int kHomeMinWidth = 80;
constexpr int kWidthPerChar = 5;
constexpr int kWidthBase = 97;

using IconTable = std::array<QString, CCustomTabButton::kIconCount>;

IconTable BuildIconTable()
{
    // Page ids 0 to 12; id 9 (never a tab) and the auxiliary live views borrow the live icons.
    const char* const names[] = {"home", "live",     "playback", "map",  "device", "alarmcfg", "user",
                                 "log",  "alarmrcd", "live",     "live", "live",   "live"};
    IconTable table;
    for (int id = 0; id < 13; ++id) {
        const QString name = QString::fromLatin1(names[id]);
        table[id] = QStringLiteral("tab_%1_inactive.png").arg(name);
        table[id + CCustomTabButton::kActiveOffset] = QStringLiteral("tab_%1_active.png").arg(name);
    }
    return table;
}
}  // namespace

QString CCustomTabButton::TabIcon(int entry)
{
    static const IconTable table = BuildIconTable();
    return entry >= 0 && entry < kIconCount ? table[entry] : QString();
}

CCustomTabButton::CCustomTabButton(const QString& caption, const QString& inactiveIcon, const QString& activeIcon,
                                   QWidget* parent)
    : QPushButton(parent), m_strActiveIcon(activeIcon), m_strInactiveIcon(inactiveIcon)
{
    setCheckable(true);
    SetSelected(false);

    auto* layout = new QHBoxLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pIcon = new QLabel(this);
    // An empty label asks for no room: without a floor the caption beside it squeezes the icon away.
    m_pIcon->setMinimumSize(kIconSize + kIconMargins, kIconSize);
    ShowIcon(m_strInactiveIcon);
    layout->addWidget(m_pIcon);

    if (caption != HomeBtn::GetTabName(0)) {
        m_pClose = new QPushButton(this);
        m_pClose->setObjectName(QStringLiteral("TabCloseBtn"));
        connect(m_pClose, &QPushButton::clicked, this, &CCustomTabButton::on_btnClose_clicked);
        auto* label = new QLabel(caption, this);
        layout->addWidget(label);
        // The caption keeps clear of the close button at the right edge.
        layout->setContentsMargins(0, 0, kCloseRightGap + 2, 0);
        setLayout(layout);
        PlaceCloseButton();
        // At least the usual width for its length, and wide enough for the caption in the font in force.
        setMinimumWidth(qMax(kWidthPerChar * caption.size() + kWidthBase, layout->minimumSize().width()));
        m_pClose->hide();
    } else {
        // The home tab shows its icon only.
        setLayout(layout);
        setMinimumWidth(kHomeMinWidth);
    }
    m_strCaption = caption;
}

CCustomTabButton::~CCustomTabButton() = default;

void CCustomTabButton::SetSelected(bool selected)
{
    if (m_pClose != nullptr) {
        setStyleSheet(selected ? QStringLiteral("CCustomTabButton QLabel{color: #4a96e5;}")
                               : QStringLiteral("CCustomTabButton QLabel{color: #162741;}"));
    }
    setChecked(selected);
}

void CCustomTabButton::SetActiveIcon()
{
    ShowIcon(m_strActiveIcon);
}

void CCustomTabButton::SetInactiveIcon()
{
    ShowIcon(m_strInactiveIcon);
}

void CCustomTabButton::SetText(const QString& text)
{
    setText(text);
    setToolTip(text);
}

void CCustomTabButton::on_btnClose_clicked()
{
    Q_EMIT closeClicked(m_nTabId);
}

void CCustomTabButton::ShowIcon(const QString& icon)
{
    m_pIcon->setStyleSheet(IconSheet().arg(icon));
}

void CCustomTabButton::PlaceCloseButton()
{
    m_pClose->setGeometry(width() - kCloseRightGap, kCloseTop, kCloseSize, kCloseSize);
}

void CCustomTabButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    if (m_pClose != nullptr) {
        PlaceCloseButton();
    }
}

void CCustomTabButton::mousePressEvent(QMouseEvent* event)
{
    // No button handling of its own: a press selects the page, never toggles the tab.
    raise();
    m_oPressPos = event->pos();
    Q_EMIT clicked(m_nTabId);
}

void CCustomTabButton::mouseMoveEvent(QMouseEvent* event)
{
    QPushButton::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton) || m_nTabId == 0) {
        return;
    }
    event->accept();
    move(x() + event->x() - m_oPressPos.x(), y());
    // Measured against the tab's own edges, so a tab set lower in its bar leaves it at the same
    // distance.
    const int pointerY = event->y();
    const QRect own = rect();
    if (pointerY - own.bottom() > kDragMargin || own.top() - pointerY > kDragMargin) {
        Q_EMIT drag_start(m_nTabId);
    }
}

void CCustomTabButton::mouseReleaseEvent(QMouseEvent* event)
{
    Q_EMIT drag_completed(x() + event->x());
}

void CCustomTabButton::enterEvent(QEvent* event)
{
    QPushButton::enterEvent(event);
    SetActiveIcon();
    if (m_pClose != nullptr) {
        m_pClose->show();
        m_pClose->raise();
    }
}

void CCustomTabButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    if (!isChecked()) {
        SetInactiveIcon();
    }
    if (m_pClose != nullptr) {
        m_pClose->hide();
    }
}
