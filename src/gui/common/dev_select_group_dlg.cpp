#include "gui/common/dev_select_group_dlg.h"

#include "api/api_service.h"
#include "gui/common/group_info.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/tree_item_bean.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/txt_err_code.h"
#include "records/api_data_user.h"
#include "ui_dev_select_group_dlg.h"

#include <list>

namespace {
constexpr int kDefaultGroupId = 0;
constexpr int kNameTaken = 2033;

void Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}
}  // namespace

DevSelectGroupDlg::DevSelectGroupDlg(QWidget* parent) : DialogEx(parent), m_ui(new Ui::DevSelectGroupDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The style sheet's name for dialog buttons; the slots are bound by name already.
    m_ui->okBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->cancleBtn->setObjectName(QStringLiteral("btnPublic"));
    m_pModel.reset(new TreeModel(m_ui->oGroupTree, false));
    m_ui->oGroupTree->setModel(m_pModel.get());
    RefreshGroupTree();
    m_nGroupId = 0;
    connect(m_ui->oGroupFilter, &SearchEdit::input_changed, this, &DevSelectGroupDlg::onFilterGroup);
}

DevSelectGroupDlg::~DevSelectGroupDlg()
{
    // The widgets outlive this body: the search box losing focus as it goes must not reach the
    // filter, nor the view a model that is gone.
    disconnect(m_ui->oGroupFilter, nullptr, this, nullptr);
    m_ui->oGroupTree->setModel(nullptr);
}

void DevSelectGroupDlg::RefreshGroupTree()
{
    m_pModel->Clear();
    TreeNode templateNode(nullptr);
    templateNode.SetIcon(QStringLiteral(":/png/group.png"));
    std::list<CGroupBean> groups;
    CServiceManager::GetInstance()->GroupQueryElement(groups, 1);
    for (const CGroupBean& group : groups) {
        CTreeItemBean bean;
        bean.m_oValue = QVariant(group.m_nGroupId);
        bean.m_strText =
            group.m_nGroupId == kDefaultGroupId ? tr("Default Group") : QString::fromUtf8(group.m_strName.c_str());
        templateNode.SetBean(bean);
        m_pModel->AddNode(&templateNode, nullptr);
    }
    m_pModel->Refresh();
}

void DevSelectGroupDlg::on_okBtn_clicked()
{
    const TreeNode* node = m_ui->oGroupTree->GetCurrentNode();
    if (node == nullptr) {
        Post(1, tr("Please select a group."));
        return;
    }
    // A current row the filter hides still counts as chosen.
    m_nGroupId = node->GetBean().m_oValue.toInt();
    accept();
}

void DevSelectGroupDlg::on_cancleBtn_clicked()
{
    close();
}

void DevSelectGroupDlg::on_addBtn_clicked()
{
    QString name;
    {
        GroupInfo dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        name = dialog.GetName();
    }
    if (name.compare(tr("Default Group"), Qt::CaseInsensitive) == 0) {
        Post(0, TxtErrCode::GetInstance()->GetText(kNameTaken));
        return;
    }
    CGroupBean group;
    group.m_nGroupId = -1;
    group.m_nDevId = -1;
    group.m_strName = name.toUtf8().toStdString();
    // The service checks right 600 and refuses a name another group has.
    const int result = CServiceManager::GetInstance()->GroupAddElement(group);
    if (result != 0) {
        Post(0, TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    RefreshGroupTree();
}

void DevSelectGroupDlg::onFilterGroup(const QString& text)
{
    m_pModel->FilterByText(text);
}
