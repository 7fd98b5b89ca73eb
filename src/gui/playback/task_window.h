#pragma once

#include "common/common_observer.h"
#include "gui/common/dialog_ex.h"
#include "gui/playback/download_info.h"

#include <QList>
#include <QModelIndex>

#include <list>

class CEventBean;
class DownloadInfoModel;
class RecDownloadTableView;
class RelayChannel;
class RelayedEvent;
class TaskTreeModel;
class TaskTreeViewEx;

namespace Ui {
class TaskWindow;
}

// The "Task Management" window: recording downloads ("Recording Download", newest first, with
// progress, per-row stop or open-folder, stop of the checked rows and clearing of the finished ones)
// and batch configuration copies ("Batch Configuration", one job per copy with a row per target).
// It learns of jobs only from the service's task events (type 30), which reach it through the event
// relay; it starts nothing but download stops. The status strip owns the one instance.
class TaskWindow : public DialogEx, public IObserver<CEventBean>
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    static constexpr int kErrBadKind = 2;  // not a task kind; the tab stays
    static constexpr int kBatchTab = 0;
    static constexpr int kDownloadTab = 1;
    static constexpr int kTaskEvent = 30;

    explicit TaskWindow(QWidget* parent = nullptr);
    ~TaskWindow() override;

    // Kinds 0 and 1 (downloads) select tab 1, kinds 2 to 7 (batch copies) tab 0.
    int SelectTabByType(int kind);
    int GetCurrentTab() const;

    // Any thread: hands task events to the relay, which copies them with their payloads now.
    void Update(const CEventBean& event) override;

    const QList<DownloadInfo>& GetDownloads() const { return m_oDownloads; }
    DownloadInfoModel* GetDownloadModel() const { return m_pDownloadModel; }
    TaskTreeModel* GetTaskModel() const { return m_pTaskModel; }
    RecDownloadTableView* GetDownloadView() const;
    TaskTreeViewEx* GetTaskView() const;

public Q_SLOTS:
    void onEventReport(const RelayedEvent& event);
    void on_pushButton_CleanFinishedTask_clicked();
    void on_pushButtonStopAll_clicked();
    void OnPushBtn(int row);
    void on_tableView_RecDownload_entered(const QModelIndex& index);
    void OnMouseLeaveView();
    void on_pushButtonClose_clicked();

private:
    void OnDownloadCreated(const RelayedEvent& event);
    void OnDownloadProgress(const RelayedEvent& event);
    void AddJob(int taskId, int kind, const std::list<unsigned long long>& targets);
    void ApplyResult(int taskId, unsigned long long itemId, int result);
    void StopDownload(int taskId);

    Ui::TaskWindow* m_ui;
    QList<DownloadInfo> m_oDownloads;  // newest first
    unsigned long long m_ullLastRowKey = 0;
    DownloadInfoModel* m_pDownloadModel = nullptr;
    TaskTreeModel* m_pTaskModel = nullptr;
    RelayChannel* m_pRelay = nullptr;
};
