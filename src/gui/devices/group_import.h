#pragma once

#include "common/common_types.h"
#include "gui/common/dialog_ex.h"

#include <QString>

#include <list>
#include <memory>

class CCameraInfo;
class QModelIndex;
class TreeModel;
class TreeNode;
class TreeViewEx;

namespace Ui {
class GroupImport;
}

// The modal "Import Camera" dialog: on the left every on-line encoding device with its cameras as a
// checkable tree, on the right the groups with their members. The checked cameras, or all of them,
// go into the group selected on the right (a selected member stands for its group). The dialog also
// adds groups, and renames or removes members through their row buttons. Everything runs on the GUI
// thread through the facade; the dialog hears no service events.
class GroupImport : public DialogEx
{
    Q_OBJECT

public:
    // Row buttons of a member camera.
    static constexpr int kRenameButton = 100;
    static constexpr int kRemoveButton = 101;

    explicit GroupImport(QWidget* parent = nullptr);
    ~GroupImport() override;

    // Makes the group with this id the group tree's current row.
    void SelectGroup(int groupId);
    void LoadEncodeTree();
    // Rebuilds the group tree, keeping its expanded groups and its current row where they remain.
    void LoadGroupTree();
    // Imports into the selected group and rebuilds the group tree; nothing for an empty list, a hint
    // without a selected group.
    void ImportCameras(std::list<CCameraInfo>& cameras);
    static QString CameraIcon(bool online);

    TreeModel* GetEncModel() const { return m_pEncModel.get(); }
    TreeModel* GetGroupModel() const { return m_pGroupModel.get(); }
    TreeViewEx* GetEncTree() const;
    TreeViewEx* GetGroupTree() const;

private Q_SLOTS:
    void on_btnImportAll_clicked();
    void on_btnImportSel_clicked();
    void on_addBtn_clicked();
    void on_pushTreeItemButton(long id, QModelIndex& index);
    void OnMouseOverTreeButton(VY_INT id);
    void onFilterEnc(const QString& text);
    void onFilterGroup(const QString& text);

private:
    // The group the import goes to: the selected group, or the group of the selected member; -1 when
    // nothing is selected.
    int ImportTarget() const;
    // Unchecks every row of the device tree, hidden ones too, without a reset (the tree stays open).
    void ClearEncChecks();
    bool IsDefaultName(const QString& name) const;
    // Widens the tree (up to a bound) so that its longest name shows whole; the dialog grows with it.
    static void FitTreeToNames(TreeViewEx* tree, const TreeModel& model, int buttons);

    std::unique_ptr<Ui::GroupImport> m_ui;
    std::unique_ptr<TreeModel> m_pEncModel;
    std::unique_ptr<TreeModel> m_pGroupModel;
};
