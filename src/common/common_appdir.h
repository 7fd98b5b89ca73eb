#pragma once

#include "common/common_export.h"

#include <QString>

// The program folder: every file the system keeps is placed relative to it. It is the
// executable's folder, unless the environment variable VYM_APP_DIR names another.
class VYM_SVC_EXPORT CAppDir
{
public:
    // Absolute path without a trailing "/".
    static QString Path();
};
