#pragma once

#include <string>

// One row of the storage device list, filled whole by the page before it is listed.
struct StoreDevItem {
    enum ServiceStatus { kStarted = 0, kStopped = 1, kUnavailable = 2 };

    int id = -1;
    std::string name;     // UTF-8
    std::string address;  // the resolved address when there is one, else the configured address
    int state = 2004;     // the device's state code: 0 and 2014 on line
    int freeSpace = 0;    // GB
    int serviceStatus = kUnavailable;
};
