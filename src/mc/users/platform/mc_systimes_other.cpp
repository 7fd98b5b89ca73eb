#include "mc/users/mc_systimes.h"

// Platforms without a reading of the processor times: the load is not measured.
bool ReadSystemTimes(double& /*idle*/, double& /*kernel*/, double& /*user*/)
{
    return false;
}
