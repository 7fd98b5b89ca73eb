#pragma once

#include <QTreeView>

class FileTreeNode;
class FileTreeViewHeader;

// The recording list's tree view: its own header, nodes that follow their rows' expansion, and the
// download cell's tooltip and highlight while the mouse is over it. Clicks reach the owner through the
// standard clicked and doubleClicked signals.
class FileTreeViewEx : public QTreeView
{
    Q_OBJECT

public:
    explicit FileTreeViewEx(QWidget* parent = nullptr);
    ~FileTreeViewEx() override;

    // The node of the current index; null without one.
    FileTreeNode* GetCurrentNode() const;
    FileTreeViewHeader* GetHeader() const { return m_pHeader; }

    // The file type the owner lists: 1 recordings on devices (the download cell is live), 0 local
    // recordings; any other value as 0. The owner writes it.
    int m_nMode = 1;

public Q_SLOTS:
    void on_collapsed(const QModelIndex& index);
    void on_expanded(const QModelIndex& index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    FileTreeNode* NodeAt(const QModelIndex& index) const;

    FileTreeViewHeader* m_pHeader;
};
