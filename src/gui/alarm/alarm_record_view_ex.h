#pragma once

#include "gui/common/table_view_ex.h"

#include <QRect>
#include <QVector>

// The table of the latest alarms. It knows where its delegate last drew a preview icon, so a click
// on the icon asks for the alarm's live preview; hiding the view asks the model to close every
// preview.
class AlarmRecordViewEx : public TableViewEx
{
    Q_OBJECT

public:
    // The most alarms the latest lists keep, and so the preview cells known.
    static constexpr int kMaxRows = 300;
    // How far right of the cell's left edge the icon reaches.
    static constexpr int kIconWidth = 16;
    static constexpr int kPreviewColumn = 6;

    explicit AlarmRecordViewEx(QWidget* parent = nullptr);
    ~AlarmRecordViewEx() override;

    // Forgets every preview cell, then records this one for the index's row (below kMaxRows).
    void SetPreviewRect(const QRect& cell, const QModelIndex& index);
    void ResetPreviewRects();
    QRect GetPreviewRect(int row) const;
    int GetHoverPreviewRow() const { return m_nHoverPreviewRow; }

Q_SIGNALS:
    void openPreviewSig(int row);
    void hideViewSig();
    void hiddenAlarmList();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_nHoverPreviewRow = -1;
    QVector<QRect> m_oPreviewRects;
};
