#pragma once

#include "support/vym_test_env.h"

class CServiceManager;

// The started service of one test, and the one way tests get it: each start reads the current
// program folder's database and settings afresh, and the clean-up ends every timer, thread and
// device login of that start, so nothing of it runs on in a later test.
class ServiceRun
{
public:
    ServiceRun() = default;
    ServiceRun(const ServiceRun&) = delete;
    ServiceRun& operator=(const ServiceRun&) = delete;
    ~ServiceRun();

    // Cleans up a running start first; 0, or the start-up's result.
    int Start();
    // Lets the service's pool jobs finish, then cleans up; nothing when not started.
    void Stop();
    bool IsStarted() const { return m_bStarted; }

    static CServiceManager* Service();

private:
    bool m_bStarted = false;
};

// A fresh program folder with its own database and settings, the service started in it and
// nobody logged in.
class ServiceTest : public AppDirTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    CServiceManager* Service() const { return ServiceRun::Service(); }

    ServiceRun m_oService;
};
