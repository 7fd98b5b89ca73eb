#pragma once

// Cumulative processor times of the whole machine since boot, in seconds: idle, kernel (system,
// interrupts) and user time. False where the platform does not report them.
bool ReadSystemTimes(double& idle, double& kernel, double& user);
