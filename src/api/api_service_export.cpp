// The facade's configuration export and import.

#include "api/api_service.h"

#include "api/api_configarchive.h"
#include "api/api_service_rights.h"

namespace {

constexpr int kRightSystemConfig = 1100;

}  // namespace

int CServiceManager::ExportSysConfig(const std::string& zipPath) const
{
    // The archive carries the database with every account and device password.
    const int refused = CFacadeRights::CheckShared(kRightSystemConfig, "ExportSysConfig");
    return refused != 0 ? refused : CConfigArchive::Export(zipPath);
}

int CServiceManager::ImportSysConfig(const std::string& zipPath) const
{
    const int refused = CFacadeRights::CheckShared(kRightSystemConfig, "ImportSysConfig");
    return refused != 0 ? refused : CConfigArchive::Import(zipPath);
}
