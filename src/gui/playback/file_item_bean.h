#pragma once

#include "common/common_types.h"
#include "records/api_data_record.h"

#include <QString>

// One row of the file list: a camera (type 1, id and name) or one of its recordings (type 0).
class CFileItemBean
{
public:
    static constexpr int kRecordItem = 0;
    static constexpr int kCameraItem = 1;

    CFileItemBean();
    CFileItemBean(const CFileItemBean& other);
    CFileItemBean& operator=(const CFileItemBean& other);
    virtual ~CFileItemBean();

    int m_nType = kRecordItem;
    VY_ULONGLONG m_ullCameraId = ~0ULL;
    QString m_strName;
    CRecordBean m_record;
};
