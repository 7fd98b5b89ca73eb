#pragma once

#include <QTreeView>

class TaskTreeNode;

// The batch task tree's view: keeps each job node's expanded flag in step with the view, and shows
// the pointing hand over a job row's action icon (the right 32 pixels). A press there stops nothing:
// the service has no stop for configuration copies.
class TaskTreeViewEx : public QTreeView
{
    Q_OBJECT

public:
    static constexpr int kActionWidth = 32;

    explicit TaskTreeViewEx(QWidget* parent = nullptr);
    ~TaskTreeViewEx() override;

    // The node of the current index, or null.
    TaskTreeNode* GetCurrentNode() const;

public Q_SLOTS:
    void on_collapsed(const QModelIndex& index);
    void on_expanded(const QModelIndex& index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool OverAction(const QModelIndex& index, int x) const;
};
