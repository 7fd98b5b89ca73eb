#include "gui/app/home_btn.h"

#include "gui/common/module_table.h"

#include <QEvent>
#include <QMetaObject>

namespace {
// The rules of a tile's sheet; %1 is the picture, %2 the colour of the texts.
QString TileSheet(const QString& picture, const char* textColour)
{
    return QStringLiteral(
               "QPushButton{background-color: rgb(255, 255, 255);} QPushButton #frame{background-image: %1;} "
               "QPushButton #label{font: 75 12pt;color: %2;} QPushButton #desc{color: %2;}")
        .arg(picture, QLatin1String(textColour));
}
}  // namespace

HomeBtn::HomeBtn(const QString& normalPic, const QString& disabledPic, QWidget* parent)
    : QPushButton(parent),
      m_strEnabledSheet(TileSheet(normalPic, "#FFFFFF")),
      m_strDisabledSheet(TileSheet(disabledPic, "#c2c3c3"))
{
    setStyleSheet(m_strEnabledSheet);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The page hides the other tiles' copies; a parent without that slot simply is not told.
    if (parent != nullptr && parent->metaObject()->indexOfSlot(
                                 QMetaObject::normalizedSignature("OnHotBtnShow(HomeBtn*)").constData()) >= 0) {
        connect(this, SIGNAL(hot_btn_show(HomeBtn*)), parent, SLOT(OnHotBtnShow(HomeBtn*)));
    }
}

HomeBtn::~HomeBtn()
{
    // A copy normally goes with the page; one without a parent would otherwise be left behind.
    if (m_pHotBtn != nullptr && m_pHotBtn->parent() == nullptr) {
        delete m_pHotBtn.data();
    }
}

int HomeBtn::SetRight(bool allowed)
{
    if (allowed) {
        setStyleSheet(m_strEnabledSheet);
        setToolTip(QString());
        setEnabled(true);
    } else {
        setStyleSheet(m_strDisabledSheet);
        setToolTip(tr("No Rights"));
        setEnabled(false);
        // A copy only ever stands over an enabled tile: one shown before the rights changed must
        // not stay clickable over a tile the user may no longer use.
        if (m_pHotBtn != nullptr) {
            m_pHotBtn->hide();
        }
    }
    return kOk;
}

QRect HomeBtn::HotBtnGeometry(const QRect& tile)
{
    const int w = tile.width();
    const int h = tile.height();
    const int hotW = w + 2 * kHotMargin;
    const int hotH = h + 2 * kHotMargin;
    return QRect(tile.x() + w / 2 - hotW / 2, tile.y() + h / 2 - hotH / 2, hotW, hotH);
}

int HomeBtn::UpdateHotBtnPos()
{
    if (m_pHotBtn == nullptr) {
        return kErrNoHotBtn;
    }
    // The tiles sit in the page's frame, the copies in the page itself.
    QRect tile = geometry();
    QWidget* from = parentWidget();
    QWidget* to = m_pHotBtn->parentWidget();
    if (from != nullptr && to != nullptr && from != to && to->isAncestorOf(from)) {
        tile.moveTopLeft(from->mapTo(to, tile.topLeft()));
    }
    const QRect hot = HotBtnGeometry(tile);
    // The kinds are built at a fixed size; the copy takes the larger one.
    m_pHotBtn->setFixedSize(hot.size());
    m_pHotBtn->move(hot.topLeft());
    return kOk;
}

void HomeBtn::SetHotBtn(HomeBtn* hot)
{
    m_pHotBtn = hot;
    if (hot != nullptr) {
        hot->SetRight(true);
        hot->hide();
    }
}

void HomeBtn::enterEvent(QEvent* event)
{
    QPushButton::enterEvent(event);
    if (m_pHotBtn != nullptr && isEnabled()) {
        m_pHotBtn->show();
        Q_EMIT hot_btn_show(this);
    }
}

void HomeBtn::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    // A tile's own leave comes at once, when its copy covers it; only the copy hides.
    if (m_pHotBtn == nullptr) {
        hide();
    }
}

void HomeBtn::moveEvent(QMoveEvent* event)
{
    QPushButton::moveEvent(event);
    if (m_pHotBtn != nullptr) {
        UpdateHotBtnPos();
    }
}

QString HomeBtn::GetModuleName(int pageId)
{
    return ModuleTable::GetModuleName(pageId);
}

QString HomeBtn::GetModuleDesc(int pageId)
{
    return ModuleTable::GetModuleDesc(pageId);
}

QString HomeBtn::GetTabName(int pageId)
{
    return ModuleTable::GetTabName(pageId);
}
