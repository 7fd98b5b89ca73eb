#pragma once

#include <QItemDelegate>

class CPlanBean;

// Paints the week grid's cells: row names, the hour lines, the extra days' background and the time
// sections as bars. The plan belongs to the editor.
class RecPlanDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kBand = 22;

    explicit RecPlanDelegate(QObject* parent = nullptr);

    void SetPlan(CPlanBean* plan) { m_pPlan = plan; }
    void SetRow(int row) { m_nRow = row; }
    int GetRow() const { return m_nRow; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void PaintSection(QPainter* painter, const QRect& rect, const std::string& begin, const std::string& end) const;

    CPlanBean* m_pPlan = nullptr;
    int m_nRow = -1;
};
