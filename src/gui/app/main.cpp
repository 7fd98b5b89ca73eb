#include "api/api_log.h"
#include "api/api_service.h"
#include "gui/common/gui_meta_types.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>

int main(int argc, char* argv[])
{
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VyManager"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VYM_VERSION));
    RegisterGuiMetaTypes();

    CServiceManager* service = CServiceManager::GetInstance();
    // A configuration imported by the previous run takes effect before anything reads it.
    service->TakeImportCfgEffect();
    if (service->StartupService() != 0) {
        VYM_FATAL("service starup failed");
        return 1;
    }
    VYM_INFO("VyManager %s started in %s", qPrintable(QCoreApplication::applicationVersion()),
             qPrintable(QCoreApplication::applicationDirPath()));

    // Log records reach the file when the main loop delivers them: leave once the queue is done.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int result = app.exec();
    service->CleanupService();
    return result;
}
