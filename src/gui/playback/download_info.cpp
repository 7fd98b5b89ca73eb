#include "gui/playback/download_info.h"

// The default status reads progress 0, state 0: a fresh row is waiting.
DownloadInfo::DownloadInfo() = default;

DownloadInfo::DownloadInfo(const CNewDownloadTaskBean& newRequest) : request(newRequest) {}
