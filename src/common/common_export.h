#pragma once

#include <QtCore/qglobal.h>

// Symbols of libVyManagerSvc are hidden unless marked with this.
#if defined(VYM_SVC_BUILD)
#define VYM_SVC_EXPORT Q_DECL_EXPORT
#else
#define VYM_SVC_EXPORT Q_DECL_IMPORT
#endif
