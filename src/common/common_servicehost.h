#pragma once

// What the managers ask of the service above them: the groups and views in the program's name
// order, a screen's layout, the operator's priority mode and the TV wall's windows, all kept
// by the facade. The facade implements it and defines VymServiceHost, so no manager needs a
// facade header.

#include "common/common_export.h"

#include <list>

class CCameraBean;
class CGroupBean;
class CTvwallWndBean;
class CViewBean;

class IServiceHost
{
public:
    // The order argument: 0 as stored, otherwise sorted by name (groups, their cameras, views).
    virtual int GroupQueryElement(std::list<CGroupBean>& groups, int order) const = 0;
    virtual int GroupGetCameraList(int groupId, std::list<CCameraBean>& cameras, int order) const = 0;
    virtual int GroupGetCamera(unsigned long long cameraId, CCameraBean& camera) const = 0;
    virtual int ViewGetElement(int id, CViewBean& view) const = 0;
    virtual int ViewQueryElement(std::list<CViewBean>& views, int order) const = 0;
    virtual int AvGetLayout(int screen, int& layout) const = 0;
    virtual void GetPriorityMode(int& mode) = 0;
    virtual int TvwallAlarmPlay(unsigned long long cameraId, int alarmId) = 0;
    virtual int TvwallGetTvwallWndByChlId(CTvwallWndBean& window) = 0;
    virtual int TvwallCleanSeqDisplayInfo(int wallId) const = 0;

protected:
    IServiceHost() = default;
    ~IServiceHost() = default;
    IServiceHost(const IServiceHost&) = default;
    IServiceHost& operator=(const IServiceHost&) = default;
};

// The process's service; never null.
VYM_SVC_EXPORT IServiceHost* VymServiceHost();
