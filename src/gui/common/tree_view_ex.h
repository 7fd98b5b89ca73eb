#pragma once

#include "common/common_types.h"

#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QTreeView>
#include <QVariant>

class TreeModel;
class TreeNode;

// The view of every device, group and camera tree (a TreeModel, whose delegate paints the rows). It
// reports presses on the row buttons, double clicks and button hovering, and drags a row with a
// payload that video panes and the e-map accept: a QMimeData without formats carrying the dynamic
// properties "type" (1002, a tree row), "id" (the row's value, of its own type), "nCount" (child
// rows) and "lNodeType" (the record's kind). The builder sets a drag-drop mode of DragOnly or
// DragDrop for rows to be dragged at all.
class TreeViewEx : public QTreeView
{
    Q_OBJECT

public:
    static constexpr int kTreeRowDragType = 1002;
    // A press must move this far (Manhattan) before the row is dragged.
    static constexpr int kDragDistance = 10;

    explicit TreeViewEx(QWidget* parent = nullptr);
    ~TreeViewEx() override;

    // Null without a current row, or when the view shows no TreeModel.
    TreeNode* GetCurrentNode() const;
    TreeNode* GetNode(const QModelIndex& index) const;

    // Rows may be dragged at all.
    void SetRowDragEnabled(bool enabled) { m_bRowDrag = enabled; }
    bool IsRowDragEnabled() const { return m_bRowDrag; }
    // Rows whose value is an int (groups, device categories, decoder devices) may be dragged.
    void SetNodeDragEnabled(bool enabled) { m_bNodeDrag = enabled; }
    bool IsNodeDragEnabled() const { return m_bNodeDrag; }
    // Camera rows of offline devices may be dragged.
    void SetOfflineDragEnabled(bool enabled) { m_bOfflineDrag = enabled; }
    bool IsOfflineDragEnabled() const { return m_bOfflineDrag; }

    // The id of the row button under x on that row, 0 for none.
    long ButtonIdAt(const QModelIndex& index, int x) const;

Q_SIGNALS:
    // Every press on a row with a value: the id of the button under it (0 off the buttons).
    void onClickButton(long id, QModelIndex& index);
    void mouse_double_click(QModelIndex index);
    void mouse_over_button(VY_INT id);
    // Every release: the button and row of the last press on a row.
    void onClickButtonUp(long id, QModelIndex& index);

public Q_SLOTS:
    void on_collapsed(const QModelIndex& index);
    void on_expanded(const QModelIndex& index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    // The delegate draws the fold images; the style's branch marks would sit under them.
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private:
    void StartDrag();
    void HoverButtons(const QPoint& pos);

    QPoint m_oPressPos;
    QVariant m_oPressedValue{-1};
    long m_nPressedButton = 0;
    // Persistent: a rebuild between press and release must not leave a dangling row.
    QPersistentModelIndex m_oPressedIndex;
    bool m_bRowDrag = true;
    bool m_bOfflineDrag = true;
    bool m_bNodeDrag = true;
};
