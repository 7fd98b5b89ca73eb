#pragma once

#include "gui/common/id_check_list.h"

#include <QList>
#include <QPair>
#include <QWidget>

class CDeviceBean;
class ModelEx;
class QAction;
class QModelIndex;
class QPoint;
class SearchEdit;
class TableViewEx;

// The base of the two cloud device tabs: their table (style names, model, delegate, column widths),
// the filter, the hovered row, the check column's header, and the on-line rows' menu with the web
// configuration and the restart of the one checked device. A tab sets its table up once its form is
// built and tells which device each row shows.
class CloudTab : public QWidget
{
    Q_OBJECT

public:
    ~CloudTab() override;

    QAction* GetConfigureAction() const { return m_pConfigAction; }
    QAction* GetRestartAction() const { return m_pRestartAction; }

    // Reloads the tab's devices from the service.
    virtual void RefreshList() = 0;

public Q_SLOTS:
    void show_ViewContextMenu(const QPoint& pos);
    void doRemoteConfig();
    void doRestart();
    void onTableViewHeaderClicked(int section);
    void onFilter(const QString& text);
    void mouseEnterView(const QModelIndex& index);

protected:
    explicit CloudTab(QWidget* parent);

    // After the form is built: names the tool panel and the table for the style sheet, shows the model
    // (owned by this tab) in the table, makes the row menu's actions and connects the table, its header
    // and the search box. widths: (column, width) pairs, none narrower than its header's title.
    void SetUpTable(QWidget* toolPanel, TableViewEx* view, SearchEdit* search, ModelEx* model,
                    const QList<QPair<int, int>>& widths);

    // The device a row of the table shows (0 <= row < the model's row count).
    virtual const CDeviceBean& DeviceAt(int row) const = 0;
    // The checked device ids of the rows the table shows: what the tools act on.
    virtual QList<int> CheckedIds() const = 0;
    // The check column's header was pressed.
    virtual void ToggleAllChecks() = 0;

    // The listed device of the one checked id, or null (the hint posted when not exactly one).
    const CDeviceBean* SingleChecked() const;
    // The name dialog for the one checked device; the tab reloads once it is accepted.
    void RenameChecked();
    // With one or more devices checked, asks question: true when the operator agrees. The refusal is
    // posted when nothing is checked.
    bool ConfirmForChecked(const QString& question) const;

private:
    TableViewEx* m_pView = nullptr;
    SearchEdit* m_pSearch = nullptr;
    ModelEx* m_pTableModel = nullptr;
    QAction* m_pConfigAction = nullptr;
    QAction* m_pRestartAction = nullptr;
};
