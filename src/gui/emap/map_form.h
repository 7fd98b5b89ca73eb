#pragma once

#include "gui/common/module_table.h"
#include "gui/common/page_form.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QString>

class MapTreeWdt;
class MapWidget;
class QAction;
class QMenu;
class QToolButton;
class WidgetForm;

namespace Ui {
class MapForm;
}

// The e-map page (page id 3): the mode bar ("Preview", "Edit"), the camera tree on the left and the
// map commands above the map view on the right. It owns the two modes (edit needs right 300), decides
// which commands show, folds the six editing commands into "Tools" when the view is too narrow,
// forwards every command to the map view, places the live-video windows the view opens and closes
// them when its tab closes or the user changes.
class MapForm : public PageForm
{
    Q_OBJECT

public:
    static constexpr int kPageId = ModuleTable::kEmapPage;
    // Added to the tool buttons' widths for the threshold below which "Tools" replaces them.
    static constexpr int kButtonsMargin = 42;
    // Where a live-video window opens, from the point the view reports.
    static constexpr int kVideoOffsetX = 30;
    static constexpr int kVideoOffsetY = -20;

    explicit MapForm(QWidget* parent = nullptr);
    ~MapForm() override;

    void ResetForUser() override;
    void OnPageClosed() override;

    MapWidget* GetMapWidget() const;
    MapTreeWdt* GetMapTree() const;
    QMenu* GetToolMenu() const { return m_pToolMenu; }
    const QList<QAction*>& GetToolActions() const { return m_toolActions; }
    bool IsReviewMode() const { return m_isReviewMode; }
    bool IsNoMainMap() const { return m_isNoMainMap; }
    bool IsButtonsFit() const { return m_isButtonsFit; }
    bool IsToolBarEnabled() const { return m_isToolBarEnabled; }
    // The form's widget of that object name (its style name replaced it for the style sheet).
    QWidget* FormWidget(const char* formName) const;

    void setToolBarEnabled(bool on);
    void setEditButtonsVisible(bool on);
    void refreshToolBar();

Q_SIGNALS:
    void closeAllLiveWdt();

public Q_SLOTS:
    void openVideoSlot(WidgetForm* wnd, QPoint pos);
    void reviewClicked();
    void editClicked();
    void onModMap();
    void onDelMap();
    void onAddArea();
    void onModArea();
    void onDelGrapSpot();
    void onDelGrapArea();
    void onClearAlarm();
    void onBackToMap();
    void enableBtn();
    void disableBtn();
    void disableParentBtnSlot();
    void enableParentBtnSlot();
    void setTooBoxStyle();
    void hideButtonsSlot();
    void showButtonsSlot();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QWidget*> editButtons() const;
    QList<QWidget*> editSeparators() const;

    Ui::MapForm* ui;
    bool m_isReviewMode = false;
    QMenu* m_pToolMenu = nullptr;
    QList<QAction*> m_toolActions;
    bool m_isToolBarEnabled = false;
    // Until the view's first resize says otherwise, the buttons are taken to fit.
    bool m_isButtonsFit = true;
    bool m_isNoMainMap = true;
    // The form's widgets by their form names, kept before the style names replace them.
    QMap<QString, QWidget*> m_formWidgets;
};
