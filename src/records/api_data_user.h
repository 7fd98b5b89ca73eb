#pragma once

#include "common/common_export.h"

#include <list>
#include <map>
#include <string>

// Group members are device records; api_data_device.h defines them. The list below may hold the
// incomplete type because every member of CGroupBean that touches it is defined in the source file.
class CCameraBean;

// One right of a user with its resource ids (packed camera ids). Whether the list grants or
// excludes depends on the user's level.
class VYM_SVC_EXPORT CUserPermissionParam
{
public:
    CUserPermissionParam();
    explicit CUserPermissionParam(int right);
    CUserPermissionParam(const CUserPermissionParam& other);
    CUserPermissionParam& operator=(const CUserPermissionParam& other);
    ~CUserPermissionParam();

    int m_nRight;
    std::list<unsigned long long> m_oResourceList;
};

// A user (tbl_user) with its rights (tbl_userpermission). Level 0 holds every right.
class VYM_SVC_EXPORT CUserBean
{
public:
    CUserBean();
    CUserBean(const CUserBean& other);
    CUserBean& operator=(const CUserBean& other);
    ~CUserBean();

    // What the service hands out in m_strPassword instead of the stored password, and what a modify
    // carries to keep it. Odd length, so no scrambled text can equal it.
    static constexpr const char* PASSWORD_PLACEHOLDER = "***************";

    int m_nUserId;
    std::string m_strName;
    std::string m_strPassword;  // scrambled, as the table holds it
    int m_nLevel;
    std::map<int, CUserPermissionParam> m_oPermissionMap;
};

// A saved view (tbl_view): window index to camera id and to stream id.
class VYM_SVC_EXPORT CViewBean
{
public:
    CViewBean();
    CViewBean(int id, int type, unsigned layout);
    CViewBean(const CViewBean& other);
    CViewBean& operator=(const CViewBean& other);
    ~CViewBean();

    int m_nViewId;
    std::string m_strName;
    int m_nViewType;
    int m_nLayout;  // view layout code
    std::map<int, unsigned long long> m_oCameraMap;
    std::map<int, unsigned long long> m_oStreamMap;
};

// A camera group (tbl_group) with its member cameras.
class VYM_SVC_EXPORT CGroupBean
{
public:
    CGroupBean();
    CGroupBean(const CGroupBean& other);
    CGroupBean& operator=(const CGroupBean& other);
    ~CGroupBean();

    int m_nGroupId;
    int m_nDevId;  // the device the group belongs to, -1 for none
    std::string m_strName;
    std::list<CCameraBean> m_oCameraList;
};

// An electronic map (tbl_emap). The scale never makes two maps differ.
class VYM_SVC_EXPORT CEmapBean
{
public:
    CEmapBean();
    CEmapBean(const CEmapBean& other);
    CEmapBean& operator=(const CEmapBean& other);
    ~CEmapBean();

    bool operator==(const CEmapBean& other) const;
    bool operator!=(const CEmapBean& other) const;

    int m_nEmapId;
    std::string m_strName;
    int m_nGroupId;
    int m_nParentId;
    std::string m_strPicSrc;
    int m_nXPos;
    int m_nYPos;
    double m_dScale;
    int m_nDisplayPicture;
    int m_nDisplayColor;
};

// A child map placed on a map (tbl_emap_hotzone).
class VYM_SVC_EXPORT CHotzoneBean
{
public:
    CHotzoneBean();
    CHotzoneBean(const CHotzoneBean& other);
    CHotzoneBean& operator=(const CHotzoneBean& other);
    ~CHotzoneBean();

    bool operator==(const CHotzoneBean& other) const;
    bool operator!=(const CHotzoneBean& other) const;

    int m_nHotzoneId;
    std::string m_strName;
    int m_nEmapId;        // the map the zone opens
    int m_nParentEmapId;  // the map the zone is drawn on
    int m_nXPos;
    int m_nYPos;
    int m_nDisplayPicture;
    int m_nDisplayColor;
};

// A camera placed on a map (tbl_emap_hotspot).
class VYM_SVC_EXPORT CHotspotBean
{
public:
    CHotspotBean();
    CHotspotBean(const CHotspotBean& other);
    CHotspotBean& operator=(const CHotspotBean& other);
    ~CHotspotBean();

    bool operator==(const CHotspotBean& other) const;
    bool operator!=(const CHotspotBean& other) const;

    int m_nHotspotId;
    std::string m_strName;
    int m_nEmapId;
    unsigned long long m_ullCameraId;
    int m_nXPos;
    int m_nYPos;
    int m_nDisplayPicture;
    int m_nDisplayColor;
};

// The hot spots and hot zones currently in alarm, as the map pages mark them.
class VYM_SVC_EXPORT CEmapAlarmBean
{
public:
    CEmapAlarmBean();
    CEmapAlarmBean(const CEmapAlarmBean& other);
    CEmapAlarmBean& operator=(const CEmapAlarmBean& other);
    ~CEmapAlarmBean();

    std::list<int> m_oHotspotList;
    std::list<int> m_oHotzoneList;
};

// Notice that the hot spots of a camera were removed (kind 0) or renamed (kind 1).
class VYM_SVC_EXPORT CEmapSpotBean
{
public:
    CEmapSpotBean();
    CEmapSpotBean(const CEmapSpotBean& other);
    CEmapSpotBean& operator=(const CEmapSpotBean& other);
    ~CEmapSpotBean();

    std::list<int> m_oHotspotList;
    std::list<int> m_oHotzoneList;  // sent empty
    int m_nKind;
};

// One step of a PTZ patrol route.
class VYM_SVC_EXPORT CTrackBean
{
public:
    CTrackBean();
    CTrackBean(int action, int pause, int duration, int speed);

    int m_nAction;    // preset number or PTZ command code
    int m_nPause;     // dwell time, ms
    int m_nDuration;  // ms; 0 keeps moving
    int m_nSpeed;
};

// A PTZ patrol route.
class VYM_SVC_EXPORT CCruiseBean
{
public:
    CCruiseBean();
    CCruiseBean(const CCruiseBean& other);
    CCruiseBean& operator=(const CCruiseBean& other);
    ~CCruiseBean();

    int m_nCruiseId;
    std::string m_strName;
    std::list<CTrackBean> m_oTrackList;
};

// Patrol state of a camera.
class VYM_SVC_EXPORT CIpcCruiseStatus
{
public:
    CIpcCruiseStatus();
    CIpcCruiseStatus(const CIpcCruiseStatus& other);
    CIpcCruiseStatus& operator=(const CIpcCruiseStatus& other);
    ~CIpcCruiseStatus();

    int m_nTrackRecording;
    int m_nRunning;  // non-zero while a patrol runs
    int m_nRecordTrackId;
    int m_nCruiseId;  // the running route
    CCruiseBean m_oCruise;
};

// A PTZ command with its parameters.
class VYM_SVC_EXPORT CPtzCmdParam
{
public:
    CPtzCmdParam();
    CPtzCmdParam(int command, int param1, int param2);

    int m_nCommand;
    int m_nParam1;
    int m_nParam2;
    int m_nParam3;
};

// Picture parameters of a camera pane.
class VYM_SVC_EXPORT CImageParaBean
{
public:
    CImageParaBean();

    void RestoreDefaultValue();

    int m_nAdjustImage;
    int m_nBrightness;
    int m_nContrast;
    int m_nGamma;
    int m_nHue;
    int m_nSaturation;
    int m_nDynamicContrast;  // 0 off, 1 brightness type, 2 soft type
    int m_nDynamicIntensity;
    int m_nStaticClear;
    int m_nStaticClearLevel;
    int m_nSharpness;
    int m_nSharpnessLevel;
    int m_nAntiShake;
    int m_nAntiShakeRefFrame;
    int m_nAntiShakeFilter;
};
