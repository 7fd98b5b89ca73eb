#pragma once

#include "api/api_data_event.h"
#include "common/common_export.h"
#include "common/common_observer.h"

// The owner of the pane sound, two-way talk and broadcast sessions. It observes the device
// manager's events so that a session can follow its device; with no session open, a device event
// leaves it as it is.
class VYM_SVC_EXPORT CVoiceManager : public IObserver<CEventBean>
{
public:
    // The process-wide manager, created on first use; safe from any thread.
    static CVoiceManager* GetInstance();

    void Update(const CEventBean& event) override;

    CVoiceManager(const CVoiceManager&) = delete;
    CVoiceManager& operator=(const CVoiceManager&) = delete;

private:
    CVoiceManager() = default;
    ~CVoiceManager() override = default;
};
