/*
 * The hot zones are read into a map from child map id to parent map id, and the tree gets one
 * parent node per entry with its child map beneath. A parent that leads to several children
 * appears as a separate node each time. Any failed read stops the build, and Refresh still runs on
 * every return, showing the nodes added so far.
 */
#include "gui/emap/map_relation.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/tree_item_bean.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "records/api_data_user.h"
#include "ui_map_relation.h"

#include <QDebug>

#include <list>

namespace {

const char* const kParentIcon = ":/png/map_root.png";
const char* const kChildIcon = ":/png/map_child.png";

void PostCode(int code)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(code), std::string(), -1));
}

}  // namespace

// The constructor builds the tree at once and ignores InitModel's result.
MapRelation::MapRelation(QWidget* parent) : QWidget(parent), m_ui(new Ui::MapRelation)
{
    m_ui->setupUi(this);
    m_pModel = new TreeModel(m_ui->treeView, false, this);
    m_ui->treeView->setModel(m_pModel);
    InitModel();
}

MapRelation::~MapRelation()
{
    delete m_ui;
}

TreeViewEx* MapRelation::GetTreeView() const
{
    return m_ui->treeView;
}

int MapRelation::InitModel()
{
    // Both the map and the model are cleared so that a repeated call rebuilds from nothing.
    m_oChildToParent.clear();
    m_pModel->Clear();

    CServiceManager* service = CServiceManager::GetInstance();
    std::list<CHotzoneBean> zones;
    const int result = service->HotzoneQueryElement(zones);
    if (result != 0) {
        // A failed zone read is only logged, while a failed map read below also posts a message.
        qDebug() << "HotzoneQueryElement failed! " << result;
        m_pModel->Refresh();
        return result;
    }
    // A later zone leading to the same child map takes its place.
    for (const CHotzoneBean& zone : zones) {
        m_oChildToParent.insert(zone.m_nEmapId, zone.m_nParentEmapId);
    }

    // The same two template nodes serve every pass; their bean value and text are set anew before
    // each AddNode.
    TreeNode parentTemplate(nullptr);
    parentTemplate.SetIcon(QString::fromLatin1(kParentIcon));
    TreeNode childTemplate(nullptr);
    childTemplate.SetIcon(QString::fromLatin1(kChildIcon));
    // QMap iterates in ascending child id, so the tree follows child map ids, not zone order.
    for (auto it = m_oChildToParent.constBegin(); it != m_oChildToParent.constEnd(); ++it) {
        CEmapBean parentMap;
        int code = service->EmapGetElement(it.value(), parentMap);
        if (code != 0) {
            PostCode(code);
            m_pModel->Refresh();
            return code;
        }
        CTreeItemBean& parentBean = parentTemplate.GetBean();
        parentBean.m_oValue = QVariant(it.value());
        parentBean.m_strText = QString::fromStdString(parentMap.m_strName);
        TreeNode* parentNode = m_pModel->AddNode(&parentTemplate, nullptr);

        CEmapBean childMap;
        code = service->EmapGetElement(it.key(), childMap);
        if (code != 0) {
            PostCode(code);
            m_pModel->Refresh();
            return code;
        }
        CTreeItemBean& childBean = childTemplate.GetBean();
        childBean.m_oValue = QVariant(it.key());
        childBean.m_strText = QString::fromStdString(childMap.m_strName);
        m_pModel->AddNode(&childTemplate, parentNode);
    }
    m_pModel->Refresh();
    // Every parent is expanded so that all child maps are visible.
    m_ui->treeView->expandAll();
    return 0;
}
