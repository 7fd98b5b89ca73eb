/*
 * Edits the linkage configuration of one alarm source, a camera or a device, for one alarm type.
 * The table lists triggered cameras with storage, recording, live-view duration, preset and alarm
 * output, next to a mail flag and, for alarm inputs, input settings. OnSelCamera and OnSelDevice
 * choose the source, build the type menu and call LoadLinkCfg, which reads the stored
 * configuration into m_oStored and shows it. Before a change of source or type, AskSaveChanges
 * compares the table, read back by CollectLinkCfg, with m_oStored and offers to save. Device
 * events arrive through Update and the relay channel.
 */
#include "gui/linkage/alarm_config_link_cfg.h"

#include "api/api_service.h"
#include "gui/alarm/alarm_texts.h"
#include "gui/common/message_box.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/txt_rc.h"
#include "gui/linkage/add_alarm_source_dlg.h"
#include "gui/linkage/alarm_input.h"
#include "gui/linkage/copy_alarm_cfg_dlg.h"
#include "gui/linkage/preset_combo_box.h"
#include "gui/linkage/switch_combo_box.h"
#include "gui/settings/sys_config_dlg.h"
#include "records/api_data_tables.h"
#include "ui_alarm_config_link_cfg.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QTableWidget>

namespace {

constexpr int kRightAlarmConfig = 800;
constexpr int kNoRight = 2026;
constexpr int kStorageNotFound = 5046;
constexpr int kRecorderType = 48;
constexpr int kEventDeviceState = 0;
constexpr int kEventGroupMembers = 20;
constexpr int kMotion = 0x40001;
constexpr int kAlarmInput = 0x40003;
constexpr int kAlarmInputCleared = 0x40004;
constexpr int kRowHeight = 25;
// All 32 bits set. Through DeviceResource it becomes 0x00000000FFFFFFFF, the right resource used
// whenever no source is chosen.
constexpr int kAllBits32 = -1;
constexpr int kComboFrame = 40;  // a combo box's frame, padding and arrow

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

QString ErrText(int code)
{
    return TxtErrCode::GetInstance()->GetText(code);
}

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

unsigned long long DeviceResource(int id)
{
    // Widens through unsigned int so that a negative id keeps only its low 32 bits: -1 becomes
    // 0x00000000FFFFFFFF, not all 64 bits set.
    return static_cast<unsigned long long>(static_cast<unsigned int>(id));
}

}  // namespace

AlarmConfigLinkCfg::AlarmConfigLinkCfg(QWidget* parent) : QWidget(parent), m_ui(new Ui::AlarmConfigLinkCfg)
{
    m_ui->setupUi(this);
    // The form's own names, for the page and tests; some give way to style names below.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_ui->oSaveBtn, m_ui->btnCopy, m_ui->divisionLine_2, m_ui->oAlarmTypeBtn, m_ui->oAlarmInputNameLbl,
             m_ui->oSwitchInCombo, m_ui->oAlarmTabWgt, m_ui->oConfigurationWidget, m_ui->oAlarmParaBtn,
             m_ui->checkSendMail, m_ui->btnMail, m_ui->oAddBtn, m_ui->divisionLine, m_ui->oDeleteBtn, m_ui->label_3,
             m_ui->tableWidget, m_ui->frame_2, m_ui->scrollAreaWidgetContents}) {
        // Recorded under the form's names before the loop below renames four of them, so
        // GetFormWidget still finds those four by their old names.
        m_oFormWidgets.insert(widget->objectName(), widget);
    }
    // The style sheet's names; the slots are bound by the form's names already.
    for (QWidget* widget : {static_cast<QWidget*>(m_ui->oSaveBtn), static_cast<QWidget*>(m_ui->oAlarmTypeBtn),
                            static_cast<QWidget*>(m_ui->oAddBtn), static_cast<QWidget*>(m_ui->oDeleteBtn)}) {
        widget->setObjectName(QStringLiteral("btnPublic"));
    }
    // The type button alone among the common buttons holds a menu and a long text.
    m_ui->oAlarmTypeBtn->setProperty("alarmTypeButton", true);
    m_ui->btnCopy->setObjectName(QStringLiteral("IconToolBtn"));
    m_ui->frame_2->setObjectName(QStringLiteral("ToolPanel3"));
    m_ui->oAlarmParaBtn->setObjectName(QStringLiteral("CommandLinkBtn"));
    m_ui->btnMail->setObjectName(QStringLiteral("FramelessBtn"));
    m_ui->divisionLine_2->setObjectName(QStringLiteral("divisionLine"));

    m_ui->oSwitchInCombo->hide();
    m_ui->oAlarmInputNameLbl->hide();

    m_pTypeGroup = new QActionGroup(this);
    // Action i stands for ALARM_CAPABILITY_SET[i]. ActionOfType and ApplyAlarmType depend on that
    // order, and the count is capped by both the set and kMaxTypes.
    const int types = qMin(ALARM_CAPABILITY_COUNT, kMaxTypes);
    for (int i = 0; i < types; ++i) {
        auto* action = new QAction(AlarmTypeToText(ALARM_CAPABILITY_SET[i]), m_pTypeGroup);
        m_oActions.append(action);
    }
    connect(m_pTypeGroup, &QActionGroup::triggered, this, &AlarmConfigLinkCfg::OnActionTriggered);

    m_pAlarmInput = new AlarmInput(this);
    m_pWallGroup = new QButtonGroup(this);
    // Non-exclusive, so a checked button can still be unchecked; onAlarmWallClicked keeps at most
    // one button checked.
    m_pWallGroup->setExclusive(false);
    connect(m_pWallGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &AlarmConfigLinkCfg::onAlarmWallClicked);
    m_ui->oAlarmParaLayout->addWidget(m_pAlarmInput);

    // The parameters tab and the whole tab widget stay disabled until a source is chosen.
    m_ui->oAlarmTabWgt->setTabEnabled(0, false);
    m_ui->oAlarmTabWgt->setEnabled(false);
    m_pAlarmInput->hide();

    // Direct, so showByEventType runs inside ApplyAlarmType's emit, before that method's
    // LoadLinkCfg.
    connect(this, &AlarmConfigLinkCfg::eventType, this, &AlarmConfigLinkCfg::showByEventType, Qt::DirectConnection);
    connect(m_ui->oAlarmTabWgt, &QTabWidget::currentChanged, this, &AlarmConfigLinkCfg::showTabByIndex);

    QTableWidget* table = m_ui->tableWidget;
    table->setColumnCount(kColumnCount);
    table->setHorizontalHeaderLabels({QStringLiteral("√"), tr("Triggered Camera"), tr("Storage Resource"),
                                      tr("Recording"), tr("Live View"), tr("Goto Preset"), tr("Alarm Output")});
    // The recording check box and the preset box need no more than their header's width: so the
    // last column stays in sight at the page's usual width. A larger font keeps each header whole.
    const int widths[kColumnCount] = {30, 200, 140, 0, 120, 0, 100};
    // Columns listed with width 0 (recording and preset) get exactly their header's size hint.
    for (int column = 0; column < kColumnCount; ++column) {
        table->setColumnWidth(column, qMax(widths[column], table->horizontalHeader()->sectionSizeHint(column)));
    }
    // The live-view box shows its longest choice whole.
    int longest = 0;
    for (const auto& choice : LinkageValues::DurationChoices()) {
        longest = qMax(longest, table->fontMetrics().horizontalAdvance(choice.first));
    }
    // If the longest choice measures 90 px, the column needs 130 px, which is used only when it is
    // wider than the width set above.
    table->setColumnWidth(kColLiveView, qMax(table->columnWidth(kColLiveView), longest + kComboFrame));
    table->setMouseTracking(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this, &AlarmConfigLinkCfg::checkAll);

    // With no source and no type, the LoadLinkCfg below disables editing and shows an empty table.
    m_nAlarmType = LinkageValues::kNoType;
    m_strSourceName.clear();
    m_nSourceId = -1;
    m_bDeviceSource = false;
    LoadLinkCfg();

    // Copying to other sources is not offered.
    m_ui->btnCopy->hide();
    m_ui->divisionLine_2->hide();

    // Device events from any thread reach onEventReport on the GUI side through this channel.
    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &AlarmConfigLinkCfg::onEventReport);
    Service()->DevAttachEvent(this);
}

AlarmConfigLinkCfg::~AlarmConfigLinkCfg()
{
    // No Update may arrive once the editor starts to go; what is on its way dies with the channel.
    Service()->DevDetachEvent(this);
    m_pRelay->Close();
}

QTableWidget* AlarmConfigLinkCfg::GetTable() const
{
    return m_ui->tableWidget;
}

QWidget* AlarmConfigLinkCfg::GetFormWidget(const QString& name) const
{
    // An unknown name gives nullptr.
    return m_oFormWidgets.value(name, nullptr);
}

void AlarmConfigLinkCfg::Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

void AlarmConfigLinkCfg::Update(const CEventBean& event)
{
    m_pRelay->Post(event);
}

QAction* AlarmConfigLinkCfg::ActionOfType(int code) const
{
    // A code that is not among the first m_oActions.size() capability entries gives nullptr, and
    // the menu builders then add no action for it.
    for (int i = 0; i < m_oActions.size(); ++i) {
        if (ALARM_CAPABILITY_SET[i] == code) {
            return m_oActions.at(i);
        }
    }
    return nullptr;
}

void AlarmConfigLinkCfg::SetMenu(QMenu* menu)
{
    // The menu replaced goes once its own events are done; the actions stay with their group.
    if (m_pMenu != nullptr && m_pMenu != menu) {
        m_pMenu->deleteLater();
    }
    m_pMenu = menu;
    m_ui->oAlarmTypeBtn->setMenu(menu);
}

void AlarmConfigLinkCfg::ResetSource()
{
    m_nSourceId = -1;
    // The all-ones value is the value OnSelCamera treats as no camera.
    m_ullSourceValue = static_cast<VY_ULONGLONG>(-1);
    m_ullRightResource = DeviceResource(kAllBits32);
    LoadLinkCfg();
}

void AlarmConfigLinkCfg::OnSelCamera(VY_ULONGLONG cameraId)
{
    // AskSaveChanges is false only when the operator chose to save and the save failed. The edits
    // then stay, and sourceKept sends the tree back to the source still shown.
    if (!AskSaveChanges()) {
        Q_EMIT sourceKept(m_ullSourceValue);
        return;
    }
    m_ullSourceValue = cameraId;
    QTabWidget* tabs = m_ui->oAlarmTabWgt;
    tabs->setEnabled(true);
    tabs->setTabEnabled(0, true);
    // The parameters tab stays disabled when the parameters widget is hidden and the current type
    // is neither motion nor alarm input.
    if (m_ui->oConfigurationWidget->isHidden() && m_nAlarmType != kMotion && m_nAlarmType != kAlarmInput) {
        tabs->setCurrentIndex(1);
        tabs->setTabEnabled(0, false);
    } else {
        tabs->setCurrentIndex(0);
    }
    // The low 32 bits of a camera id are its device id, so 0x0000000300000007 gives source 7.
    m_nSourceId = static_cast<int>(static_cast<unsigned int>(cameraId & 0xFFFFFFFFULL));
    m_bDeviceSource = false;
    // Right 800 is asked for the camera the tree chose, group and all.
    m_ullRightResource = cameraId;

    // The all-ones id means no camera: the type button and tabs are disabled, and the right is
    // asked for the all-bits resource.
    if (cameraId == static_cast<VY_ULONGLONG>(-1)) {
        m_ui->oAlarmTypeBtn->setEnabled(false);
        tabs->setCurrentIndex(1);
        tabs->setEnabled(false);
        m_ullRightResource = DeviceResource(kAllBits32);
    } else {
        m_ui->oAlarmTypeBtn->setEnabled(true);
        tabs->setEnabled(true);
        CDeviceBean device;
        Service()->DevGetElement(m_nSourceId, device);
        const LinkageValues::TypeMenu entries = LinkageValues::CameraMenu(device.m_nDevType);
        // A new menu is built for each camera; SetMenu lets the previous one go while the actions
        // stay in their group.
        auto* menu = new QMenu(this);
        QMenu* onlineOffline = menu->addMenu(tr("Online/Offline"));
        QMenu* events = menu->addMenu(tr("Event"));
        for (const LinkageValues::MenuEntry& entry : entries.entries) {
            QAction* action = ActionOfType(entry.code);
            if (action != nullptr) {
                (entry.submenu == LinkageValues::kOnlineOffline ? onlineOffline : events)->addAction(action);
            }
        }
        SetMenu(menu);
        // If the default code has no action, ActionOfType gives nullptr and ApplyAlarmType leaves
        // kNoType, which loads nothing.
        ApplyAlarmType(ActionOfType(entries.defaultCode));
    }
    // Also runs in the no-camera branch, where ApplyAlarmType was not called.
    LoadLinkCfg();
    showByEventType(m_nAlarmType);
}

void AlarmConfigLinkCfg::OnSelDevice(VY_INT deviceId)
{
    if (!AskSaveChanges()) {
        Q_EMIT sourceKept(m_ullSourceValue);
        return;
    }
    // Widened through unsigned int, so device 7 gives 7 and -1 gives 0x00000000FFFFFFFF.
    m_ullSourceValue = static_cast<VY_ULONGLONG>(static_cast<unsigned int>(deviceId));
    QTabWidget* tabs = m_ui->oAlarmTabWgt;
    tabs->setEnabled(true);
    tabs->setTabEnabled(0, true);
    // A device whose parameters widget is hidden always starts on the actions tab, whatever its
    // current type.
    if (m_ui->oConfigurationWidget->isHidden()) {
        tabs->setCurrentIndex(1);
        tabs->setTabEnabled(0, false);
    } else {
        tabs->setCurrentIndex(0);
    }
    m_nSourceId = deviceId;
    m_bDeviceSource = true;
    m_ullRightResource = DeviceResource(deviceId);

    // No device: the type button and tabs are disabled and LoadLinkCfg shows nothing.
    if (deviceId == -1) {
        m_ui->oAlarmTypeBtn->setEnabled(false);
        tabs->setEnabled(false);
        LoadLinkCfg();
        return;
    }
    m_ui->oAlarmTypeBtn->setEnabled(true);
    CDeviceBean device;
    // An unreadable device leaves no source, so LoadLinkCfg disables editing and the right check
    // asks for the all-bits resource.
    if (Service()->DevGetElement(deviceId, device) != 0) {
        m_nSourceId = -1;
        m_ullRightResource = DeviceResource(kAllBits32);
        m_ui->oAlarmTypeBtn->setEnabled(true);
        LoadLinkCfg();
        return;
    }
    const int type = device.m_nDevType;
    // The menu is rebuilt only when the device type changes, and always for recorders, whose menu
    // depends on their number of inputs. Otherwise the menu and alarm type carry over from the
    // last device.
    if (type != m_nLastDeviceType || type == kRecorderType) {
        int inputCount = 0;
        if (type == kRecorderType) {
            std::list<CResourceBean> inputs;
            // A failed query counts as zero inputs.
            if (Service()->DevGetSwitchInList(deviceId, inputs) == 0) {
                inputCount = static_cast<int>(inputs.size());
            }
        }
        const LinkageValues::TypeMenu entries = LinkageValues::DeviceMenu(type, inputCount);
        if (!entries.supported) {
            // Not remembered as the last type: the next device of this type is refused again instead
            // of passing under another kind's alarm type.
            m_nSourceId = -1;
            m_ullRightResource = DeviceResource(kAllBits32);
            m_ui->oAlarmTypeBtn->setEnabled(true);
            LoadLinkCfg();
            return;
        }
        // Recorded only after the type is known to be supported.
        m_nLastDeviceType = type;
        auto* menu = new QMenu(this);
        for (const LinkageValues::MenuEntry& entry : entries.entries) {
            QAction* action = ActionOfType(entry.code);
            if (action != nullptr) {
                menu->addAction(action);
            }
        }
        SetMenu(menu);
        ApplyAlarmType(ActionOfType(entries.defaultCode));
    }
    LoadLinkCfg();
}

void AlarmConfigLinkCfg::OnActionTriggered(QAction* action)
{
    // A failed save keeps the type and its edits.
    if (AskSaveChanges()) {
        ApplyAlarmType(action);
    }
}

void AlarmConfigLinkCfg::ApplyAlarmType(QAction* action)
{
    // If the action is nullptr or not in the list, kNoType remains, the button text stays
    // unchanged, and LoadLinkCfg treats the type as nothing to load.
    m_nAlarmType = LinkageValues::kNoType;
    for (int i = 0; i < m_oActions.size(); ++i) {
        if (m_oActions.at(i) == action) {
            m_nAlarmType = ALARM_CAPABILITY_SET[i];
            m_ui->oAlarmTypeBtn->setText(AlarmTypeToText(m_nAlarmType));
            break;
        }
    }
    QTabWidget* tabs = m_ui->oAlarmTabWgt;
    if (LinkageValues::HasAlarmParameters(m_nAlarmType)) {
        m_ui->oConfigurationWidget->show();
        tabs->setTabEnabled(0, true);
        tabs->setCurrentIndex(0);
    } else {
        m_ui->oConfigurationWidget->hide();
        tabs->setTabEnabled(0, false);
        tabs->setCurrentIndex(1);
    }
    // Through the direct connection, showByEventType has already shown or hidden the input panel
    // when LoadLinkCfg runs.
    Q_EMIT eventType(m_nAlarmType);
    LoadLinkCfg();
}

void AlarmConfigLinkCfg::showByEventType(VY_INT type)
{
    // For types other than motion and alarm input, the configuration widget keeps whatever
    // ApplyAlarmType set.
    m_pAlarmInput->hide();
    if (type == kMotion) {
        m_ui->oConfigurationWidget->show();
    } else if (type == kAlarmInput || type == kAlarmInputCleared) {
        // A zero result shows the input panel in place of the configuration widget; any other
        // result keeps the configuration widget.
        if (m_pAlarmInput->LoadInputs(m_nSourceId) == 0) {
            m_ui->oConfigurationWidget->hide();
            m_pAlarmInput->show();
        } else {
            m_ui->oConfigurationWidget->show();
            m_pAlarmInput->hide();
        }
    }
}

void AlarmConfigLinkCfg::showTabByIndex(int index)
{
    // Whatever changed the index, a disabled parameters tab is never left current.
    if (index == 0 && !m_ui->oAlarmTabWgt->isTabEnabled(0)) {
        m_ui->oAlarmTabWgt->setCurrentIndex(1);
    }
}

void AlarmConfigLinkCfg::LoadLinkCfg()
{
    // Cleared first, so a path that loads nothing leaves an empty table and an empty stored copy
    // for AskSaveChanges to compare with.
    m_oStored.Clear();
    if (m_nSourceId == -1 || m_nAlarmType == LinkageValues::kNoType) {
        EnableEditing(false);
    } else {
        CDeviceBean device;
        // An unreadable or unreachable source is shown read-only with nothing loaded.
        if (Service()->DevGetElement(m_nSourceId, device) != 0 || !LinkageValues::IsReachable(device.m_nState)) {
            EnableEditing(false);
        } else {
            const int result = Service()->AlarmGetLink(m_nSourceId, m_nAlarmType, m_strSourceName, m_oStored);
            if (result != 0) {
                Post(0, ErrText(result));
                EnableEditing(false);
            } else {
                EnableEditing(true);
                m_ui->oAlarmTabWgt->setEnabled(true);
                m_ui->oSaveBtn->setEnabled(true);
            }
        }
    }
    // Runs in every case, so a failed load still shows the cleared configuration.
    ShowLinkCfg();
    // Checked after loading, so a user without right 800 on m_ullRightResource sees the
    // configuration but can change none of it. The message is posted only when a source is chosen.
    if (Service()->SessionQueryUserPermission(kRightAlarmConfig, m_ullRightResource) == 0) {
        for (QWidget* widget :
             std::initializer_list<QWidget*>{m_ui->checkSendMail, m_ui->btnMail, m_ui->oSaveBtn, m_ui->btnCopy,
                                             m_ui->oAddBtn, m_ui->oDeleteBtn, m_ui->tableWidget}) {
            widget->setEnabled(false);
        }
        if (m_nSourceId != -1) {
            Post(0, ErrText(kNoRight));
        }
    }
}

void AlarmConfigLinkCfg::EnableEditing(bool on)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{m_ui->oSaveBtn, m_ui->btnCopy, m_ui->oAddBtn,
                                                           m_ui->oAlarmParaBtn, m_ui->oAlarmTypeBtn, m_ui->oDeleteBtn,
                                                           m_ui->tableWidget, m_ui->checkSendMail, m_ui->btnMail}) {
        widget->setEnabled(on);
    }
    // The actions tab follows the enabled state. When editing is off, the actions tab becomes
    // current and the parameters tab is disabled, whatever the type.
    m_ui->oAlarmTabWgt->setTabEnabled(1, on);
    if (!on) {
        m_ui->oAlarmTabWgt->setCurrentIndex(1);
        m_ui->oAlarmTabWgt->setTabEnabled(0, false);
    }
}

bool AlarmConfigLinkCfg::AskSaveChanges()
{
    CAlarmLinkActCfg working;
    // No question is asked when the table cannot be read back or equals the stored copy under
    // operator!=.
    if (!CollectLinkCfg(working, false) || !(working != m_oStored)) {
        return true;
    }
    if (MyMessagBox::ShowMessage(
            1, tr("Settings of the current alarm-triggered action have changed. Save the settings?")) == 1) {
        // Yes returns the save's result. Declining restores the table from m_oStored and lets the
        // change go ahead.
        return SaveLinkCfg(false);
    }
    ShowLinkCfg();
    return true;
}

bool AlarmConfigLinkCfg::SaveLinkCfg(bool report)
{
    CAlarmLinkActCfg config;
    if (!CollectLinkCfg(config, report)) {
        return false;
    }
    // The link is saved first and the alarm input second. m_oStored changes only after both
    // succeed, so after a failure AskSaveChanges still sees unsaved edits.
    const int result = Service()->AlarmSetLink(m_nSourceId, m_nAlarmType, m_strSourceName, config);
    if (result != 0) {
        Post(0, ErrText(result));
        return false;
    }
    const int input = SaveAlarmInput();
    if (input != 0) {
        Post(0, ErrText(input));
        return false;
    }
    m_oStored = config;
    Post(1, tr("Configuration succeeded"));
    return true;
}

int AlarmConfigLinkCfg::SaveAlarmInput()
{
    // The input settings are saved only while the input panel is visible within the scroll area,
    // which showByEventType arranges when the source's inputs loaded.
    if ((m_nAlarmType == kAlarmInput || m_nAlarmType == kAlarmInputCleared) &&
        m_pAlarmInput->isVisibleTo(m_ui->scrollAreaWidgetContents)) {
        return m_pAlarmInput->SaveInput(m_nSourceId);
    }
    return 0;
}

void AlarmConfigLinkCfg::on_oSaveBtn_clicked()
{
    SaveLinkCfg(true);
}

void AlarmConfigLinkCfg::on_btnCopy_clicked()
{
    CopyAlarmCfgDlg dialog(this);
    CDeviceBean device;
    Service()->DevGetElement(m_nSourceId, device);
    dialog.SetDeviceMode(m_bDeviceSource, device.m_nDevType);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    QList<int> ids;
    dialog.GetSelectedDevIds(ids);
    CAlarmLinkActCfg config;
    // Read from the table as it stands after the dialog closes; a row that fails the check stops
    // the copy.
    if (!CollectLinkCfg(config, true)) {
        return;
    }
    std::list<int> targets(ids.cbegin(), ids.cend());
    const int result = Service()->CopyAlarmCfg(targets, m_nAlarmType, m_strSourceName, config);
    if (result != 0) {
        // A refused target refuses the whole copy: nothing was copied.
        Post(0, ErrText(result));
    }
}

void AlarmConfigLinkCfg::on_oAlarmParaBtn_clicked()
{
    const int result = Service()->DevGotoRemoteConfig(m_nSourceId, 0);
    if (result != 0) {
        // Errors come back as codes and are shown as their message text.
        Post(0, ErrText(result));
    }
}

void AlarmConfigLinkCfg::on_btnMail_clicked()
{
    SysConfigDlg dialog(kMailPage, this);
    dialog.exec();
}

void AlarmConfigLinkCfg::onAlarmWallClicked(QAbstractButton* button)
{
    // Unchecking needs nothing. Checking one button unchecks every other, so at most one stays
    // checked.
    if (button == nullptr || !button->isChecked()) {
        return;
    }
    for (QAbstractButton* other : m_pWallGroup->buttons()) {
        if (other != button && other->isChecked()) {
            other->setChecked(false);
        }
    }
}

void AlarmConfigLinkCfg::changeBySwitchId()
{
    // A failed save keeps the current view; otherwise the configuration is loaded again.
    if (AskSaveChanges()) {
        LoadLinkCfg();
    }
}

void AlarmConfigLinkCfg::onAlarmConfigLinkCfgMove()
{
    // The move is announced whatever AskSaveChanges answers.
    AskSaveChanges();
    Q_EMIT alarmConfigLinkCfgMove();
}

void AlarmConfigLinkCfg::showInputNumberSlot(std::list<CResourceBean> /*inputs*/) {}

void AlarmConfigLinkCfg::on_tableWidget_cellClicked(int /*row*/, int /*column*/) {}

void AlarmConfigLinkCfg::hideEvent(QHideEvent* /*event*/) {}

void AlarmConfigLinkCfg::onEventReport(const RelayedEvent& event)
{
    // Only device-state and group-member events whose object is the current source can cause a
    // reload.
    const int type = event.GetType();
    if ((type != kEventDeviceState && type != kEventGroupMembers) ||
        event.GetObjectId() != static_cast<long long>(m_nSourceId)) {
        return;
    }
    // A state flap must not take the operator's edits: a working copy that differs from the stored
    // configuration stays, with its enabled state; the next change of source or type asks as usual.
    CAlarmLinkActCfg working;
    if (CollectLinkCfg(working, false) && working != m_oStored) {
        return;
    }
    LoadLinkCfg();
}

// ---- The linked-action table ----

QString AlarmConfigLinkCfg::FormatNumberName(const QString& number, const QString& name)
{
    return LinkageValues::FormatNumberName(number, name);
}

void AlarmConfigLinkCfg::ParseNumberName(const QString& text, QString& number, QString& name)
{
    LinkageValues::ParseNumberName(text, number, name);
}

void AlarmConfigLinkCfg::ShowLinkCfg()
{
    // Only a mail value of 1 checks the box.
    m_ui->checkSendMail->setChecked(m_oStored.m_nMail == 1);
    QTableWidget* table = m_ui->tableWidget;
    table->clearContents();
    table->setRowCount(0);
    int row = 0;
    // Each entry of m_oLinkActMap gives one row, in the map's order; the key is the triggered
    // camera's id.
    for (const auto& entry : m_oStored.m_oLinkActMap) {
        const CAlarmLinkActBean& record = entry.second;
        table->setRowCount(row + 1);
        AddLinkRow(row, entry.first);
        if (record.m_nRecord == 1) {
            // The static_cast depends on AddLinkRow having placed a QCheckBox in this cell.
            static_cast<QCheckBox*>(table->cellWidget(row, kColRecord))->setChecked(true);
        }
        // -1 leaves the first item current, as AddLinkRow set it.
        if (record.m_nLiveWnd != -1) {
            auto* live = static_cast<QComboBox*>(table->cellWidget(row, kColLiveView));
            int index = live->findData(record.m_nLiveWnd);
            if (index < 0) {
                // A duration the list lacks keeps an item of its own, so that it reads back unchanged.
                live->addItem(LinkageValues::DurationText(record.m_nLiveWnd), record.m_nLiveWnd);
                index = live->count() - 1;
            }
            live->setCurrentIndex(index);
        }
        auto* preset = qobject_cast<PresetComboBox*>(table->cellWidget(row, kColPreset));
        // A preset is shown only in rows that have a preset box, which non-recorder cameras get.
        if (record.m_nPresetId != -1 && preset != nullptr) {
            // AddResource gives the index of the stored preset, which is then made current.
            preset->setCurrentIndex(preset->AddResource(record.m_nPresetId, FromUtf8(record.m_strPresetName)));
        }
        auto* output = qobject_cast<SwitchComboBox*>(table->cellWidget(row, kColOutput));
        if (record.m_nAlarmOutId != -1 && output != nullptr) {
            output->setCurrentIndex(output->AddResource(record.m_nAlarmOutId, FromUtf8(record.m_strAlarmOutName)));
        }
        ++row;
    }
}

void AlarmConfigLinkCfg::AddLinkRow(int row, int cameraId)
{
    QTableWidget* table = m_ui->tableWidget;
    table->setRowHeight(row, kRowHeight);
    // Column kColMark holds a plain check box used by checkAll and the delete button, not by the
    // saved configuration.
    table->setCellWidget(row, kColMark, new QCheckBox());

    CDeviceBean device;
    Service()->DevGetElement(cameraId, device);
    auto* name = new QTableWidgetItem(FromUtf8(device.m_strName));
    // The camera id is kept on the name item; ReadRow and on_oAddBtn_clicked read it back from
    // there.
    name->setData(Qt::UserRole, cameraId);
    name->setToolTip(TxtRc::PlainToolTip(name->text()));
    table->setItem(row, kColCamera, name);

    ShowStorageCell(row, cameraId);

    auto* record = new QCheckBox();
    // The recording flag is shown and saved again as stored; the operator does not change it here.
    record->setEnabled(false);
    table->setCellWidget(row, kColRecord, record);

    const bool recorder = device.m_nDevType == kRecorderType;
    auto* live = new QComboBox();
    live->setObjectName(QStringLiteral("combPublic"));
    if (recorder) {
        // A recorder gets one blank item with data -1, a disabled live-view box and no preset box.
        live->addItem(QStringLiteral(" "), -1);
        live->setEnabled(false);
    } else {
        for (const auto& choice : LinkageValues::DurationChoices()) {
            live->addItem(choice.first, choice.second);
        }
        live->setView(new QListView(live));
    }
    live->setCurrentIndex(0);
    table->setCellWidget(row, kColLiveView, live);

    std::list<CResourceBean> outputs;
    Service()->DevGetSwitchOutList(cameraId, outputs);
    auto* output = new SwitchComboBox();
    output->setView(new QListView(output));
    output->SetDeviceId(cameraId);
    // Disabled when the camera reports no alarm outputs, or when the query left the list empty.
    output->setEnabled(!outputs.empty());
    table->setCellWidget(row, kColOutput, output);

    if (!recorder) {
        auto* preset = new PresetComboBox();
        preset->setView(new QListView(preset));
        preset->SetDeviceId(cameraId);
        table->setCellWidget(row, kColPreset, preset);
    }
}

void AlarmConfigLinkCfg::ShowStorageCell(int row, int cameraId)
{
    int storageId = -1;
    CStoreSrcBean source;
    const int result = Service()->CameraQueryStorageResource(cameraId, storageId, source);
    // kStorageNotFound is an expected answer and is not reported.
    if (result != 0 && result != kStorageNotFound) {
        Post(0, ErrText(result));
    }
    QString text;
    if (storageId == -1) {
        CDeviceBean camera;
        Service()->DevGetElement(cameraId, camera);
        // With no storage the cell offers "Add", except for recorders, which show an empty cell.
        text = camera.m_nDevType == kRecorderType ? QString() : tr("Add");
    } else {
        CDeviceBean storage;
        const int read = Service()->DevGetElement(storageId, storage);
        if (read != 0) {
            Post(0, ErrText(read));
            // A storage record that cannot be read leaves the cell with no item.
            return;
        }
        text = storage.m_nDevType == kRecorderType
                   ? FromUtf8(storage.m_strName)
                   : tr("%1, Capacity: %2 GB")
                         .arg(FromUtf8(storage.m_strName), QString::number(static_cast<unsigned int>(source.m_nSpace)));
    }
    auto* item = new QTableWidgetItem(text);
    item->setForeground(QColor(0, 0, 0));
    item->setToolTip(TxtRc::PlainToolTip(text));
    m_ui->tableWidget->setItem(row, kColStorage, item);
}

LinkageValues::Row AlarmConfigLinkCfg::ReadRow(int row) const
{
    const QTableWidget* table = m_ui->tableWidget;
    LinkageValues::Row values;
    const QTableWidgetItem* camera = table->item(row, kColCamera);
    // A row without a name item reads as camera -1.
    values.cameraId = camera != nullptr ? camera->data(Qt::UserRole).toInt() : -1;
    const auto* record = qobject_cast<const QCheckBox*>(table->cellWidget(row, kColRecord));
    values.record = record != nullptr && record->isChecked();
    const auto* live = qobject_cast<const QComboBox*>(table->cellWidget(row, kColLiveView));
    // No current item reads as 0, as an item without data does.
    values.duration = live != nullptr ? live->currentData().toInt() : 0;
    const auto* preset = qobject_cast<const PresetComboBox*>(table->cellWidget(row, kColPreset));
    // Lets Collect tell rows without a preset box (recorders) from rows with one.
    values.hasPresetBox = preset != nullptr;
    if (preset != nullptr) {
        values.presetNumber = preset->CurrentNumber();
        values.presetName = preset->CurrentName().toUtf8().toStdString();
    }
    const auto* output = qobject_cast<const SwitchComboBox*>(table->cellWidget(row, kColOutput));
    if (output != nullptr) {
        values.outputNumber = output->CurrentNumber();
        values.outputName = output->CurrentName().toUtf8().toStdString();
    }
    return values;
}

QList<LinkageValues::Row> AlarmConfigLinkCfg::ReadRows() const
{
    QList<LinkageValues::Row> rows;
    for (int row = 0; row < m_ui->tableWidget->rowCount(); ++row) {
        rows.append(ReadRow(row));
    }
    return rows;
}

bool AlarmConfigLinkCfg::CollectLinkCfg(CAlarmLinkActCfg& out, bool report)
{
    int failedRow = -1;
    const int mail = m_ui->checkSendMail->isChecked() ? 1 : 0;
    // Collect fills out, or on refusal gives a 0-based failedRow; the message counts from 1, so
    // index 2 reads as row 3.
    if (LinkageValues::Collect(mail, ReadRows(), report, out, failedRow)) {
        return true;
    }
    Post(0, tr("Please select the alarm-triggered action in row %1.").arg(failedRow + 1));
    return false;
}

bool AlarmConfigLinkCfg::IsAllChecked() const
{
    for (int row = 0; row < m_ui->tableWidget->rowCount(); ++row) {
        const auto* mark = qobject_cast<const QCheckBox*>(m_ui->tableWidget->cellWidget(row, kColMark));
        if (mark == nullptr || !mark->isChecked()) {
            return false;
        }
    }
    return true;
}

void AlarmConfigLinkCfg::checkAll(int column)
{
    if (column != kColMark) {
        return;
    }
    // When every row is checked, all are unchecked; otherwise all are checked.
    const bool check = !IsAllChecked();
    for (int row = 0; row < m_ui->tableWidget->rowCount(); ++row) {
        auto* mark = qobject_cast<QCheckBox*>(m_ui->tableWidget->cellWidget(row, kColMark));
        if (mark != nullptr) {
            mark->setChecked(check);
        }
    }
}

void AlarmConfigLinkCfg::on_oAddBtn_clicked()
{
    QList<int> linked;
    // The ids already in the table go to the chooser, which then does not offer them again.
    for (int row = 0; row < m_ui->tableWidget->rowCount(); ++row) {
        const QTableWidgetItem* camera = m_ui->tableWidget->item(row, kColCamera);
        if (camera != nullptr) {
            linked.append(camera->data(Qt::UserRole).toInt());
        }
    }
    AddAlarmSourceDlg dialog(linked, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    QList<int> chosen;
    dialog.GetSelectedDevIds(chosen);
    // Each chosen id is appended as a new row with default values; nothing is stored until Save.
    for (int id : chosen) {
        const int row = m_ui->tableWidget->rowCount();
        m_ui->tableWidget->setRowCount(row + 1);
        AddLinkRow(row, id);
    }
}

void AlarmConfigLinkCfg::on_oDeleteBtn_clicked()
{
    // Rows are walked backwards so that removing a row does not shift the rows still to be
    // visited.
    for (int row = m_ui->tableWidget->rowCount() - 1; row >= 0; --row) {
        const auto* mark = qobject_cast<const QCheckBox*>(m_ui->tableWidget->cellWidget(row, kColMark));
        if (mark != nullptr && mark->isChecked()) {
            m_ui->tableWidget->removeRow(row);
        }
    }
}
