#pragma once

#include "common/common_observer.h"
#include "common/common_types.h"

#include <QModelIndex>
#include <QString>
#include <QWidget>

class CEventBean;
class RelayChannel;
class RelayedEvent;
class SearchEdit;
class TreeModel;
class TreeViewEx;

namespace Ui {
class MapTreeWdt;
}

// The camera tree beside the map: every group with its cameras (online or offline icon), a search
// filter, a "Locate" button on each camera row, and drags of cameras and groups onto the map. It
// follows the service's device and group events through the event relay; the events delivered in
// one pass of the event loop give one rebuild, which keeps the current row, the expanded groups, the
// filter and the scroll position.
class MapTreeWdt : public QWidget, public IObserver<CEventBean>
{
    Q_OBJECT

public:
    // The row button that locates a camera on the maps.
    static constexpr long kLocateButton = 100;

    explicit MapTreeWdt(QWidget* parent = nullptr);
    ~MapTreeWdt() override;

    // The page's mode: true in preview (view) mode, where a double click opens a camera's video.
    void SetPreviewMode(bool preview);
    bool IsPreviewMode() const { return m_bPreviewMode; }

    // The row icon of a camera whose device is in this state.
    static QString CameraIcon(int deviceState);

    // The observer entry, on the notifying thread: hands the event to the relay and touches nothing.
    void Update(const CEventBean& event) override;

    TreeViewEx* GetTreeView() const;
    TreeModel* GetModel() const { return m_pModel; }
    SearchEdit* GetSearchEdit() const;
    // How many times the tree was rebuilt from the service.
    int GetRebuildCount() const { return m_nRebuilds; }
    bool IsRebuildPending() const { return m_bRebuildDue; }

    // Bound to the tree view and the search box by the constructor; plain methods so that the
    // form's connection by name does not look for widgets of these names.
    void on_pushTreeItem(long n, QModelIndex& index);
    void on_pushTreeItemTwice(QModelIndex index);
    void on_dragTreeItem(long n, QModelIndex& index);
    void on_Filter(const QString& str);

Q_SIGNALS:
    // The camera whose "Locate" button was released.
    void leafClick(qulonglong cameraId);
    // The camera double-clicked in preview mode.
    void leafDoubleClick(qulonglong cameraId);

public Q_SLOTS:
    void onEventReport(const RelayedEvent& event);
    void OnMouseOverTreeButton(VY_INT id);

protected:
    void showEvent(QShowEvent* event) override;

private Q_SLOTS:
    void OnRebuildDue();

private:
    // 0, or the failed group read's code (the tree is then empty).
    int RefreshTree();

    Ui::MapTreeWdt* m_ui;
    TreeModel* m_pModel = nullptr;
    RelayChannel* m_pRelay = nullptr;
    QString m_strFilter;
    bool m_bPreviewMode = false;
    bool m_bRebuildDue = false;
    int m_nRebuilds = 0;
};
