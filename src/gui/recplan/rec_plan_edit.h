#pragma once

#include "gui/recplan/plan_model.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>

class CPlanBean;
class CPlanTemplateBean;
class QAction;
class QActionGroup;
class RecPlanTableViewEx;

namespace Ui {
class RecPlanEdit;
}

// The weekly schedule editor: the week grid with its day editor, a menu of stored plan templates,
// Clear, holidays, and for its owners Rename, "Enable Plan" and Save. Mode 0 serves the recording
// plan page, mode 1 the template dialog, mode 2 the patrol plan page (a patrol route per section).
// It stores nothing itself: Save emits click_ok and the owner stores.
class RecPlanEdit : public QWidget
{
    Q_OBJECT

public:
    enum EditMode {
        ModePlan = 0,
        ModeTemplate = 1,
        ModePatrol = 2,
    };
    static constexpr int kTemplateSlots = 20;
    static constexpr int kMaxHolidays = 16;

    explicit RecPlanEdit(QWidget* parent = nullptr);
    ~RecPlanEdit() override;

    void SetEditMode(int mode);
    int GetEditMode() const { return m_nMode; }
    // Loads a plan into the saved and the edited template (ids and names unchanged).
    void SetPlan(const CPlanBean& plan);
    void GetPlan(CPlanBean& plan) const;
    // Editing on or off: the template choice, Clear, Edit Template, the grid and its day editor,
    // Holiday, and the owner's "Enable Plan" and Save (a plan that was never read is not saved).
    void SetEditable(bool editable);
    bool IsEditable() const { return m_bEditable; }
    void SetHolidayEnabled(bool enabled);
    bool IsHolidayEnabled() const { return m_bHolidays; }
    // Empties both plans and disables editing.
    void ResetPlan();
    // The patrol routes offered for each section ("number[name]").
    void SetResourceList(const QStringList& resources);
    void SetEnableChecked(bool checked);
    bool IsEnableChecked() const;
    // Mode 2: every drawn section has a route; the first gap is reported and gives false.
    bool CheckResources();

    const CPlanTemplateBean& GetSavedTemplate() const { return *m_pSaved; }
    const CPlanTemplateBean& GetEditedTemplate() const { return *m_pEdited; }
    int GetCurrentTemplateId() const { return m_nTemplateId; }
    QAction* TemplateAction(int id) const;
    RecPlanTableViewEx* GetGrid() const;
    PlanModel* GetModel() const { return m_pModel.get(); }

Q_SIGNALS:
    void click_ok(bool& ok);

public Q_SLOTS:
    void on_oAddHolidayBtn_clicked();
    void on_oRenameBtn_clicked();
    void on_oClearBtn_clicked();
    void OnDelRow();
    void on_oEditTemp_clicked();
    void on_oSaveBtn_clicked();
    void OnActionTriggered(QAction* action);

private:
    void InitTemplateMenu();
    // The menu's text of a template: the two fixed ones by their role, others by name or number.
    static QString TemplateText(int id, const std::string& name);
    void RefreshPlan();
    // No narrower than the grid, which keeps its day editor whole.
    void KeepGridWhole();
    bool LoadTemplate(int id);
    void UpdateHolidayButton(bool enabled);
    void SetTemplateEditing(bool enabled);
    bool Save();
    void PostError(int code) const;

    Ui::RecPlanEdit* m_ui;
    std::unique_ptr<CPlanTemplateBean> m_pSaved;
    std::unique_ptr<CPlanTemplateBean> m_pEdited;
    int m_nMode = ModePlan;
    PlanModel::Rows m_oRows;
    QActionGroup* m_pActions;
    QAction* m_pTemplateActions[kTemplateSlots] = {};
    int m_nTemplateId = 0;
    bool m_bHolidays = true;
    bool m_bEditable = true;
    std::unique_ptr<PlanModel> m_pModel;
};
