// The screenshot check: run under Xvfb, it prepares a program folder for an automatic login through
// the service facade, starts the real program on the same display, waits for the login, and saves a
// picture of the screen once the main window is drawn.
//
//   screenshot_check <program> <picture.png>
//
// 0 when the picture shows more than one colour; 1 when the program ends early, the login or the
// picture does not come within the bound, or the folder cannot be prepared.

#include "api/api_service.h"
#include "support/vym_picture.h"
#include "support/vym_program_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <iostream>

namespace {

constexpr int kPictureBoundMs = 30000;

// The check, once the command line is read and the run's folders are made.
int Check(ProgramRun& run, const QString& program, const QString& picture)
{
    if (const int ready = run.SetUp(program, QString(), QByteArray(), [&] { return run.Prepare(); }); ready != 0) {
        return ready;
    }
    if (const int started = run.StartLoggedIn(program); started != 0) {
        return started;
    }

    // A drawn window: more than one colour, and a picture that comes again.
    QImage shot;
    const ProgramRun::Seen seen =
        run.WaitForStillPicture([](const QImage& screen) { return screen; }, kPictureBoundMs, shot);
    const bool stillRunning = run.Running();
    run.End();
    if (!stillRunning) {
        return run.Fail("the program ended before its window was drawn");
    }
    // Saved in any case, for a look at what went wrong.
    if (const int saved = run.SavePicture(shot, picture); saved != 0) {
        return saved;
    }
    if (seen != ProgramRun::Seen::Ready) {
        return run.Fail("the window was not drawn", seen);
    }
    std::cout << "screenshot saved: " << picture.toStdString() << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return ProgramRun::RunCheck(argc, argv, "screenshot check", "screenshot_check <program> <picture.png>", Check);
}
