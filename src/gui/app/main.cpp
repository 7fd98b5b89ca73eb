#include "gui/app/app_entry.h"
#include "gui/app/single_application.h"

#include <QApplication>
#include <QStyleFactory>
#include <QtDebug>

#include <csignal>

#include <pthread.h>

int main(int argc, char* argv[])
{
    // A write to a closed pipe or socket fails with an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    if (pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr) != 0) {
        qDebug() << "Block SIGPIPE";
    }

    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    SingleApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VyManager"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VYM_VERSION));
    // Only the main window's exit ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    return RunVyManager(app);
}
