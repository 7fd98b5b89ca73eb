#pragma once

// The e-map records the e-map tests store through the facade: each add is expected to succeed and gives
// the new record's id.

#include <QString>

#include <string>

class CServiceManager;

// A map of the picture at path under parentId (0 for a top map), stored with the facade's flag.
int AddEmapMap(CServiceManager* service, const std::string& name, int parentId, const QString& path, int flag);
// A hot zone on parentId's map that leads to childId's map.
int AddEmapZone(CServiceManager* service, int parentId, int childId, const std::string& name, int x, int y);
// A hot spot for the camera on the map, green, with the camera picture.
int AddEmapSpot(CServiceManager* service, int mapId, const std::string& name, unsigned long long cameraId, int x,
                int y);
