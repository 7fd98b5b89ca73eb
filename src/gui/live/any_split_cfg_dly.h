#pragma once

#include "common/common_types.h"
#include "gui/common/dialog_ex.h"
#include "records/api_data_misc.h"

#include <QList>
#include <QString>

class CAnySplitWidget;
class CSplitListDelegate;
class CSplitListModelEx;
class CSplitListViewEx;

namespace Ui {
class CAnySplitCfgDly;
}

// The "Custom Layout" dialog: the stored layouts on the left, the editor on the right, name and size
// above, Join and Cancel, OK and Save. The list is read once; it follows the editor's joins and
// switches. OK stores the open layout and writes the live view's keys; closing writes nothing.
class CAnySplitCfgDly : public DialogEx
{
    Q_OBJECT

public:
    static constexpr int kWidth = 660;
    static constexpr int kHeight = 510;

    explicit CAnySplitCfgDly(QWidget* parent = nullptr);
    ~CAnySplitCfgDly() override;

    CAnySplitWidget* GetEditor() const;
    CSplitListViewEx* GetListView() const;
    CSplitListModelEx* GetModel() const { return m_pModel; }
    const QList<CCustomSplitInfo>& GetLayouts() const { return m_oLayouts; }

public Q_SLOTS:
    void OnChangeSplitNumSlots(VY_INT id, VY_INT windowCount);
    void OnChangeNameRowCol(VY_INT previousId, QString previousName, QString name, VY_INT rows);

private Q_SLOTS:
    void on_oMerge_clicked();
    void on_oCancleMerger_clicked();
    void on_oOk_clicked();
    void on_oSave_clicked();
    // The open layout's row is the selected one, also after a refused switch.
    void SelectOpenRow();

private:
    static void PostMessage(int kind, const QString& text);

    Ui::CAnySplitCfgDly* m_ui;
    QList<CCustomSplitInfo> m_oLayouts;
    CSplitListModelEx* m_pModel = nullptr;
    CSplitListDelegate* m_pDelegate = nullptr;
};
