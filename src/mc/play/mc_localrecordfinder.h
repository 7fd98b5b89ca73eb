#pragma once

#include "common/common_export.h"
#include "records/api_data_record.h"

#include <list>
#include <map>
#include <set>
#include <string>

class QString;

// Finds the recordings and snapshots the panes wrote to the local disk and answers time-window
// searches for one camera. A finder lives for one search on one thread: one InitVideoFinder or
// InitSnapFinder call walks the configured folder tree, then any number of searches read the
// index. Nothing is shared between finders, so several may run at once on different threads.
class VYM_SVC_EXPORT CLocalRecordFinder
{
public:
    CLocalRecordFinder();
    ~CLocalRecordFinder();

    CLocalRecordFinder(const CLocalRecordFinder&) = delete;
    CLocalRecordFinder& operator=(const CLocalRecordFinder&) = delete;

    // Empties the recording index and fills it from "RecordPath" ("*.mp4" for "RecordFmt" 0,
    // "*.ts" otherwise). 0.
    int InitVideoFinder();
    // Empties the snapshot index and fills it with the ".jpg" and ".bmp" files of "SnatchPath". 0.
    int InitSnapFinder();

    // Adds the recordings below the folder (local encoding) whose "*.suffix" equals the pattern.
    void FindRecFilesInDir(const std::string& folder, const std::string& pattern);
    // The same for snapshots.
    void FindPicFilesInDir(const std::string& folder, const std::string& pattern);

    // Seconds since 1970 UTC of the file's birth, or of its last status change where the file
    // system keeps no birth time; 0 when neither is known.
    static int GetFileCreateTime(std::string path);

    // The device's recordings starting in [begin, end], stamped with the camera key. 0, or 8 with
    // out untouched when nothing is indexed for the device.
    int SearchRecordVideo(int group, int device, int begin, int end, std::list<CRecordBean>& out);
    // The device's snapshots created in [begin, end), with group and camera name. 0, or 8 with out
    // untouched when nothing is indexed for the device.
    int SearchRecordSnap(int group, int device, int begin, int end, std::list<CSnapBean>& out);

private:
    // Walks one folder; each real folder is walked once, so link cycles end.
    void WalkDir(const QString& folder, const std::string& pattern, bool pictures, std::set<QString>& visited);
    void AddRecordFile(const std::string& path, const std::string& name);
    void AddPictureFile(const std::string& path, const std::string& name);

    std::map<int, std::list<CRecordBean>> m_oRecordMap;
    std::map<int, std::list<CSnapBean>> m_oSnapMap;
};
