/*
 * Test control of the device SDK stand-in (libVodRELSDK). Used only by tests and demos: it loads a
 * simulation, drives a manual clock, injects faults, raises device events and reads counters.
 *
 * Int results: 1 success, 0 failure, unless a function says otherwise. These functions work before
 * VODREL_Init; the ones that deliver events need the SDK initialised.
 */
#ifndef VODREL_SIM_H
#define VODREL_SIM_H

#include "vodrel_sdk.h"

#define VSIM_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Handle kinds of VSIM_HandleInfo. */
#define VSIM_KIND_LOGIN 1
#define VSIM_KIND_CLOUD 2
#define VSIM_KIND_LIVE 3
#define VSIM_KIND_PLAYBACK 4
#define VSIM_KIND_FILE 5
#define VSIM_KIND_DOWNLOAD 6
#define VSIM_KIND_SEARCH 7
#define VSIM_KIND_TALK 8
#define VSIM_KIND_CLOUD_SEARCH 9

/* One injected fault. A call matches when its function, device and handle match; the first
   nAfterCalls matching calls pass, then the fault fires nCount times (-1: always). */
typedef struct VSIM_Fault {
    const char* pszFunction; /* "Login_All" or "VODREL_Login_All"; "*" or NULL: every function */
    const char* pszDevice;   /* device key; "*" or NULL: every device */
    long long llHandle;      /* 0: every handle */
    int nError;              /* SDK error to fail with; 0 only delays */
    int nCount;              /* -1 always */
    int nDelayMs;            /* blocks the call this long first */
    int nAfterCalls;
} VSIM_Fault;

typedef struct VSIM_Stats {
    int nLoginsOpen;
    int nLoginsEver;
    int nCloudLoginsOpen;
    int nLiveOpen;
    int nPlaybackOpen;
    int nFileOpen;
    int nDownloadOpen;
    int nSearchOpen;
    int nTalkOpen;
    int nSaveOpen;
    int nCloudSearchOpen;
    int nSoundOpen;
    int nDecodeCallbacks;
    int nAlarmsSent;
    int nExceptionsSent;
    int nDiscoveryAnswers;
    int nBadHandleCalls;   /* calls naming an unknown or closed handle */
    int nWrongKindStops;   /* a stop of another kind's handle */
    int nDoubleStops;      /* a stop of a handle already stopped */
    int nStopsAfterLogout; /* a stop of a handle that its logout closed */
    int nLeakedAtCleanup;  /* handles VODREL_Cleanup found open */
    int nKeyFrames;
    long long llFramesDelivered;
    long long llCalls;
} VSIM_Stats;

typedef struct VSIM_HandleInfo {
    int nKind; /* VSIM_KIND_* */
    int nOpen;
    int nDeviceIndex;
    int nChannel;
    int nStream;
    int nSpeedCode;
    int nPaused;
    int nSoundOpen;
    int nVolume;
    int nSaving;
    int nFluency;
    int nRenderScale;
    int nIva;
    int nProtocol;
    int nMicOpen;
    int nMicVolume;
    tagVODRELRect stZoom;
    long long llLogin;    /* the login that opened it */
    long long llFrames;   /* frames delivered on it */
    long long llPosition; /* playback and download: epoch seconds; files: seconds from the start */
    long long llBegin;    /* playback, download and file span */
    long long llEnd;
    char szDevice[64]; /* device key */
    char szPath[260];  /* download, saving or media file */
} VSIM_HandleInfo;

typedef struct VSIM_PtzState {
    int nLastCommand;
    int nLastSpeed;
    int nPan;
    int nTilt;
    int nZoom;
    int nFocus;
    int nLastPreset;    /* last preset gone to */
    int nRunningCruise; /* 0 none */
    int nTrackRunning;
    int nTrackRecording;
    tagVODRELPtzOperateAreaInfo stLastArea;
    int nCommands; /* PTZControl_Other calls accepted */
} VSIM_PtzState;

/* The machine-readable stamp in the first 16 bytes of every picture's first row. */
typedef struct VSIM_Stamp {
    int nDeviceIndex;
    int nChannel;
    int nStream;
    int nKind;             /* 0 live, 1 playback, 2 media file */
    unsigned int nFrameNo; /* counts from 0 per handle */
    unsigned int nMediaSeconds;
} VSIM_Stamp;

/* Replaces the simulated devices with a JSON text and closes every handle (not counted as leaked).
   On failure the set stays as it was and error (when given) receives the reason. */
VSIM_API int VSIM_LoadConfigText(const char* json, char* error, int errorSize);
VSIM_API int VSIM_LoadConfigFile(const char* path, char* error, int errorSize);
/* The active simulation as JSON; returns its length (without the NUL), copying what fits. */
VSIM_API int VSIM_GetConfigText(char* buffer, int size);
/* Built-in devices, real clock, no faults, counters and journal cleared, every handle closed. The
   registered exception and discovery callbacks stay. */
VSIM_API void VSIM_Reset(void);

/* Clock: milliseconds since the epoch. A manual clock stands still until VSIM_Advance moves it;
   Advance delivers every frame, alarm, answer and progress step that falls due, in time order, and
   returns when all are delivered (0 on a stuck callback or when called from an SDK thread). */
VSIM_API int VSIM_SetManualClock(int manual);
VSIM_API long long VSIM_Now(void);
VSIM_API int VSIM_SetNow(long long epochMs);
VSIM_API int VSIM_Advance(int ms);
/* Waits until nothing is due and no callback runs; 0 when the bound passes first. */
VSIM_API int VSIM_WaitIdle(int timeoutMs);

VSIM_API int VSIM_AddFault(const VSIM_Fault* fault);
/* Also ends the delays of calls waiting in a fault now: a long delay holds a call until then. */
VSIM_API void VSIM_ClearFaults(void);

/* Device events. Off: every login gets exception 32768, calls fail with error 1 until it is on. */
VSIM_API int VSIM_SetDeviceOnline(const char* key, int online);
/* Status 1 online, 0 offline, 2 lost; notify raises alarm 100, 101 or 106 on that channel. */
VSIM_API int VSIM_SetChannelStatus(const char* key, int channel, int status, int notify);
VSIM_API int VSIM_RaiseAlarm(const char* key, int channel, int type, const char* switchName);
/* To each login of the device, or (key NULL) with the given handle as the login handle. */
VSIM_API int VSIM_RaiseException(const char* key, long long handle, int type);
/* Stops a stream's pictures and reports alarm 200..205 with the stream handle as login handle. */
VSIM_API int VSIM_BreakStream(long long handle, int code);
/* Holds a download at this percentage of its span; a negative value or 100 releases it. */
VSIM_API int VSIM_StallDownload(long long handle, int percent);
/* Picture size of a stream; pad is the extra bytes per row (-1: the default rule). */
VSIM_API int VSIM_SetFrameShape(const char* key, int channel, int stream, int width, int height, int pad);
/* Strict: a switch name handed to the alarm callback is overwritten once the callback returns. */
VSIM_API int VSIM_SetStrict(int strict);

VSIM_API void VSIM_GetStats(VSIM_Stats* stats);
VSIM_API int VSIM_GetDeviceLogins(const char* key);
VSIM_API long long VSIM_GetCallCount(const char* function);
VSIM_API int VSIM_GetHandleInfo(long long handle, VSIM_HandleInfo* info);
VSIM_API int VSIM_GetPtzState(const char* key, int channel, VSIM_PtzState* state);
VSIM_API int VSIM_GetDeviceAddress(const char* key, char* buffer, int size);
/* Journal of the last 4096 calls, one line each ("PTZControl_Other dev=nvr1 ch=8 cmd=0x0402 speed=6 -> 1");
   returns the text length, copying what fits. */
VSIM_API int VSIM_GetJournal(char* buffer, int size);
VSIM_API void VSIM_ClearJournal(void);
/* Reads the stamp of a picture from its first row; 0 when the row holds none. */
VSIM_API int VSIM_ReadStamp(const unsigned char* row, int length, VSIM_Stamp* stamp);

#ifdef __cplusplus
}
#endif

#endif /* VODREL_SIM_H */
