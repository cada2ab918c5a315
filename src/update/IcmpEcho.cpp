/*
 * Sends a single ICMP echo request to an IPv4 device address and reports what came back as an
 * EchoResult. Both platform clients first refuse any host that parseDottedIPv4 or isDeviceAddress
 * rejects, so no name is ever resolved. On Windows the ICMP helper API sends the request and
 * matches the reply. Elsewhere the packet is built by hand and sent on a datagram socket, or on a
 * raw socket if that fails, and packets are read until a matching reply comes or the wait runs
 * out. makeSystemEchoClient picks the client at compile time.
 */
#include "IcmpEcho.h"

#include "IpText.h"
#include "common/LangAdded.h"
#include "common/LangTable.h"

#include <QRandomGenerator>

#include <chrono>
#include <vector>

#ifdef Q_OS_WIN
#  include <winsock2.h>
#  include <ws2tcpip.h>
#  include <iphlpapi.h>
#  include <icmpapi.h>
#else
#  include <arpa/inet.h>
#  include <cerrno>
#  include <cstring>
#  include <netinet/in.h>
#  include <poll.h>
#  include <sys/socket.h>
#  include <unistd.h>
#endif

namespace rv318 {

QString pingPermissionHint()
{
    // Uses the built-in text, so the hint is available without a LangTable.
    return builtinLangText(Msg_Ping_Permission);
}

namespace {

EchoResult result(EchoResult::Status status, const QString &detail = QString(), int bytes = 0)
{
    EchoResult r;
    r.status = status;
    r.detail = detail;
    r.bytesReceived = bytes;
    return r;
}

#ifdef Q_OS_WIN

class WindowsEchoClient final : public EchoClient {
public:
    EchoResult echo(const QString &host, const QByteArray &data, int timeoutMs) override
    {
        const std::optional<uint32_t> address = parseDottedIPv4(host);
        if (!address || !isDeviceAddress(*address))
            return result(EchoResult::BadAddress, QStringLiteral("not a device address: ") + host);
        // Each call opens and closes its own handle, so no state is kept between calls.
        HANDLE icmp = IcmpCreateFile();
        if (icmp == INVALID_HANDLE_VALUE)
            return result(EchoResult::Failed, QStringLiteral("IcmpCreateFile failed: %1").arg(GetLastError()));
        // The reply buffer holds the reply record, the echoed data and room for an ICMP error.
        std::vector<char> reply(sizeof(ICMP_ECHO_REPLY) + static_cast<size_t>(data.size()) + 8 + 64);
        const DWORD count = IcmpSendEcho(icmp, htonl(*address), const_cast<char *>(data.constData()),
                                         static_cast<WORD>(data.size()), nullptr, reply.data(),
                                         static_cast<DWORD>(reply.size()), static_cast<DWORD>(timeoutMs));
        // Read before IcmpCloseHandle, which may change the last error.
        const DWORD lastError = GetLastError();
        IcmpCloseHandle(icmp);
        if (count == 0) {
            // IP_STATUS codes (timed out, unreachable, ...) mean no answer; anything else is a fault.
            if (lastError >= IP_STATUS_BASE && lastError <= IP_STATUS_BASE + 100)
                return result(EchoResult::NoReply);
            return result(EchoResult::Failed, QStringLiteral("IcmpSendEcho failed: %1").arg(lastError));
        }
        const auto *echoReply = reinterpret_cast<const ICMP_ECHO_REPLY *>(reply.data());
        if (echoReply->Status != IP_SUCCESS)
            return result(EchoResult::NoReply);
        // The 8 bytes of ICMP header are added so the count matches the socket client, which
        // counts header plus data.
        return result(EchoResult::Replied, QString(), 8 + static_cast<int>(echoReply->DataSize));
    }
};

#else

class SocketEchoClient final : public EchoClient {
public:
    EchoResult echo(const QString &host, const QByteArray &data, int timeoutMs) override
    {
        const std::optional<uint32_t> address = parseDottedIPv4(host);
        if (!address || !isDeviceAddress(*address))
            return result(EchoResult::BadAddress, QStringLiteral("not a device address: ") + host);

        // A datagram socket needs no privilege where net.ipv4.ping_group_range admits us.
        bool raw = false;
        // The datagram socket is tried first; only if it cannot be opened is a raw socket tried.
        int fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
        if (fd < 0) {
            raw = true;
            fd = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
        }
        if (fd < 0) {
            const int e = errno;
            // A refusal on either socket is reported as a missing permission rather than as a
            // fault.
            if (e == EPERM || e == EACCES)
                return result(EchoResult::NoPermission, QString::fromLocal8Bit(std::strerror(e)));
            return result(EchoResult::Failed, QString::fromLocal8Bit(std::strerror(e)));
        }
        // Closes the socket on every return below.
        struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{fd};

        // A random identifier, so that a raw socket can tell its own reply from other programs'
        // replies; the sequence bytes 6 and 7 stay zero.
        const uint16_t id = static_cast<uint16_t>(QRandomGenerator::global()->generate());
        std::vector<unsigned char> packet(8 + static_cast<size_t>(data.size()), 0);
        packet[0] = 8;   // echo request
        packet[4] = static_cast<unsigned char>(id >> 8);
        packet[5] = static_cast<unsigned char>(id & 0xFF);
        std::memcpy(packet.data() + 8, data.constData(), static_cast<size_t>(data.size()));
        // The checksum is computed while bytes 2 and 3 are still zero, then stored high byte
        // first.
        const uint16_t sum = checksum(packet);
        packet[2] = static_cast<unsigned char>(sum >> 8);
        packet[3] = static_cast<unsigned char>(sum & 0xFF);

        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(*address);
        if (::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to) < 0)
            return sendOrReceiveFailure(errno);

        using Clock = std::chrono::steady_clock;
        // The deadline is fixed once, so looping after EINTR or after a packet that is not ours
        // does not lengthen the wait.
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        unsigned char buffer[2048];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return result(EchoResult::NoReply);
            pollfd p{fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(left));
            if (ready < 0) {
                if (errno == EINTR)
                    continue;
                return result(EchoResult::Failed, QString::fromLocal8Bit(std::strerror(errno)));
            }
            if (ready == 0)
                return result(EchoResult::NoReply);
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &fromLength);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                    continue;
                return sendOrReceiveFailure(errno);
            }
            // Packets from any other host are skipped.
            if (from.sin_addr.s_addr != to.sin_addr.s_addr)
                continue;
            // Raw sockets (and datagram sockets on some systems) hand over the IP header too.
            size_t offset = 0;
            if ((raw || (buffer[0] >> 4) == 4) && n >= 20)
                offset = static_cast<size_t>(buffer[0] & 0x0F) * 4;
            // A packet too short to hold an ICMP header after that offset is skipped.
            if (static_cast<size_t>(n) < offset + 8)
                continue;
            const unsigned char *icmp = buffer + offset;
            // Type 0 and code 0 mark an echo reply.
            const bool echoReply = icmp[0] == 0 && icmp[1] == 0;
            const bool sequenceZero = icmp[6] == 0 && icmp[7] == 0;
            // The kernel matches the identifier of a datagram socket; a raw socket sees every reply.
            const bool ours = !raw || (icmp[4] == (id >> 8) && icmp[5] == (id & 0xFF));
            if (echoReply && sequenceZero && ours)
                return result(EchoResult::Replied, QString(), static_cast<int>(static_cast<size_t>(n) - offset));
        }
    }

private:
    // One's-complement sum of 16-bit big-endian words; an odd last byte is padded with a zero low
    // byte. The carries are folded back in until 16 bits remain: 0x1FFFE becomes 0xFFFF, whose
    // complement is 0.
    static uint16_t checksum(const std::vector<unsigned char> &bytes)
    {
        uint32_t sum = 0;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            sum += (static_cast<uint32_t>(bytes[i]) << 8) | bytes[i + 1];
        if (bytes.size() % 2)
            sum += static_cast<uint32_t>(bytes.back()) << 8;
        while (sum >> 16)
            sum = (sum & 0xFFFF) + (sum >> 16);
        return static_cast<uint16_t>(~sum);
    }

    static EchoResult sendOrReceiveFailure(int e)
    {
        // An address the network cannot reach is a device that does not answer.
        if (e == ENETUNREACH || e == EHOSTUNREACH || e == ENETDOWN || e == EHOSTDOWN || e == ECONNREFUSED)
            return result(EchoResult::NoReply);
        return result(EchoResult::Failed, QString::fromLocal8Bit(std::strerror(e)));
    }
};

#endif

} // namespace

std::unique_ptr<EchoClient> makeSystemEchoClient()
{
#ifdef Q_OS_WIN
    return std::make_unique<WindowsEchoClient>();
#else
    return std::make_unique<SocketEchoClient>();
#endif
}

} // namespace rv318
