#pragma once

#include "gui/common/dialog_ex.h"

#include <QString>

#include <memory>

class TreeModel;

namespace Ui {
class DevSelectGroupDlg;
}

// The modal choice of the group that newly added devices go into: every group in a one-level tree,
// narrowed by a search text, with a new group added on the spot. exec() gives 1 after OK with a
// row current (GetGroupId then names its group; the default group is 0), 0 after Cancel or closing.
// Groups added here stay in the service whatever the operator does afterwards.
class DevSelectGroupDlg : public DialogEx
{
    Q_OBJECT

public:
    explicit DevSelectGroupDlg(QWidget* parent = nullptr);
    ~DevSelectGroupDlg() override;

    int GetGroupId() const { return m_nGroupId; }

    // Rebuilds the tree from the service's groups, sorted by name; no row current, none hidden.
    void RefreshGroupTree();

private Q_SLOTS:
    void on_okBtn_clicked();
    void on_cancleBtn_clicked();
    void on_addBtn_clicked();
    void onFilterGroup(const QString& text);

private:
    std::unique_ptr<Ui::DevSelectGroupDlg> m_ui;
    std::unique_ptr<TreeModel> m_pModel;
    int m_nGroupId = 0;
};
