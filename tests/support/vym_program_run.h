#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>

class CServiceManager;

// The real program run under a display for a screenshot check: a program folder and a temporary
// folder of its own, the administrator's password for this run, the shipped res/ and lang/ copied
// in, the program started on xcb and waited for until it has logged in.
//
// Construct it after the application object, so that the program and its process object are gone
// before the application is; the environment it sets is read only when the service starts.
class ProgramRun
{
public:
    explicit ProgramRun(const char* tool);

    // A check's command line, "<check> <program> <picture.png>": true with both read, false with the
    // usage printed.
    static bool ReadArguments(int argc, char** argv, const char* usage, QString& program, QString& picture);
    // A check's whole main: reads the command line, makes the application and the run named tool, and
    // runs the check's body with them. 1 on a wrong command line or when the run's folders cannot be
    // made, else what the body returns.
    static int RunCheck(
        int argc, char** argv, const char* tool, const char* usage,
        const std::function<int(ProgramRun& run, const QString& program, const QString& picture)>& body);
    // The stand-in's login on every device a check adds ("admin", "sim-pass"); in the group, or in none.
    static int AddDevice(CServiceManager* service, const char* name, const char* address, int type, int groupId = -1);
    // A recorder in a new group of its own; the group's id goes to groupId. 0, or the first failing result.
    static int AddRecorderInGroup(CServiceManager* service, const char* group, const char* name, const char* address,
                                  int& groupId);
    // A camera, a recorder and an off-line camera at 127.0.50.2, .1 and .3; 0, or the first failing result.
    static int AddSampleDevices(CServiceManager* service);

    // The page's part of a screen grab: below the title and tab rows, above the status strip.
    static QImage PageArea(const QImage& screen);
    // The left of a screen grab, where a page's lists and tables start: black around the centred splash
    // screen, drawn once the main window is up.
    static QImage LeftStrip(const QImage& screen);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Valid() const { return m_oAppDir.isValid() && m_oTempDir.isValid(); }
    QString AppDir() const { return m_oAppDir.path(); }
    const QString& Password() const { return m_strPassword; }

    // With the service started: the start-up record of an automatic login as admin with this run's
    // password. 0, or the first failing result.
    int WriteAutoLogin() const;
    // Starts the service on this run's folder, logs admin in, runs the check's own work (may be empty),
    // writes the automatic login and stops the service again. 0, or the first failing result.
    int Prepare(const std::function<int(CServiceManager*)>& work = nullptr) const;
    // The administrator's main window opens with this one page, current ("LastOpenPage" and
    // "CurrentPage" of "config.ini"). 0, or the first failing result.
    int WriteOpenPage(int pageId) const;
    // The sample devices added and the page written as the one to open; 0, or the first failing result.
    int PrepareSamplesOnPage(int pageId) const;
    // Writes the device stand-in's simulation into the program folder under this name and points the
    // stand-in at it; 0, or the failure line's exit code.
    int WriteSimulation(const QString& name, const QByteArray& json) const;
    // 0, or the failure line's exit code.
    int CopyShipped(const QString& program);
    // The common start of a check: writes the simulation under simulationName (none when that is
    // empty), copies the shipped files in and runs prepare (the check's own preparation of the
    // program folder). 0, or the failure line's exit code.
    int SetUp(const QString& program, const QString& simulationName, const QByteArray& simulation,
              const std::function<int()>& prepare);
    // Starts the program on this run's folders; 0, or the failure line's exit code.
    int Start(const QString& program);
    // Starts the program and waits for its automatic login; 0, or the failure line's exit code.
    int StartLoggedIn(const QString& program);
    // Waits until a line the program logged since its last start matches the pattern, whose first group
    // is a whole number: that number, or -1 when the program ended or the bound passed first.
    long long WaitForLogNumber(const QString& pattern, int boundMs) const;
    bool Running() const { return m_oRun.state() != QProcess::NotRunning; }
    // Ends the program if it still runs.
    void End();

    // What a wait for a picture saw last.
    enum class Seen {
        Ready,       // what the wait was for
        Ended,       // the program ended (or there is no screen)
        OneColour,   // the part looked at never showed more than one colour
        NeverStill,  // drawn, but no grab was one that came before
        NotWanted,   // drawn and still, but never showing what the check wants
        NotPlaying,  // drawn, but the part looked at never changed between two grabs
    };
    // A few words for a failure line: "never still", "one colour", ...
    static const char* Describe(Seen seen);

    // Grabs the screen until the part of it the check looks at shows more than one colour, `wanted`
    // (when given) holds of the grab, and the screen has settled: the grab is one that came before
    // among the last few, so a screen that only blinks (an alarm mark) settles too, while one that
    // plays video never does. The last grab is in shot either way.
    Seen WaitForStillPicture(const std::function<QImage(const QImage&)>& part, int boundMs, QImage& shot,
                             const std::function<bool(const QImage&)>& wanted = nullptr) const;
    // Grabs the screen until the part looked at shows more than one colour in two grabs apartMs apart
    // that differ there, twice running: the window drawn and its video playing (a window coming up
    // changes once, not twice). The last grab is in shot either way.
    Seen WaitForPlayingPicture(const std::function<QImage(const QImage&)>& part, int boundMs, int apartMs,
                               QImage& shot) const;
    // Waits for a still picture of part, ends the program, saves the picture (in any case, for a look
    // at what went wrong) and checks that its page area shows more than one colour. notDrawn is the
    // failure when no still picture came within the bound; the line adds what was seen. 0, or the
    // failure line's exit code.
    int ShootStill(const std::function<QImage(const QImage&)>& part, int boundMs, const QString& picture,
                   const char* notDrawn);
    // Starts the program logged in and shoots the left strip still (ShootStill); 0, or the failure
    // line's exit code.
    int StartAndShootLeft(const QString& program, int boundMs, const QString& picture, const char* notDrawn);
    // The run set up (SetUp) with the simulation, the sample devices and the page to open, the program
    // started logged in and the left strip shot still; 0, or the failure line's exit code.
    int ShootSamplesOnPage(const QString& program, const QString& simulationName, const QByteArray& simulation,
                           int pageId, int boundMs, const QString& picture);
    // Waits for the program's log to tell an alarm was handled; 0, or (the program ended) the failure
    // line's exit code.
    int WaitForAlarmHandled(int boundMs);
    // Saves the picture, its folder made first; 0, or the failure line's exit code.
    int SavePicture(const QImage& shot, const QString& picture) const;

    // Prints why with the program's log; 1.
    int Fail(const char* why) const;
    // The same with what a wait saw: "<why>: <seen>".
    int Fail(const char* why, Seen seen) const;

    // Runs the event loop until the condition holds or the bound passes; the bound is stretched in
    // sanitizer builds (ScaledBound), so callers pass it plain.
    static bool WaitFor(const std::function<bool()>& condition, int boundMs);
    // Runs the event loop for about ms milliseconds.
    static void RunFor(int ms);

private:
    QByteArray ReadLog() const;

    const char* m_pTool;
    QTemporaryDir m_oAppDir;
    QTemporaryDir m_oTempDir;
    QString m_strPassword;
    QProcess m_oRun;
    // The log's size when the program was last started.
    qint64 m_nLogStart = 0;
};
