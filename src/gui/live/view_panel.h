#pragma once

#include "common/common_observer.h"
#include "common/common_types.h"
#include "records/api_data_user.h"

#include <QList>
#include <QModelIndex>
#include <QString>
#include <QWidget>

class CEventBean;
class QAction;
class RelayChannel;
class TreeModel;
class TreeViewEx;
class SearchEdit;

namespace Ui {
class ViewPanel;
}

// The saved views of the service as a two-level tree under a search box: the five default views
// and the custom views. On the live page it plays a view, runs a sequence display over views, adds
// a view and renames or deletes a custom one; on the playback page (playback mode) it only lets the
// operator pick a custom view. It rebuilds itself whenever the service reports a view change.
class ViewPanel : public QWidget, public IObserver<CEventBean>
{
    Q_OBJECT

public:
    // Tree node values of the two groups; views carry their ids.
    static constexpr int kDefaultGroup = -1;
    static constexpr int kCustomGroup = -2;
    // Row button ids.
    static constexpr int kBtnSeqDisplay = 100;
    static constexpr int kBtnAddView = 101;
    static constexpr int kBtnMenu = 102;
    static constexpr int kBtnPlay = 103;

    explicit ViewPanel(QWidget* parent = nullptr);
    ~ViewPanel() override;

    // Once, by the playback page: no default views, no row buttons, no play on double click.
    void SetPlaybackMode();
    bool IsLiveMode() const { return m_bLiveMode; }
    // The view the page shows; its row gets the selected icon.
    void SetCurrentView(const CViewBean& view);
    const CViewBean& GetCurrentView() const { return m_oCurrentView; }
    // The current row's value (a view id, or a group's value), -1 without one.
    int GetSelViewId() const;
    // Empty search, tree reset and fully expanded; when the page's tab closes.
    void ResetPanel();
    // Rebuilds the tree from the service, keeping the filter, the current row and the scroll
    // position. 0, or the failed query's code (the tree then holds only the groups).
    int RefreshTree();

    TreeViewEx* GetTreeView() const;
    TreeModel* GetModel() const { return m_pModel; }
    SearchEdit* GetSearchEdit() const;
    QAction* GetEditAction() const { return m_pEditAction; }
    QAction* GetDeleteAction() const { return m_pDeleteAction; }

    // The observer entry, on the notifying thread: hands view changes to the relay, touches nothing.
    void Update(const CEventBean& event) override;

    // Bound to the search box and the tree's button presses by the constructor; plain methods so
    // that the form's connection by name does not look for widgets of these names.
    void on_Filter(const QString& text);
    void on_pushTreeItemButton(long buttonId, QModelIndex& index);

Q_SIGNALS:
    void play_view(CViewBean& view);
    void seq_display_default_view(CViewBean& view);
    void seq_display_custom_views(QList<VY_INT>& ids);
    void delete_view(VY_INT id);
    void add_view();
    void selview_changed();
    // A view change arrived; queued to OnEventReport.
    void report_event();

public Q_SLOTS:
    void OnEdit();
    void OnDelete();
    void OnPlayView(const QModelIndex& index);
    void OnEventReport();
    void OnMouseOverTreeButton(VY_INT buttonId);
    void on_treeView_clicked(const QModelIndex& index);

private:
    void AddViewNode(const CViewBean& view);
    void ShowRowMenu();

    Ui::ViewPanel* m_ui;
    TreeModel* m_pModel = nullptr;
    RelayChannel* m_pRelay = nullptr;
    QAction* m_pEditAction = nullptr;
    QAction* m_pDeleteAction = nullptr;
    QString m_strFilter;
    // The last clicked row's value; none at first.
    int m_nLastClickedId;
    bool m_bLiveMode = true;
    CViewBean m_oCurrentView;
};
