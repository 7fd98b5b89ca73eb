#include "mc/play/mc_voicemanager.h"

CVoiceManager* CVoiceManager::GetInstance()
{
    // Never destroyed: subjects may still hold it while the process ends.
    static CVoiceManager* const instance = new CVoiceManager();
    return instance;
}

void CVoiceManager::Update(const CEventBean& /*event*/)
{
    // No session is open that a device event could end.
}
