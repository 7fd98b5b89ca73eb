#pragma once

#include <QModelIndex>
#include <QTreeView>

// The file list of the file management page: a double click reports the entry under the mouse and
// never folds or unfolds a folder.
class FileTree : public QTreeView
{
    Q_OBJECT

public:
    explicit FileTree(QWidget* parent = nullptr);

Q_SIGNALS:
    void mouse_double_click(QModelIndex index);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
