#pragma once

// A service-event observer that notes each patrol-stop event (12) with what the stand-in's PTZ
// channel of the recorder "nvr" had seen by then, to show a stop went out before the move.

#include "common/common_observer.h"
#include "records/api_data_event.h"
#include "vodrel_sim.h"

#include <mutex>
#include <vector>

// Notes each patrol-stop event with what the PTZ channel had seen by then.
class PatrolStopLog : public IObserver<CEventBean>
{
public:
    explicit PatrolStopLog(int channel) : m_nChannel(channel) {}

    void Update(const CEventBean& event) override
    {
        if (event.m_nType != 12) {
            return;
        }
        VSIM_PtzState state{};
        VSIM_GetPtzState("nvr", m_nChannel, &state);
        const long long presetCalls = VSIM_GetCallCount("PTZPreset_Other");
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oEvents.push_back(event);
        m_oAtEvent.push_back(state);
        m_oPresetCallsAtEvent.push_back(presetCalls);
    }
    std::vector<CEventBean> Events() const
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oEvents;
    }
    std::vector<VSIM_PtzState> AtEvent() const
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oAtEvent;
    }
    std::vector<long long> PresetCallsAtEvent() const
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oPresetCallsAtEvent;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oEvents.clear();
        m_oAtEvent.clear();
        m_oPresetCallsAtEvent.clear();
    }

private:
    const int m_nChannel;
    mutable std::mutex m_oMutex;
    std::vector<CEventBean> m_oEvents;
    std::vector<VSIM_PtzState> m_oAtEvent;
    std::vector<long long> m_oPresetCallsAtEvent;
};
