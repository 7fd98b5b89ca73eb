#pragma once

#include <QMap>
#include <QWidget>

class TreeModel;
class TreeViewEx;

namespace Ui {
class MapRelation;
}

// How the maps hang together: for every child map a hot zone leads to, its parent map with the
// child below it (one top-level row per child, in ascending child id). Filled when built.
class MapRelation : public QWidget
{
    Q_OBJECT

public:
    explicit MapRelation(QWidget* parent = nullptr);
    ~MapRelation() override;

    TreeViewEx* GetTreeView() const;
    TreeModel* GetModel() const { return m_pModel; }
    // Child map id to the id of the map its hot zone lies on, as the last fill read them.
    const QMap<int, int>& GetRelations() const { return m_oChildToParent; }

public Q_SLOTS:
    // Rebuilds the tree from the hot zones. 0; the hot-zone list's code; or the code of the first
    // map that could not be read (posted to the operator; the rows before it stay).
    int InitModel();

private:
    Ui::MapRelation* m_ui;
    TreeModel* m_pModel = nullptr;
    QMap<int, int> m_oChildToParent;
};
