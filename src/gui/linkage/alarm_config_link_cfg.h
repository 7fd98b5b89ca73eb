#pragma once

#include "common/common_observer.h"
#include "common/common_types.h"
#include "gui/linkage/linkage_values.h"
#include "records/api_data_alarm.h"
#include "records/api_data_device.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVector>
#include <QWidget>

#include <list>
#include <memory>
#include <string>

class AlarmInput;
class CEventBean;
class QAbstractButton;
class QAction;
class QActionGroup;
class QButtonGroup;
class QMenu;
class QTableWidget;
class RelayChannel;
class RelayedEvent;

namespace Ui {
class AlarmConfigLinkCfg;
}

// The editor of what the alarms of one source (a camera or a device) trigger: for the chosen source and
// alarm type, the mail switch and a table of linked cameras with their actions (recording, live view,
// preset, alarm output). The table is the working copy; the stored configuration changes only when a
// save succeeds or a load runs, and every change of source or type first offers to save a differing
// working copy. Device events reach it through the event relay on the GUI thread.
class AlarmConfigLinkCfg : public QWidget, public IObserver<CEventBean>
{
    Q_OBJECT

public:
    // Table columns.
    enum Column {
        kColMark = 0,
        kColCamera = 1,
        kColStorage = 2,
        kColRecord = 3,
        kColLiveView = 4,
        kColPreset = 5,
        kColOutput = 6,
        kColumnCount = 7
    };
    static constexpr int kMaxTypes = 100;
    static constexpr int kMailPage = 9;

    explicit AlarmConfigLinkCfg(QWidget* parent = nullptr);
    ~AlarmConfigLinkCfg() override;

    // Forgets the source and leaves the editor empty and disabled (after a login or user switch).
    void ResetSource();
    // Any thread: hands the event to the GUI thread.
    void Update(const CEventBean& event) override;

    // The table operations.
    void ShowLinkCfg();
    bool CollectLinkCfg(CAlarmLinkActCfg& out, bool report);
    void AddLinkRow(int row, int cameraId);
    void ShowStorageCell(int row, int cameraId);
    static QString FormatNumberName(const QString& number, const QString& name);
    static void ParseNumberName(const QString& text, QString& number, QString& name);
    bool IsAllChecked() const;

    // State, for the page and for tests.
    int GetAlarmType() const { return m_nAlarmType; }
    int GetSourceId() const { return m_nSourceId; }
    bool IsDeviceSource() const { return m_bDeviceSource; }
    const CAlarmLinkActCfg& GetStored() const { return m_oStored; }
    QMenu* GetTypeMenu() const { return m_pMenu; }
    QAction* ActionOfType(int code) const;
    AlarmInput* GetAlarmInput() const { return m_pAlarmInput; }
    QTableWidget* GetTable() const;
    // A widget of the form by its form name ("oSaveBtn", "checkSendMail", "oAlarmTabWgt", ...), which
    // the style names replace on some of them; null for an unknown name.
    QWidget* GetFormWidget(const QString& name) const;

Q_SIGNALS:
    void eventType(VY_INT type);
    void alarmConfigLinkCfgMove();
    // A change of source was cancelled because the edits of the current one could not be saved: the
    // tree goes back to the row of this value (the camera id or the device id it handed over).
    void sourceKept(VY_ULONGLONG value);

public Q_SLOTS:
    void OnActionTriggered(QAction* action);
    void OnSelCamera(VY_ULONGLONG cameraId);
    void OnSelDevice(VY_INT deviceId);
    void checkAll(int column);
    void on_tableWidget_cellClicked(int row, int column);
    void on_oSaveBtn_clicked();
    void on_btnCopy_clicked();
    void on_oAlarmParaBtn_clicked();
    void on_oAddBtn_clicked();
    void on_oDeleteBtn_clicked();
    void onEventReport(const RelayedEvent& event);
    void on_btnMail_clicked();
    void showByEventType(VY_INT type);
    void showTabByIndex(int index);
    void onAlarmWallClicked(QAbstractButton* button);
    void showInputNumberSlot(std::list<CResourceBean> inputs);
    void changeBySwitchId();
    void onAlarmConfigLinkCfgMove();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void LoadLinkCfg();
    void EnableEditing(bool on);
    // Offers to save a working copy that differs from the stored one. False when the operator chose
    // to save and the save failed: the change that asked must not happen.
    bool AskSaveChanges();
    // Shows the alarm type of this action of the menu and loads its configuration.
    void ApplyAlarmType(QAction* action);
    bool SaveLinkCfg(bool report);
    int SaveAlarmInput();
    void SetMenu(QMenu* menu);
    // The operator's choices of one row.
    LinkageValues::Row ReadRow(int row) const;
    QList<LinkageValues::Row> ReadRows() const;
    static void Post(int kind, const QString& text);

    std::unique_ptr<Ui::AlarmConfigLinkCfg> m_ui;
    QVector<QAction*> m_oActions;
    QActionGroup* m_pTypeGroup = nullptr;
    int m_nAlarmType = LinkageValues::kNoType;
    int m_nSourceId = -1;
    // The resource right 800 is asked for: the camera id the camera tree chose (group and device), or
    // the device id.
    unsigned long long m_ullRightResource = 0xFFFFFFFFULL;
    // The value the tree handed over for the current source.
    VY_ULONGLONG m_ullSourceValue = static_cast<VY_ULONGLONG>(-1);
    std::string m_strSourceName;
    bool m_bDeviceSource = false;
    CAlarmLinkActCfg m_oStored;
    QButtonGroup* m_pWallGroup = nullptr;
    AlarmInput* m_pAlarmInput = nullptr;
    QMenu* m_pMenu = nullptr;
    // The device type the device menu was last built for; only types the editor serves count.
    int m_nLastDeviceType = -1;
    QMap<QString, QWidget*> m_oFormWidgets;
    RelayChannel* m_pRelay = nullptr;
};
