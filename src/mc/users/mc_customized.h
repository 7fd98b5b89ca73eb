#pragma once

#include "common/common_export.h"
#include "records/api_data_config.h"

#include <atomic>
#include <mutex>

class CProperties;

// The product this build is delivered as: names, links, default language and feature switches
// from "res/product.xml", and the languages that have both a translation file in "lang/" and a
// display name in "res/language.xml". Read once, on first use; never written.
class VYM_SVC_EXPORT CCustomizedProduct : public CCustomizedInfo
{
public:
    // The one record, built by the first call on any thread; never null.
    static CCustomizedProduct* GetInstance();
    // Forgets the record so that the next GetInstance reads the files again (tests only: callers
    // must hold no pointer to it).
    static void ReleaseInstance();

    // Loads one key file: 0, or 6 after logging the path when it cannot be read or parsed.
    int Load(const char* path, CProperties& keys) const;

    CCustomizedProduct(const CCustomizedProduct&) = delete;
    CCustomizedProduct& operator=(const CCustomizedProduct&) = delete;

private:
    CCustomizedProduct();
    ~CCustomizedProduct();

    void ReadProduct(CProperties& keys);
    void ReadLanguages(CProperties& names);

    static std::atomic<CCustomizedProduct*> sm_pCustomInstance;
    static std::mutex sm_oInstanceMutex;
};
