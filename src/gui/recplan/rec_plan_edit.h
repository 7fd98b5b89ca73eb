#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

class CPlanBean;
class QCheckBox;
class QComboBox;
class QTimeEdit;

namespace Ui {
class RecPlanEdit;
}

// The week-plan editor: four time sections per weekday and per extra day, the "Enable Plan" box and
// Save. Mode 2 (patrol plan) gives each section a route choice from the resource list.
class RecPlanEdit : public QWidget
{
    Q_OBJECT

public:
    enum EditMode {
        ModePatrol = 2,
    };

    explicit RecPlanEdit(QWidget* parent = nullptr);
    ~RecPlanEdit() override;

    int SetEditMode(int mode);
    int GetEditMode() const { return m_nMode; }
    int SetEditable(bool editable);
    bool IsEditable() const { return m_bEditable; }
    int SetResourceList(const QStringList& resources);
    // Loads the plan as both the loaded and the edited plan.
    int SetPlan(const CPlanBean& plan);
    // The edited plan.
    int GetPlan(CPlanBean& plan) const;
    // The plan as it was loaded.
    int GetLoadedPlan(CPlanBean& plan) const;
    int SetPlanEnabled(bool enabled);
    bool IsPlanEnabled() const;
    // Mode 2: every used section has a route; the first gap posts its day and gives false.
    bool CheckInput();

    // The editing widgets of a row (0 to 6 weekdays, then the extra days) and section (0 to 3).
    QTimeEdit* BeginEdit(int row, int sect) const;
    QTimeEdit* EndEdit(int row, int sect) const;
    QComboBox* RouteCombo(int row, int sect) const;
    int GetRowCount() const;

Q_SIGNALS:
    void click_ok(bool& result);

private Q_SLOTS:
    void on_btnSave_clicked();
    void OnCellEdited();

private:
    void RebuildGrid();
    QString DayText(int row) const;

    Ui::RecPlanEdit* m_ui;
    int m_nMode = 0;
    bool m_bEditable = true;
    bool m_bFilling = false;
    QStringList m_oResources;
    std::unique_ptr<CPlanBean> m_pLoaded;
    std::unique_ptr<CPlanBean> m_pEdited;
};
