#pragma once

#include "common/common_handover.h"
#include "common/common_observer.h"
#include "common/common_types.h"
#include "gui/common/playing_registry.h"

#include <QList>
#include <QModelIndex>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <list>

class CDeviceBean;
class CEventBean;
class QAction;
class QMenu;
class QThread;
class RelayChannel;
class RelayedEvent;
class SearchEdit;
class SyncTimeThread;
class TreeModel;
class TreeNode;
class TreeViewEx;

namespace Ui {
class GroupPanel;
}

// The camera tree at the side of the live, playback and alarm-linkage pages and of several
// selection dialogs: every camera group of the service with its cameras, a search filter, online,
// cloud and playing marks, row buttons that open menus or start a download, and signals the host
// acts on. It follows the service's device and group events through the event relay; a burst of
// them gives one rebuild a second later, and a hidden panel rebuilds when it is shown again.
class GroupPanel : public QWidget, public IObserver<CEventBean>, public PlayingStatePanel
{
    Q_OBJECT

public:
    // Decides whether a camera enters the tree; null accepts every camera.
    using NodeFilter = bool (*)(int groupId, const CDeviceBean* device);

    // How long events are collected before the tree is rebuilt.
    static constexpr int kRefreshDelayMs = 1000;

    explicit GroupPanel(QWidget* parent = nullptr);
    ~GroupPanel() override;

    // Once, by the host: check boxes, mode (GroupPanelLogic::Mode) and camera filter; then rebuilds
    // with the search reset. RefreshTree's result.
    int InitPanel(bool checkable, int mode, NodeFilter filter);
    // Rebuilds the tree from the service. Without resetFilter the checks, the filter, the current
    // node, the expanded nodes and the scroll position survive. 0, or the failed group read's code
    // (the tree is then empty).
    int RefreshTree(bool resetFilter);

    // Every camera id in tree order.
    void GetAllCameras(std::list<unsigned long long>& ids) const;
    // The checked camera ids in tree order.
    void GetCheckedCameras(QList<unsigned long long>& ids) const;
    // Checks exactly these cameras, then rebuilds keeping the view; RefreshTree's result.
    int SetCheckedCameras(const QList<unsigned long long>& ids);
    void SetDragEnabled(bool enabled);
    // Makes the first group current; nothing on an empty tree.
    void SelectFirstItem();
    // Back to the search hint, everything expanded, nothing checked.
    void ResetPanel();
    void SelectCamera(unsigned long long id);
    // Adds or removes the playing mark of the camera's nodes as the playing-camera registry says.
    void UpdatePlayingState(unsigned long long id) override;
    // Whether a live pane plays the camera now.
    static bool IsCameraPlaying(unsigned long long id);

    int GetMode() const { return m_nMode; }
    TreeViewEx* GetTreeView() const;
    TreeModel* GetModel() const { return m_pModel; }
    SearchEdit* GetSearchEdit() const;
    // The delayed refresh: single shot, started by the first event of a burst.
    QTimer* GetRefreshTimer() { return &m_oRefreshTimer; }
    bool IsRefreshPending() const { return m_bRefreshPending; }

    // The observer entry, on the notifying thread: hands the event to the relay and touches nothing.
    void Update(const CEventBean& event) override;

Q_SIGNALS:
    void play_stream(VY_ULONGLONG cameraId, VY_INT stream);
    void play_group(VY_INT groupId, VY_INT cameraCount);
    void play_groupseq(VY_INT groupId);
    void play_groupseq_wall_pane(VY_INT groupId);
    void play_groupseq_Mul_wall_pane(VY_INT groupId);
    void play_groupseq_wall(VY_INT groupId);
    void play_back(VY_ULONGLONG cameraId);
    // A camera id, or -1 for a group node.
    void sel_camera(VY_ULONGLONG cameraId);
    void record_download(VY_ULONGLONG cameraId);
    void tree_clicked();
    // The model's check changes, one event-loop turn later.
    void check_changed();
    // Tells the time-sync worker to synchronise these devices.
    void syncTime(const HandedOver<QList<int>>& ids);
    // A time-sync run ended (0, or the failed device's result, already shown to the operator).
    void time_sync_done(VY_INT result);

public:
    // Bound to the search box and the tree view's button presses by the constructor; plain
    // methods so that the form's connection by name does not look for widgets of these names.
    void on_Filter(const QString& text);
    void on_pushTreeItemButton(long id, QModelIndex& index);

public Q_SLOTS:
    void onEventReport(const RelayedEvent& event);
    void OnRefreshAllDelay();
    void on_treeView_clicked(const QModelIndex& index);
    void OnMouseOverTreeButton(VY_INT id);
    void OnTreeDoubleClicked(const QModelIndex& index);
    void OnRefreshState();
    void OnGroupTimeSync();
    void OnTimeSync();
    void OnGroupSeqDisplay();
    void OnGroupSeqDisplayInWallPane();
    void OnGroupSeqDisplayInMulWallPane();
    void OnGroupSeqDisplayInWall();
    void OnMain();
    void OnSub();
    void OnThird();
    void OnPlayback();
    void OnConfigure();
    void OnModifyCamera();
    void OnModifyGroup();

protected:
    void showEvent(QShowEvent* event) override;

private Q_SLOTS:
    void OnTimeSyncDone(VY_INT result);

private:
    void CreateActions();
    QAction* MakeAction(const QString& caption, void (GroupPanel::*slot)());
    void ShowGroupMenu();
    void ShowCameraMenu();
    void AddStreamEntries(TreeNode* node);
    // The current node's value as a camera id (false for a group or no node), or as a group id.
    bool CurrentCamera(unsigned long long* id) const;
    bool CurrentGroup(int* id) const;
    void PostResult(int result) const;

    Ui::GroupPanel* m_ui;
    TreeModel* m_pModel = nullptr;
    RelayChannel* m_pRelay = nullptr;

    QAction* m_pGroupTimeSync = nullptr;
    QAction* m_pSeqDisplay = nullptr;
    QAction* m_pSeqDisplayInWallPane = nullptr;
    QAction* m_pSeqDisplayInMulWallPane = nullptr;
    QAction* m_pSeqDisplayInWall = nullptr;
    QAction* m_pConfigure = nullptr;
    QAction* m_pTimeSync = nullptr;
    QAction* m_pMainStream = nullptr;
    QAction* m_pSubStream = nullptr;
    QAction* m_pThirdStream = nullptr;
    QAction* m_pPlayback = nullptr;
    QAction* m_pModifyCamera = nullptr;
    QAction* m_pModifyGroup = nullptr;
    // Exists only while a camera's menu is built and shown.
    QMenu* m_pCameraMenu = nullptr;

    int m_nMode = 0;
    QString m_strFilter;
    NodeFilter m_pNodeFilter = nullptr;
    QList<TreeNode*> m_oGroupNodes;

    QTimer m_oRefreshTimer;
    bool m_bRefreshPending = false;

    SyncTimeThread* m_pSyncWorker = nullptr;
    QThread* m_pSyncThread = nullptr;
};
