#pragma once
// One ICMP echo request at a time, behind an interface so the update window can be driven
// by a stand-in in tests.

#include <QByteArray>
#include <QString>
#include <memory>

namespace rv318 {

struct EchoResult {
    enum Status {
        Replied,        // an echo reply came back; bytesReceived tells how much
        NoReply,        // nothing within the wait (or the network cannot reach the address)
        BadAddress,     // the host text is not an address a device can have
        NoPermission,   // the system does not let this program send echo requests
        Failed          // any other failure of the system's ICMP service
    };
    Status status = NoReply;
    int bytesReceived = 0;   // bytes of the echo reply; 0 unless Replied
    QString detail;          // the system's reason for a failure

    bool failed() const { return status == BadAddress || status == NoPermission || status == Failed; }
};

class EchoClient {
public:
    virtual ~EchoClient() = default;
    // Sends one IPv4 echo request (sequence 0) carrying `data` to the dotted address `host` and
    // waits up to `timeoutMs` for its reply. May be called from a worker thread, one call at a time.
    virtual EchoResult echo(const QString &host, const QByteArray &data, int timeoutMs) = 0;
};

// The system's echo service: on Linux an ICMP datagram socket where the system allows it, else a
// raw socket; on Windows the ICMP helper API.
std::unique_ptr<EchoClient> makeSystemEchoClient();

// The line that tells the user how to allow pinging (built-in text of entry Msg_Ping_Permission).
QString pingPermissionHint();

} // namespace rv318
