/*
 * Draws each alarm cell through the no-focus base delegate. In the preview column it also tells
 * the view the cell's rect and draws the play icon, using the highlighted image on the view's
 * hover row.
 */
#include "gui/alarm/alarm_delegate.h"

#include "gui/alarm/alarm_record_view_ex.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kIconHeight = 16;

}  // namespace

AlarmDelegate::AlarmDelegate(AlarmRecordViewEx* view) : m_pView(view) {}

AlarmDelegate::~AlarmDelegate() = default;

void AlarmDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QNoFocusDelegate::paint(painter, option, index);
    if (index.column() != AlarmRecordViewEx::kPreviewColumn || m_pView == nullptr) {
        return;
    }
    m_pView->SetPreviewRect(option.rect, index);
    const bool hot = index.row() == m_pView->GetHoverPreviewRow();
    const QPixmap icon(hot ? QStringLiteral(":/png/play_recording_hl.png")
                           : QStringLiteral(":/png/play_recording.png"));
    // The icon sits at the cell's left edge, centred for a 16-pixel height: a 24-pixel cell at top
    // 100 draws it at y 104.
    painter->drawPixmap(option.rect.left(), option.rect.top() + (option.rect.height() - kIconHeight) / 2, icon);
}
