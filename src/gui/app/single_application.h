#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QLocalServer;
class QLockFile;

// The application object of the program: one copy runs per executable name and user. A later copy
// connects to the running one's local socket, which brings the running copy's main window forward,
// and ends.
class SingleApplication : public QApplication
{
    Q_OBJECT

public:
    SingleApplication(int& argc, char** argv);
    ~SingleApplication() override;

    // True when another copy answered, or holds the instance lock: this copy must end.
    bool isRunning() const { return m_running; }

    // The window brought forward when another copy starts; none until one is registered.
    void SetMainWindow(QWidget* window);
    QWidget* GetMainWindow() const { return m_mainWindow; }

    // The socket's full path; empty when this copy runs without the guard.
    const QString& GetServerName() const { return m_serverName; }
    // The socket's file name for a program file: its file name and the user id.
    static QString ServerNameOf(const QString& programFile);
    // The lock file's name beside the socket.
    static QString LockFileNameOf(const QString& serverName);
    // The folder of the socket and the lock, one only this user may enter: XDG_RUNTIME_DIR when it
    // is the user's own with no rights for others, else a folder of the user's own in the temporary
    // folder, made when missing. Empty when neither is safe: names another user can take first
    // would let that user stop the program.
    static QString InstanceFolder();

public Q_SLOTS:
    void newLocalConnection();

Q_SIGNALS:
    // A later copy has connected and been handled.
    void anotherCopyStarted();

private:
    void CheckInstance();

    QPointer<QWidget> m_mainWindow;
    bool m_running = false;
    QLocalServer* m_server = nullptr;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
};
