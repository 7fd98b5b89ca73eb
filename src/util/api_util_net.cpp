/*
 * Converts IPv4 addresses between dotted text and 32-bit values, checks addresses and masks, lists
 * the machine's interface addresses and turns host names into address text. Name lookups go
 * through a replaceable resolver held in an atomic pointer; it starts as a getaddrinfo lookup, and
 * SetHostResolver swaps it, with null restoring the default. ToStrIp takes its value in network
 * byte order as stored in sin_addr, while ToULongIp returns host byte order, and ToNetIp swaps
 * between the two.
 */
#include "util/api_util.h"

#include "common/api_log.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {

// Reentrant lookup of the first IPv4 address of a name.
int SystemHostResolver(const std::string& name, std::string& out)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return 1;
    }
    int result = 1;
    // Only the first IPv4 entry is used. If none qualifies, result stays 1 and out is untouched;
    // the list is freed on both paths.
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addr != nullptr && a->ai_addrlen >= sizeof(sockaddr_in)) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            out = CCommonUtil::ToStrIp(in->sin_addr.s_addr);
            result = 0;
            break;
        }
    }
    freeaddrinfo(found);
    return result;
}

std::atomic<CCommonUtil::HostResolverFn> gfnHostResolver{&SystemHostResolver};

// Four decimal numbers from 0 to 255 joined by "." and nothing after them (what a scan of
// "%d%c%d%c%d%c%d%c" accepts with exactly seven items), parsed without overflow.
bool IsDottedAddress(const std::string& text)
{
    const char* next = text.c_str();
    for (int part = 0; part < 4; ++part) {
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(next, &end, 10);
        if (end == next || errno == ERANGE || value < 0 || value > 255) {
            return false;
        }
        next = end;
        if (part < 3) {
            if (*next != '.') {
                return false;
            }
            ++next;
        }
    }
    return *next == '\0';
}

}  // namespace

std::string CCommonUtil::ToStrIp(unsigned int address)
{
    in_addr in{};
    in.s_addr = address;
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &in, text, sizeof(text)) == nullptr) {
        VYM_ERROR("inet_ntoa(ip:0x%x) failed", address);
        return "0.0.0.0";
    }
    return text;
}

unsigned int CCommonUtil::ToULongIp(const std::string& text)
{
    // inet_aton keeps the classic rule: short forms and octal or hexadecimal parts.
    in_addr in{};
    if (inet_aton(text.c_str(), &in) == 0) {
        return 0xFFFFFFFFu;
    }
    return ntohl(in.s_addr);
}

unsigned int CCommonUtil::ToNetIp(unsigned int address)
{
    // Reverses the four bytes, so 0x0A000001 becomes 0x0100000A; applying it twice returns the
    // input.
    return ((address & 0xFFu) << 24) | ((address & 0xFF00u) << 8) | ((address >> 8) & 0xFF00u) | (address >> 24);
}

// Always returns 1. A dotted address is copied as is, a resolved name gives its first IPv4
// address, and a name that fails to resolve is copied unchanged, so out is always overwritten.
int CCommonUtil::NameToIp(const std::string& name, std::string& out)
{
    if (IsDottedAddress(name)) {
        out = name;
        return 1;
    }
    std::string resolved;
    const HostResolverFn resolver = gfnHostResolver.load();
    out = resolver(name, resolved) == 0 ? resolved : name;
    return 1;
}

CCommonUtil::HostResolverFn CCommonUtil::SetHostResolver(HostResolverFn resolver)
{
    // A null argument reinstalls the getaddrinfo lookup rather than storing null, so NameToIp can
    // always call through the pointer. The previous resolver is returned.
    return gfnHostResolver.exchange(resolver != nullptr ? resolver : &SystemHostResolver);
}

int CCommonUtil::IsHostIpAddr(unsigned int address)
{
    const unsigned int first = address >> 24;
    const unsigned int last = address & 0xFFu;
    return first != 0 && first != 127 && first <= 223 && last != 0 && last != 255 ? 1 : 0;
}

int CCommonUtil::IsSubnetMask(unsigned int mask)
{
    // A mask is a run of one bits from the top: shifting left never makes it larger.
    while (mask != 0) {
        const unsigned int shifted = mask << 1;
        // A zero bit above a one bit makes the shifted value grow. For 0xFF00FF00, eight shifts
        // give 0x00FF0000 and the next gives the larger 0x01FE0000, so it returns 0; zero and
        // 0xFFFFFF00 return 1.
        if (shifted > mask) {
            return 0;
        }
        mask = shifted;
    }
    return 1;
}

int CCommonUtil::IsSameNetSegment(unsigned int first, unsigned int second, unsigned int mask)
{
    return (first & mask) == (second & mask) ? 1 : 0;
}

void CCommonUtil::GetAllIpAddr(std::vector<std::string>& addresses)
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        VYM_ERROR("getifaddrs failed");
        return;
    }
    // Appends to addresses without clearing them first. Entries with no address or a non-IPv4
    // family are skipped, as are loopback addresses whose first octet is 127 once converted to
    // host order.
    for (const ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next) {
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        const unsigned int address = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr;
        if ((ntohl(address) >> 24) == 127) {
            continue;
        }
        addresses.push_back(ToStrIp(address));
    }
    freeifaddrs(interfaces);
}
