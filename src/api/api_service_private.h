#pragma once

// The facade's members, shared by its source files.

#include "api/api_service.h"

struct CServiceManager::Private {
    bool started = false;  // StartupService runs once per process
    int backupTimerId = -1;
    int dbCheckTimerId = -1;
    // @@USERS_MEMBERS@@
    // @@CONFIG_MEMBERS@@
};
