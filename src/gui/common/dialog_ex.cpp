#include "gui/common/dialog_ex.h"

#include "gui/common/dialog_title.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

#include <utility>

namespace {
constexpr int kShadow = DialogExLogic::kShadow;

// Left, right, top, bottom, then the corners top-left, top-right, bottom-left, bottom-right.
const char* const kShadowImages[] = {
    ":/png/shadow_left.png",    ":/png/shadow_right.png",   ":/png/shadow_top.png",     ":/png/shadow_bottom.png",
    ":/png/shadow_corner1.png", ":/png/shadow_corner2.png", ":/png/shadow_corner3.png", ":/png/shadow_corner4.png",
};
std::function<bool()>& TranslucencyProbe()
{
    static std::function<bool()> probe;
    return probe;
}
}  // namespace

bool DialogEx::TranslucencyAvailable()
{
    if (TranslucencyProbe()) {
        return TranslucencyProbe()();
    }
    // Qt does not say whether an X11 desktop runs a compositor; without one the transparent pixels
    // come out black, so X11 gets the plain panel. The other platforms always compose windows.
    return QGuiApplication::platformName() != QLatin1String("xcb");
}

void DialogEx::SetTranslucencyProbe(std::function<bool()> probe)
{
    TranslucencyProbe() = std::move(probe);
}

DialogEx::DialogEx(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    if (TranslucencyAvailable()) {
        setAttribute(Qt::WA_TranslucentBackground);
    } else {
        m_margin = 0;
    }
    setContentsMargins(m_margin, m_margin, m_margin, m_margin);
    setMouseTracking(true);

    m_title = new DialogTitle(this);
    m_title->setMouseTracking(true);
    m_title->move(m_margin, m_margin);

    for (const char* path : kShadowImages) {
        m_shadows.append(QPixmap(QString::fromLatin1(path)));
    }

    connect(m_title, &DialogTitle::maxWdtSig, this, &DialogEx::OnMaxWindow);
    connect(m_title, &DialogTitle::closeWdtSig, this, &DialogEx::OnCloseWindow);
}

DialogEx::~DialogEx() = default;

void DialogEx::SetResizable(bool resizable)
{
    m_logic.SetResizable(resizable);
    m_title->SetMaxButtonVisible(false);
}

void DialogEx::OnMaxWindow()
{
    if (m_logic.IsResizable()) {
        if (!m_logic.IsMaximized()) {
            const QRect current = geometry();
            setContentsMargins(0, 0, 0, 0);
            showMaximized();
            QScreen* holder = screen();
            setGeometry(m_logic.Maximize(current, holder ? holder->availableGeometry() : current));
            m_title->SetMaximized(true);
        } else {
            setContentsMargins(m_margin, m_margin, m_margin, m_margin);
            const QRect normal = m_logic.Restore();
            setGeometry(normal);
            m_title->SetMaximized(false);
            showNormal();
            // Leaving the maximised state may bring back the platform's own idea of the old geometry.
            if (geometry() != normal) {
                setGeometry(normal);
            }
        }
    }
    update();
}

void DialogEx::OnCloseWindow()
{
    reject();
}

void DialogEx::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
    }
}

void DialogEx::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
    }
}

void DialogEx::mouseMoveEvent(QMouseEvent* event)
{
    if (m_title->IsMaximized()) {
        return;
    }
    // The geometry rules take the panel edge kShadow inside the window; without a shadow band the
    // panel is the window, so they are given the window grown by the missing band.
    const int band = kShadow - m_margin;
    const QRect window = QRect(mapToGlobal(QPoint(0, 0)), size()).adjusted(-band, -band, band, band);
    if (!m_pressed) {
        m_zone = m_logic.HitTest(window, event->globalPos(), IsFixedSize());
        setCursor(DialogExLogic::CursorFor(m_zone));
        return;
    }
    // A drag keeps the zone of the last hover.
    if (m_zone == DialogExLogic::ZoneNone) {
        return;
    }
    const QSize grow(2 * band, 2 * band);
    const QRect target =
        DialogExLogic::ResizeTo(window, m_zone, event->globalPos(), minimumSize() + grow, maximumSize() + grow)
            .adjusted(band, band, -band, -band);
    resize(target.size());
    move(target.topLeft());
}

void DialogEx::leaveEvent(QEvent* /*event*/)
{
    setCursor(Qt::ArrowCursor);
}

void DialogEx::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    if (m_logic.IsMaximized()) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    if (!HasShadow()) {
        // A thin outline stands in for the shadow as the panel's edge.
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QColor(0xA0, 0xA6, 0xAE));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.setFillRule(Qt::WindingFill);
    panel.addRect(kShadow, kShadow, w - 2 * kShadow, h - 2 * kShadow);
    painter.fillPath(panel, Qt::white);

    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect targets[] = {
        QRect(0, kShadow, kShadow, h - 2 * kShadow),
        QRect(w - kShadow, kShadow, kShadow, h - 2 * kShadow),
        QRect(kShadow, 0, w - 2 * kShadow, kShadow),
        QRect(kShadow, h - kShadow, w - 2 * kShadow, kShadow),
        QRect(0, 0, kShadow, kShadow),
        QRect(w - kShadow, 0, kShadow, kShadow),
        QRect(0, h - kShadow, kShadow, kShadow),
        QRect(w - kShadow, h - kShadow, kShadow, kShadow),
    };
    for (int i = 0; i < m_shadows.size(); ++i) {
        painter.drawPixmap(targets[i], m_shadows.at(i));
    }
}

void DialogEx::resizeEvent(QResizeEvent* /*event*/)
{
    m_title->setGeometry(DialogExLogic::TitleGeometry(size(), m_logic.IsMaximized() || !HasShadow()));
}

void DialogEx::showEvent(QShowEvent* /*event*/)
{
    m_title->SetTitle(windowTitle());
    if (sizePolicy().horizontalPolicy() == QSizePolicy::Fixed || IsFixedSize()) {
        SetResizable(false);
    }
}
