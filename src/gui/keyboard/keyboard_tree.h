#pragma once

class QTreeView;
class TreeModel;

// What the keyboard selection dialogs do with their checkable trees.
class KeyboardTree
{
public:
    // Takes every row's check off (hidden rows included), each change announced to the view.
    static void UncheckAll(TreeModel* model);
    // Names stay whole: the column takes its rows' width and the tree scrolls sideways when that is
    // wider than the dialog.
    static void ShowWholeNames(QTreeView* tree);
};
