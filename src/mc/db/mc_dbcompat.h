#pragma once

#include "common/common_export.h"
#include "mc/db/mc_dbmanager.h"

#include <memory>

// One stage of the database format: Do brings the database up to it, UnDo steps back.
class VYM_SVC_EXPORT IDBCompatible
{
public:
    virtual ~IDBCompatible();
    virtual int Do() = 0;
    virtual int UnDo() = 0;
};

// Creates the base schema and the seed rows that are missing.
class VYM_SVC_EXPORT CDbCompatibleBase : public IDBCompatible, public CDbManager
{
public:
    int Do() override;
    int UnDo() override;
};

// The upgrade steps, one class per version 2.1.0 to 2.1.11. Each Do runs the stages below it and
// then its own step, and stops at the first failure; every step may run again on a database that
// already has it.
class VYM_SVC_EXPORT CDbM2M1B0 : public CDbCompatibleBase
{
public:
    int Do() override;
    int UnDo() override;
    int InnerDo() const;
    int InnerUnDo() const;
};

#define VYM_DB_STEP(NAME, PARENT)             \
    class VYM_SVC_EXPORT NAME : public PARENT \
    {                                         \
    public:                                   \
        int Do() override;                    \
        int UnDo() override;                  \
        int InnerDo() const;                  \
    };

VYM_DB_STEP(CDbM2M1B1, CDbM2M1B0)
VYM_DB_STEP(CDbM2M1B2, CDbM2M1B1)
VYM_DB_STEP(CDbM2M1B3, CDbM2M1B2)
VYM_DB_STEP(CDbM2M1B4, CDbM2M1B3)
VYM_DB_STEP(CDbM2M1B5, CDbM2M1B4)
VYM_DB_STEP(CDbM2M1B6, CDbM2M1B5)
VYM_DB_STEP(CDbM2M1B7, CDbM2M1B6)
VYM_DB_STEP(CDbM2M1B8, CDbM2M1B7)
// Device passwords are kept scrambled from this version on.
VYM_DB_STEP(CDbM2M1B9, CDbM2M1B8)
// Link records go with their purged alarms; alarms are paged by an index.
VYM_DB_STEP(CDbM2M1B10, CDbM2M1B9)
// The operation log is paged by an index.
VYM_DB_STEP(CDbM2M1B11, CDbM2M1B10)

#undef VYM_DB_STEP

// Compares the stored version with the code's and runs the chain. The version is recorded only
// when every step succeeded; a newer database is left as it is.
class VYM_SVC_EXPORT CDbCompatible : public CDbManager
{
public:
    CDbCompatible();
    ~CDbCompatible() override;

    int DoCompatible();
    // Positive when the code is newer than the database, negative when older, 0 when equal.
    int CompareVersion() const;
    // Major in bits 0-7, minor in bits 8-15, build in bits 16-31; 0 when unreadable.
    unsigned int GetDbVersion() const;
    int UpdateDbVersion() const;

    static unsigned int PackVersion(const char* text);

private:
    // 0 with the version (0 without a table or row), or the reader's code when the read failed.
    int ReadDbVersion(unsigned int& version) const;

    std::unique_ptr<IDBCompatible> m_pCompatible;
    int m_nDirection = 0;
    int m_nChainResult = 0;
};
