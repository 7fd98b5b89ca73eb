#pragma once

#include "common/common_export.h"

#include <list>
#include <map>
#include <string>

// An alarm as a device (or the facade, for an emergency alarm from a pane) reports it.
class VYM_SVC_EXPORT CAlarmTrapBean
{
public:
    CAlarmTrapBean();
    CAlarmTrapBean(const CAlarmTrapBean& other);
    CAlarmTrapBean& operator=(const CAlarmTrapBean& other);
    ~CAlarmTrapBean();

    // Handle, device, source, type, level, time, input name.
    bool operator==(const CAlarmTrapBean& other) const;

    long long m_llStreamHandle;  // stream an alarm of type 0x80004 concerns; 0 for none
    int m_nDevId;
    int m_nAlarmType;         // 0x40005 emergency alarm from a pane, 5093 device exception
    int m_nAlarmLevel;        // 0 for an emergency alarm
    std::string m_strSource;  // name of the device that raised the alarm
    std::string m_strTime;    // UTC "yyyy-MM-dd HH:mm:ss"
    std::string m_strInputName;
};

// One alarm-linked live view: the camera (group and device) and the window or time it is shown in.
class VYM_SVC_EXPORT CLinkLiveViewBean
{
public:
    CLinkLiveViewBean();
    CLinkLiveViewBean(const CLinkLiveViewBean& other);
    CLinkLiveViewBean& operator=(const CLinkLiveViewBean& other);
    ~CLinkLiveViewBean();

    bool operator==(const CLinkLiveViewBean& other) const;

    int m_nGroupId;
    int m_nDevId;
    int m_nLiveWnd;
};

// One alarm record: a row of tbl_alarm plus the device it came from.
class VYM_SVC_EXPORT CAlarmBean
{
public:
    CAlarmBean();
    CAlarmBean(const CAlarmBean& other);
    CAlarmBean& operator=(const CAlarmBean& other);
    ~CAlarmBean();

    // All twelve fields, the device id included.
    bool operator==(const CAlarmBean& other) const;

    int m_nAlarmId;              // fl_alarm_id
    std::string m_strSource;     // fl_alarm_src
    int m_nAlarmType;            // fl_alarm_type
    int m_nAlarmLevel;           // fl_alarm_level
    std::string m_strTime;       // fl_alarm_time
    std::string m_strDesc;       // fl_alarm_desc
    int m_nChecked;              // fl_alarm_checked
    std::string m_strCheckUser;  // fl_alarm_checkuser
    std::string m_strCheckTime;  // fl_alarm_checktime
    std::string m_strCheckDesc;  // fl_alarm_checkdesc
    int m_nRecorded;             // fl_alarm_recorded: a linked recording exists
    int m_nDevId;                // not stored in the table
};

// The actions linked to one device for one alarm source and type.
class VYM_SVC_EXPORT CAlarmLinkActBean
{
public:
    CAlarmLinkActBean();
    CAlarmLinkActBean(const CAlarmLinkActBean& other);
    CAlarmLinkActBean& operator=(const CAlarmLinkActBean& other);
    virtual ~CAlarmLinkActBean();

    bool operator==(const CAlarmLinkActBean& other) const;
    bool operator!=(const CAlarmLinkActBean& other) const;

    int m_nLinkDevId;  // the key under which the configuration holds the entry
    int m_nRecord;     // 1 starts a linked recording on this camera
    int m_nTvwall;     // 1 plays this camera on a TV wall
    int m_nPresetId;
    int m_nLiveWnd;
    int m_nAlarmOutId;
    std::string m_strPresetName;
    std::string m_strAlarmOutName;
};

// The link configuration of one alarm source and type, keyed by linked device id.
class VYM_SVC_EXPORT CAlarmLinkActCfg
{
public:
    CAlarmLinkActCfg();
    CAlarmLinkActCfg(const CAlarmLinkActCfg& other);
    CAlarmLinkActCfg& operator=(const CAlarmLinkActCfg& other);
    ~CAlarmLinkActCfg();

    // Mail flag, number of entries, then the entries in key order.
    bool operator==(const CAlarmLinkActCfg& other) const;
    bool operator!=(const CAlarmLinkActCfg& other) const;

    // The entry stored under id; with create set, a missing one is added first. Null otherwise.
    // The pointer stays valid until the entry is erased or the configuration cleared.
    CAlarmLinkActBean* GetLinkAct(int id, int create);
    void Clear();

    int m_nMail;  // 1 when the alarm sends a mail
    std::map<int, CAlarmLinkActBean> m_oLinkActMap;
};

// One entry of an alarm source's link-action tables; the change state tells the configuration's
// writer what to do with it and is never stored.
class VYM_SVC_EXPORT CLinkActBean
{
public:
    enum { STATE_UNCHANGED = 0, STATE_ADD = 1, STATE_DELETE = 2, STATE_MODIFY = 3 };

    CLinkActBean();
    CLinkActBean(const CLinkActBean& other);
    CLinkActBean& operator=(const CLinkActBean& other);
    virtual ~CLinkActBean();

    int m_nId;         // the row id in the entry's own table
    int m_nLinkId;     // fl_link_id of the source's header row in tbl_alarmlink
    int m_nLinkDevId;  // fl_dev_id: the device that performs the action
    int m_nState;      // STATE_*; any other value counts as unchanged
};

// Recording on the linked device (tbl_linkstore).
class VYM_SVC_EXPORT CLinkStoreBean : public CLinkActBean
{};

// Live view of the linked device (tbl_linklive).
class VYM_SVC_EXPORT CLinkLiveBean : public CLinkActBean
{
public:
    CLinkLiveBean();

    int m_nLiveWnd;  // fl_live_window
};

// The linked camera goes to a PTZ preset (tbl_linkpreset).
class VYM_SVC_EXPORT CLinkPresetBean : public CLinkActBean
{
public:
    CLinkPresetBean();

    int m_nPresetId;              // fl_preset_id
    std::string m_strPresetName;  // fl_preset_name
};

// An alarm output of the linked device is switched (tbl_linkswitch).
class VYM_SVC_EXPORT CLinkSwitchBean : public CLinkActBean
{
public:
    CLinkSwitchBean();

    int m_nSwitchId;              // fl_switch_id
    std::string m_strSwitchName;  // fl_switch_name
};

// The linked camera plays on the TV wall; never stored.
class VYM_SVC_EXPORT CLinkTvwallBean : public CLinkActBean
{};

// The mail flag of one device and alarm type: a row of tbl_linkmail exists while it is on.
class VYM_SVC_EXPORT CLinkMailBean
{
public:
    CLinkMailBean();

    int m_nDevId;      // fl_dev_id
    int m_nAlarmType;  // fl_alarm_type
    int m_nId;         // fl_linkmail_id
};

// The linkage configuration of one alarm source.
class VYM_SVC_EXPORT CAlarmLinkCfg
{
public:
    CAlarmLinkCfg();
    CAlarmLinkCfg(const CAlarmLinkCfg& other);
    CAlarmLinkCfg& operator=(const CAlarmLinkCfg& other);
    ~CAlarmLinkCfg();

    std::list<CLinkStoreBean> m_oStoreList;
    std::list<CLinkPresetBean> m_oPresetList;
    std::list<CLinkLiveBean> m_oLiveList;
    std::list<CLinkSwitchBean> m_oSwitchList;
    std::list<CLinkTvwallBean> m_oTvwallList;
    int m_nMail;  // 1 when the alarm sends a mail
};

// One recording an alarm set off (tbl_linkrecord); times in seconds since 1970 UTC.
class VYM_SVC_EXPORT CLinkRecBean
{
public:
    int m_nId = -1;        // fl_linkrec_id
    int m_nAlarmId = -1;   // fl_alarm_id
    int m_nDevId = -1;     // fl_dev_id: the recording device
    int m_nReserved = 0;   // held by no column
    int m_nBeginTime = 0;  // fl_linkrec_begintime
    int m_nEndTime = 0;    // fl_linkrec_endtime
};

// A camera's motion-detection configuration as the device keeps it: passed to and from the device
// unchanged.
struct tagWUx_AlarmMotionCfg {
    static constexpr int SIZE = 868;
    unsigned char byData[SIZE];
};
static_assert(sizeof(tagWUx_AlarmMotionCfg) == tagWUx_AlarmMotionCfg::SIZE, "motion configuration size");

// One alarm input's settings as the device keeps them: passed to and from the device unchanged.
struct tagWux_AlarmInputParam {
    static constexpr int SIZE = 128;
    unsigned char byData[SIZE];
};

// A camera's motion activity as the device reports it: passed on unchanged.
struct tagWUx_MotionActivityInfo {
    static constexpr int SIZE = 400;
    unsigned char byData[SIZE];
};
