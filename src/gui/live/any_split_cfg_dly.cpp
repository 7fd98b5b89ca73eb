/*
 * A fixed-size dialog for custom split layouts: the list shows the layouts read from the service,
 * and the editor widget edits one layout's grid, name and merged cells. Choosing a row opens that
 * layout in the editor. The editor reports window counts and names back; the dialog writes them
 * into its copy of the list, refreshes the model and reselects the open layout's row. Save stores
 * the layout; OK also writes the live-view settings and closes only on success.
 */
#include "gui/live/any_split_cfg_dly.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/live/any_split_widget.h"
#include "gui/live/split_list_delegate.h"
#include "gui/live/split_list_model_ex.h"
#include "gui/live/split_list_view_ex.h"
#include "ui_any_split_cfg_dly.h"

#include <QHeaderView>

#include <list>

namespace {
constexpr int kNameLength = 16;
constexpr int kIconWidth = 30;
constexpr int kNameWidth = 103;
constexpr int kCountWidth = 20;
}  // namespace

CAnySplitCfgDly::CAnySplitCfgDly(QWidget* parent) : DialogEx(parent), m_ui(new Ui::CAnySplitCfgDly)
{
    m_ui->setupUi(this);
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(kWidth, kHeight);
    m_ui->oSplitName->setMaxLength(kNameLength);
    // One value, from 1 to the editor's kSide, drives the editor's rows and columns.
    m_ui->oRowColNum->setRange(1, CAnySplitWidget::kSide);

    CAnySplitWidget* editor = m_ui->oAnySplitWidget;
    connect(m_ui->oRowColNum, QOverload<int>::of(&QSpinBox::valueChanged), editor,
            &CAnySplitWidget::OnChangeRowsColSlots);
    connect(m_ui->oSplitName, &QLineEdit::textChanged, editor, &CAnySplitWidget::OnChangeNameSlots);
    connect(m_ui->oSplitView, &CSplitListViewEx::sendSplitId, editor, &CAnySplitWidget::OnSetSplitInfoSlots);
    connect(editor, &CAnySplitWidget::ChangeSplitNumSigs, this, &CAnySplitCfgDly::OnChangeSplitNumSlots);
    connect(editor, &CAnySplitWidget::sendNameRowCol, this, &CAnySplitCfgDly::OnChangeNameRowCol);
    connect(m_ui->oSplitView, &CSplitListViewEx::pressHandled, this, &CAnySplitCfgDly::SelectOpenRow);

    std::list<CCustomSplitInfo> layouts;
    // A failed read is reported, but the dialog still opens with whatever layouts the list holds.
    const int listed = CServiceManager::GetInstance()->CustomSplitGetTblInfo(layouts);
    if (listed != 0) {
        PostMessage(0, TxtErrCode::GetInstance()->GetText(listed));
    }
    for (const CCustomSplitInfo& layout : layouts) {
        m_oLayouts.append(layout);
    }
    // The connections above are already live, so setting the first layout's rows and name here
    // also reaches the editor.
    if (!m_oLayouts.isEmpty()) {
        m_ui->oRowColNum->setValue(m_oLayouts.front().m_nRows);
        m_ui->oSplitName->setText(QString::fromStdString(m_oLayouts.front().m_strName));
    }

    CSplitListViewEx* view = m_ui->oSplitView;
    view->setAlternatingRowColors(false);
    // The model and delegate keep a pointer to m_oLayouts, so each change to that list is followed
    // by RefreshAll.
    m_pModel = new CSplitListModelEx(view, &m_oLayouts);
    m_pDelegate = new CSplitListDelegate(&m_oLayouts, this);
    view->setItemDelegate(m_pDelegate);
    view->setModel(m_pModel);
    view->setColumnWidth(CSplitListModelEx::kIconColumn, kIconWidth);
    view->setColumnWidth(CSplitListModelEx::kNameColumn, kNameWidth);
    view->setColumnWidth(CSplitListModelEx::kCountColumn, kCountWidth);
    // The count takes the width its numbers need under the style and the name what is left, so the list never
    // scrolls sideways and no count is cut.
    QHeaderView* header = view->horizontalHeader();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(kCountWidth);
    header->setSectionResizeMode(CSplitListModelEx::kIconColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(CSplitListModelEx::kNameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(CSplitListModelEx::kCountColumn, QHeaderView::ResizeToContents);
    // Row 0 is selected even when no layout was read.
    view->selectRow(0);
}

CAnySplitCfgDly::~CAnySplitCfgDly()
{
    // The view goes with the form; it must not keep a deleted model.
    m_ui->oSplitView->setModel(nullptr);
    delete m_pModel;
    delete m_ui;
}

CAnySplitWidget* CAnySplitCfgDly::GetEditor() const
{
    return m_ui->oAnySplitWidget;
}

CSplitListViewEx* CAnySplitCfgDly::GetListView() const
{
    return m_ui->oSplitView;
}

void CAnySplitCfgDly::OnChangeSplitNumSlots(VY_INT id, VY_INT windowCount)
{
    // Every layout with this id gets the new window count.
    for (CCustomSplitInfo& layout : m_oLayouts) {
        if (layout.m_nId == id) {
            layout.m_nWndCount = windowCount;
        }
    }
    m_pModel->RefreshAll();
    SelectOpenRow();
}

void CAnySplitCfgDly::OnChangeNameRowCol(VY_INT previousId, QString previousName, QString name, VY_INT rows)
{
    m_ui->oSplitName->setText(name);
    m_ui->oRowColNum->setValue(rows);
    for (CCustomSplitInfo& layout : m_oLayouts) {
        if (layout.m_nId == previousId) {
            // The editor reports the name of the layout it left; that name is stored under the
            // layout's old id while the boxes show the newly opened layout.
            layout.m_strName = previousName.toUtf8().toStdString();
        }
    }
    m_pModel->RefreshAll();
    SelectOpenRow();
}

void CAnySplitCfgDly::SelectOpenRow()
{
    // A negative row means the open layout is not listed, and the selection is then left
    // unchanged.
    const int row = m_pModel->RowOf(GetEditor()->GetInfo().m_nId);
    if (row >= 0) {
        m_ui->oSplitView->selectRow(row);
    }
}

void CAnySplitCfgDly::on_oMerge_clicked()
{
    GetEditor()->OnMergeSlots();
}

void CAnySplitCfgDly::on_oCancleMerger_clicked()
{
    GetEditor()->OnCancelMergeSlots();
}

void CAnySplitCfgDly::on_oSave_clicked()
{
    const int result = GetEditor()->OnSaveConfigSlots();
    if (result == CAnySplitWidget::kOk) {
        PostMessage(1, tr("Saved successfully."));
        return;
    }
    PostMessage(0, TxtErrCode::GetInstance()->GetText(result));
}

void CAnySplitCfgDly::on_oOk_clicked()
{
    // Nothing was ever open: nothing to store, and the live view keeps its keys.
    if (!GetEditor()->HasLayout()) {
        reject();
        return;
    }
    const int result = GetEditor()->OnSureConfigSlots();
    if (result == CAnySplitWidget::kOk) {
        accept();
        return;
    }
    // kErrSettings means the layout itself was stored; the dialog stays open.
    if (result == CAnySplitWidget::kErrSettings) {
        PostMessage(0, tr("The layout was saved, but the live view settings could not be written."));
        return;
    }
    PostMessage(0, TxtErrCode::GetInstance()->GetText(result));
}

void CAnySplitCfgDly::PostMessage(int kind, const QString& text)
{
    // Kind 1 marks success and 0 a failure, as on_oSave_clicked uses them.
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}
