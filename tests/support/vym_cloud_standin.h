#pragma once

// The cloud service stand-in (cloud_standin.py) in its own process: a cloud port and a device web
// port on loopback, its state set and its journal read through one JSON line per command.

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include <string>

class CCloudStandIn
{
public:
    CCloudStandIn() = default;
    ~CCloudStandIn();

    CCloudStandIn(const CCloudStandIn&) = delete;
    CCloudStandIn& operator=(const CCloudStandIn&) = delete;

    // Starts the process and learns its ports; false when it does not come up within the bound.
    bool Start();
    // One command; the answer, or {"error": ...} when none came.
    QJsonObject Command(const QJsonObject& command);

    // "127.0.0.1:port": the host text the client is initialised with.
    std::string CloudHost() const;
    int WebPort() const { return m_nWebPort; }
    int CloudPort() const { return m_nCloudPort; }

    bool LoadSimulation(const QString& path);
    // A canned reply for matching requests (path "*" every path), times < 0 for ever.
    bool Script(const QString& method, const QString& path, int status, const QString& body, int times = -1,
                int delayMs = 0, int size = 0);
    QJsonArray Journal();
    bool Clear();

private:
    QProcess m_oProcess;
    int m_nCloudPort = 0;
    int m_nWebPort = 0;
};
