#pragma once

#include <QString>
#include <QUrl>

// Addresses made from what a found device reported. The report is an unauthenticated network answer,
// so nothing is opened from it unless it is a plain IPv4 address and a real port.
class FoundDevAddress
{
public:
    static constexpr int kOk = 0;
    static constexpr int kErrAddress = 40;  // not a dotted IPv4 address in its usual form
    static constexpr int kErrPort = 41;     // not 1 to 65535

    // "http://<address>:<port>", the port written also when it is 80. The address must read back
    // unchanged as an IPv4 address ("1.2.3" and "010.1.1.1" do not); url is emptied on refusal.
    static int WebPageUrl(const QString& address, int port, QUrl& url);

    // The subnet mask offered for an address by its first number: 2 to 125 "255.0.0.0", 129 to 190
    // "255.255.0.0", anything else (a text that is not an address too) "255.255.255.0".
    static QString DefaultMask(const QString& address);
};
