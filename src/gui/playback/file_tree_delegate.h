#pragma once

#include <QPointer>
#include <QRect>
#include <QStyledItemDelegate>

class QTreeView;

// Paints the rows of the recording list: row colours, check box, fold icon and camera name, a
// recording's icon (with the playing mark), its texts, and the download icon of column 3 in mode 1.
class FileTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 24;

    explicit FileTreeDelegate(QTreeView* view, QObject* parent = nullptr);
    ~FileTreeDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // 1 recordings on devices: the download column is live; any other value as 0.
    void SetMode(int mode) { m_nMode = mode; }
    int GetMode() const { return m_nMode; }

    // Where column 0's check box is painted, and so where a click toggles it.
    static QRect CheckBoxRect(const QRect& cell);

protected:
    // A click toggles the box only on the painted box, whatever the style's indicator place is.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void PaintCameraCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                         bool expanded) const;

    QPointer<QTreeView> m_pView;
    int m_nMode = 1;
};
