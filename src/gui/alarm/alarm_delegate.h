#pragma once

#include "gui/common/q_no_focus_delegate.h"

#include <QPointer>

class AlarmRecordViewEx;

// Paints the latest alarms: the grid-less cells of QNoFocusDelegate and, in the preview column, the
// play icon (highlighted on the row whose icon the mouse is over), whose cell it tells the view.
class AlarmDelegate : public QNoFocusDelegate
{
    Q_OBJECT

public:
    explicit AlarmDelegate(AlarmRecordViewEx* view);
    ~AlarmDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPointer<AlarmRecordViewEx> m_pView;
};
