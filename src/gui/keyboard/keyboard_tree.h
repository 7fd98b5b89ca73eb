#pragma once

class TreeModel;

// What the keyboard selection dialogs do with their checkable trees.
class KeyboardTree
{
public:
    // Takes every row's check off (hidden rows included), each change announced to the view.
    static void UncheckAll(TreeModel* model);
};
