#pragma once

#include "gui/recplan/plan_sections.h"

#include <QTableView>

class CPlanBean;
class QStringList;
class RecPlanDelegate;
class RecPlanTimeSection;
class RecPlanViewHeader;

// The week grid: a row per weekday (Monday first), then a row per extra day, each with a name
// column and a 24-hour time line. Pressing and dragging paints or erases quarter hours in the
// current row; a floating day editor under the current row shows its four sections as times. The
// plan belongs to the editor, which sets it; the grid changes it in place.
class RecPlanTableViewEx : public QTableView
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 22;
    static constexpr int kOpenHeight = 58;
    static constexpr int kOpenResourceHeight = 80;
    static constexpr int kEditorWidth = 730;
    static constexpr int kEditorHeight = 30;
    static constexpr int kEditorResourceHeight = 60;
    static constexpr int kEditorOffset = 12;
    static constexpr int kNameWidth = 100;
    static constexpr int kNameIndent = 20;

    enum PaintMode { kPaintAdd = 0, kPaintErase = 1, kPaintNone = 2 };

    explicit RecPlanTableViewEx(QWidget* parent = nullptr);
    ~RecPlanTableViewEx() override;

    void SetPlan(CPlanBean* plan);
    // The name column keeps its width (100 px, wider for a name that would not fit) across models
    // and model resets.
    void setModel(QAbstractItemModel* model) override;
    RecPlanDelegate* GetDelegate() const { return m_pDelegate; }
    RecPlanTimeSection* GetEditor() const { return m_pEditor; }
    // The day editor's width: kEditorWidth, or more where its contents need more in the current font.
    int EditorWidth() const;
    // Refills the day editor's Copy To list; the grid keeps room for the editor it makes.
    void SetCopyToList(const QStringList& list);

    void SelectRow(int row);
    // The rows were rebuilt: no row is current or enlarged any more, and the day editor is hidden.
    void ForgetRows();
    void SetEditorEnabled(bool enabled) { m_bEditorEnabled = enabled; }
    bool IsEditorEnabled() const { return m_bEditorEnabled; }
    void SetResourceMode(bool on) { m_bResourceMode = on; }
    bool IsResourceMode() const { return m_bResourceMode; }
    int GetCurrentRow() const { return m_nCurrentRow; }
    int GetPaintMode() const { return m_nPaintMode; }
    int GetLastQuarter() const { return m_nLastQuarter; }
    // The clock of the limit message's 500 ms rule (empty: a monotonic clock).
    void SetLimitClock(MessageThrottle::Clock clock) { m_oLimit.SetClock(std::move(clock)); }

    // "Monday" .. "Sunday" for rows 0..6, empty for any other row.
    static QString DayName(int row);

    // The viewport x of a second of the day in the time column (the inverse of the grid's rule).
    int XOfSecond(int second) const;

Q_SIGNALS:
    void del_row();

public Q_SLOTS:
    void sendDeleteSignal();
    void copyTo(int index);
    void setTimeSectionResource(int section);
    void OnTimeEdited();
    void AdjustTimeSectionPos(int value = 0);
    void checkCombox(bool& ok);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The day editor follows its row when the grid is laid out anew.
    void resizeEvent(QResizeEvent* event) override;

private Q_SLOTS:
    void FitNameColumn();

private:
    // The viewport keeps the day editor's full width, with room for the vertical scroll bar.
    void KeepEditorRoom();
    bool InBand(int row, int y, int top) const;
    bool HasRow(int row) const;
    bool IsFreeAt(int x, int row) const;
    void SetCursorMode(int mode);
    void PaintQuarter(int quarter, int mode);
    void LoadEditor();
    void CursorFor(const QPoint& pos, int rowTop);

    CPlanBean* m_pPlan = nullptr;
    RecPlanViewHeader* m_pHeader;
    RecPlanDelegate* m_pDelegate;
    RecPlanTimeSection* m_pEditor;
    int m_nCurrentRow = -1;
    int m_nPreviousRow = -1;
    int m_nPaintMode = kPaintNone;
    int m_nLastQuarter = -1;
    bool m_bEditorEnabled = true;
    bool m_bResourceMode = false;
    MessageThrottle m_oLimit;
    int m_nEditorMinimumWidth = 0;
};
