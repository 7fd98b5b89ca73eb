/*
 * Each helper fills a record bean, adds it through the service and expects a result of 0,
 * reporting the record's name on failure. It returns the id field the bean holds after the add.
 * Maps get a fixed scale of 400.0; spots get display colour 0 and display picture 0.
 */
#include "emap_records_env.h"

#include "api/api_service.h"
#include "records/api_data_user.h"

#include <gtest/gtest.h>

int AddEmapMap(CServiceManager* service, const std::string& name, int parentId, const QString& path, int flag)
{
    CEmapBean map;
    map.m_strName = name;
    map.m_nParentId = parentId;
    map.m_strPicSrc = path.toStdString();
    map.m_dScale = 400.0;
    EXPECT_EQ(service->EmapAddElement(map, flag), 0) << name;
    return map.m_nEmapId;
}

int AddEmapZone(CServiceManager* service, int parentId, int childId, const std::string& name, int x, int y)
{
    CHotzoneBean zone;
    zone.m_strName = name;
    zone.m_nEmapId = childId;
    zone.m_nParentEmapId = parentId;
    zone.m_nXPos = x;
    zone.m_nYPos = y;
    EXPECT_EQ(service->HotzoneAddElement(zone), 0) << name;
    return zone.m_nHotzoneId;
}

int AddEmapSpot(CServiceManager* service, int mapId, const std::string& name, unsigned long long cameraId, int x, int y)
{
    CHotspotBean spot;
    spot.m_strName = name;
    spot.m_nEmapId = mapId;
    spot.m_ullCameraId = cameraId;
    spot.m_nXPos = x;
    spot.m_nYPos = y;
    spot.m_nDisplayColor = 0;
    spot.m_nDisplayPicture = 0;
    EXPECT_EQ(service->HotspotAddElement(spot), 0) << name;
    return spot.m_nHotspotId;
}
