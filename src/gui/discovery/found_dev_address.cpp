/*
 * Builds a device's web page URL only from an address that reads back as the same IPv4 text and a
 * port from 1 to 65535. Also picks the subnet mask offered for an address from its first number.
 */
#include "gui/discovery/found_dev_address.h"

#include <QAbstractSocket>
#include <QHostAddress>

namespace {
constexpr int kLowestPort = 1;
constexpr int kHighestPort = 65535;
}  // namespace

int FoundDevAddress::WebPageUrl(const QString& address, int port, QUrl& url)
{
    // The URL is cleared first, so every refusal leaves it empty.
    url = QUrl();
    QHostAddress host;
    // setAddress also takes shortened and octal-looking forms: only the canonical text is ours.
    if (!host.setAddress(address) || host.protocol() != QAbstractSocket::IPv4Protocol || host.toString() != address) {
        return kErrAddress;
    }
    if (port < kLowestPort || port > kHighestPort) {
        return kErrPort;
    }
    url.setScheme(QStringLiteral("http"));
    url.setHost(host.toString());
    url.setPort(port);
    return kOk;
}

QString FoundDevAddress::DefaultMask(const QString& address)
{
    const QString first = address.section(QLatin1Char('.'), 0, 0);
    bool number = false;
    const int octet = first.toInt(&number);
    if (number && octet >= 2 && octet <= 125) {
        return QStringLiteral("255.0.0.0");
    }
    if (number && octet >= 129 && octet <= 190) {
        return QStringLiteral("255.255.0.0");
    }
    return QStringLiteral("255.255.255.0");
}
