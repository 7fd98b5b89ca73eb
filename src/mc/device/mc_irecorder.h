#pragma once

// The storage view of a recorder. A recorder kind derives from this interface first and from
// CDevice second (through CRecDevice), so code holding a CDevice* reaches it with dynamic_cast only.
// Every operation answers a service result code (0 success).

class CPlanBean;
class CStoreCapBean;
class CStoreSrcBean;

class IRecorder
{
public:
    virtual int GetStoreCapacity(CStoreCapBean& capacity) = 0;
    virtual int GetStoreRes(int camera, CStoreSrcBean& source) = 0;
    virtual int SetStoreRes(int camera, const CStoreSrcBean& source) = 0;
    virtual int DelStoreRes(int camera, unsigned int stream) = 0;
    virtual int GetStorePlan(int camera, unsigned int stream, CPlanBean& plan) = 0;
    virtual int SetStorePlan(int camera, unsigned int stream, const CPlanBean& plan) = 0;
    virtual int DelStorePlan(int camera, unsigned int stream) = 0;
    virtual int GetStorePlanState(int camera, unsigned int stream, int* state) = 0;
    virtual int SetStorePlanState(int camera, unsigned int stream, int state) = 0;

protected:
    // Never deleted through this view: recorders are device objects, deleted by the collector.
    ~IRecorder() = default;
};
