#pragma once
// Network::NetworkClient: the game's single connection to a gateway, a component of the boot scene's
// network object. It runs connection attempts over IPv4 and IPv6 on a fixed retry schedule, adopts the
// first attempt that completes its TLS handshake, keeps it alive with pings and drops it after 60 s of
// silence, offers the send entry point and shuts everything down on request. It holds the NAT64 state
// that lets an IPv6-only network reach IPv4 gateways and judges every server certificate.
//
// Main thread: the per-frame step, the attempts, the gateway and the shutdown calls. Receive threads:
// sendData (threaded pings), the certificate check and the TLS server name. Discovery threads: the NAT64
// fields (under lockIPv6) and the server-name override (under its own lock).
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "net/transport/ThreadedConnection.h"
#include "platform/net/Certificate.h"

namespace Network {

class NetworkPacketHandler;

class NetworkClient : public engine::Behaviour {
public:
    using State = ThreadedConnection::State;
    using Bytes = std::vector<uint8_t>;

    // Why new attempts are held back. A reload's hold ends when the reloaded game starts connecting; the
    // others last for the process.
    enum HoldReason : uint8_t { HoldQuit = 1, HoldReload = 2, HoldDataDeletion = 4 };

    static constexpr int64_t PacketPingValidTicksMin = 10000000;
    static constexpr int64_t PingTicks_sendMoreLargePacketData = 1;
    static constexpr int64_t PingTicks_closeConnection = 2;
    static constexpr int32_t TimeoutEncrypted = 60000;
    static constexpr int32_t GeneralAssets_NetworkClientChanges_2 = 2;
    // The NAT64 well-known prefix 64:ff9b::/96.
    static constexpr std::array<uint8_t, 12> WellKnownIPv6Prefix{0x00, 0x64, 0xFF, 0x9B, 0, 0, 0, 0, 0, 0, 0, 0};

    NetworkClient();
    ~NetworkClient() override;
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    static NetworkClient* instance() { return instance_.load(); }

    void Awake() override;
    // The per-frame step with the frame's unscaled time.
    void Update() override;
    void OnDestroy() override;

    // ---- the schedule ----
    void startCheckingNetwork();
    void stopCheckingNetwork();
    // Starts attempts to the current or next gateway; false when none could start.
    bool tryConnecting();
    void setNewServer(const std::string& ipv4, uint16_t port4, const std::string& ipv6, uint16_t port6);
    // An attempt to the address (an IP literal) and port, unless three to it are alive.
    bool addConnection(const std::string& address, uint16_t port);
    int32_t countMatchingThreadedConnectionAttempts(const std::string& address, uint16_t port) const;

    // ---- holds ----
    void hold(HoldReason reason) { holds.fetch_or(reason); }
    void endHold(HoldReason reason) { holds.fetch_and(static_cast<uint8_t>(~reason)); }
    bool onHold() const { return holds.load() != 0; }

    // ---- sending and shutting down ----
    // Hands game bytes to the current connection; without one logs "no connection open. Cannot send data"
    // and gives false. Any thread.
    bool sendData(const uint8_t* bytes, int32_t length);
    // Drops the current connection and every attempt, leaving them in `next`.
    void shutdownSocket(State next = State::Stopped);
    void closeAllConnectionAttempts(State next);
    void zombifySocket();
    // Bytes queued on the current connection and not yet taken by its send thread.
    int32_t queuedWrites() const;

    // ---- accessors ----
    std::string getConnectedServerIp() const;
    std::shared_ptr<ThreadedConnection> getThreadedCon() const { return conThreaded.load(); }
    const std::vector<std::shared_ptr<ThreadedConnection>>& attempts() const { return listThreadedConnectionAttempts; }
    // ms since ticksLastAlive, or the int32 maximum.
    int32_t timeSinceLastAlive() const;
    void checkInternetAddressesAvailable();
    bool isIPv6Available();
    bool isIPv4Available();

    // ---- the TLS server name (any thread) ----
    void setHostDNSUnresolved(const std::string& name);
    void setHostDNSUnresolvedOverride(const std::string& name);
    // The override when set, else the service host name.
    std::string tlsServerName() const;

    // ---- certificates (receive threads) ----
    // The verdict on a server certificate from the platform's findings (policy-error flags).
    bool certValidation_tls1_0(const platform::tls::Certificate& certificate,
                               const std::vector<platform::tls::Certificate>& chain, uint32_t policyErrors);
    // The chain built for `server` (with `sent` as intermediates) must verify with `trusted` as anchors
    // and each of its elements (the server's own exempt when there are more) carry a trusted public key.
    static bool ValidateCertificateChain(const std::vector<platform::tls::Certificate>& trusted,
                                         const platform::tls::Certificate& server,
                                         const std::vector<platform::tls::Certificate>& sent,
                                         std::vector<platform::tls::Certificate>* builtChain, uint32_t extraFlags,
                                         bool print);

    // ---- NAT64 ----
    // Whether `ipv6` embeds `ipv4` behind a NAT64 prefix; stores the prefix and suffix found.
    bool checkIPv4EmbeddedInIPv6(const std::array<uint8_t, 4>& ipv4, const std::array<uint8_t, 16>& ipv6);
    static bool isIPv6WellKnownIPv4Translation(const std::array<uint8_t, 16>& ipv6);
    // The IPv6 text of `ipv4Text` behind `prefix` (RFC 6052's layout: byte 8 stays 0 for prefixes
    // shorter than 96 bits), followed by `suffix`; empty when the text is no IPv4 address.
    static std::string createIPv6_EmbeddedIPv4(const Bytes& prefix, const Bytes& suffix, const std::string& ipv4Text);
    // The queried IPv6 address of a load-balancer reply and its gateways' IPv4 texts (a request thread).
    bool checkIPv4Embedded(const std::vector<std::string>& gatewayIPv4s, const std::string& queriedIPv6);
    Bytes networkPrefix() const;
    Bytes networkSuffix() const;

    // ---- scene fields ----
    bool quitting = false;
    bool serverSet = false;
    uint8_t encrypted = 1;
    bool manualThreading = true;
    int32_t simulateDelayMillis = 0;
    uint8_t noDNSCheck = 1;
    uint8_t tryIPv6First = 0;
    uint8_t tryIPv4andIPv6Simultaneous = 0;
    std::atomic<int32_t> tried_ipv4{0};
    std::atomic<int32_t> tried_ipv6{0};
    bool otherGatewayAddressNotTried = false;
    // The service host name (empty: no server ships); after setNewServer the gateway's IPv4 text.
    std::string hostDNS;
    std::string hostDNS6;
    bool certCheck_RemoteCertificateNotAvailable = true;
    bool certCheck_RemoteCertificateChainErrors = true;
    bool certCheck_RemoteCertificateNameMismatch = true;
    bool certCheck_Expired = true;
    bool certCheck_AlwaysUseHardcodedBackupCertificates = false;
    bool certCheck_IgnoreAllErrors = false;
    uint16_t hostGamePort = 9051;
    uint16_t hostGamePort6 = 9053;
    uint16_t _hostGamePort = 9051;
    uint16_t _hostGamePort6 = 9053;
    // The built-in root and intermediate certificates (PEM; empty: none, so the built-in check refuses).
    std::string builtInRootPem;
    std::string builtInIntermediatePem;
    // The PEM file the platform's verification trusts; empty: the system's store.
    std::string platformTrustFile;
    int32_t timeUntilPing = 25000;

    // ---- state ----
    std::atomic<bool> checkingNetworkStatus{false};
    int32_t connectingToNetwork = 0;
    int64_t ticksLastAlive = 0;
    // Seconds since the last scheduled try; 1000 forces a try at once.
    float timeSinceLastConnectTry = 0.0f;
    // A connection is established and encrypted; the dispatcher sends only while it is set.
    std::atomic<bool> connected{false};
    // The adopted connection (read by other threads).
    std::atomic<std::shared_ptr<ThreadedConnection>> conThreaded;
    static inline std::atomic<int32_t> possiblyInternetIPv6Addresses{0};
    static inline std::atomic<int32_t> possiblyInternetIPv4Addresses{0};

    template <class F>
    static void Fields(F& f) {
        f("manualThreading", &NetworkClient::manualThreading)("simulateDelayMillis", &NetworkClient::simulateDelayMillis)(
            "noDNSCheck", &NetworkClient::noDNSCheck)("tryIPv6First", &NetworkClient::tryIPv6First)(
            "tryIPv4andIPv6Simultaneous", &NetworkClient::tryIPv4andIPv6Simultaneous)("hostDNS", &NetworkClient::hostDNS)(
            "hostGamePort", &NetworkClient::hostGamePort)("hostGamePort6", &NetworkClient::hostGamePort6)(
            "certCheck_AlwaysUseHardcodedBackupCertificates",
            &NetworkClient::certCheck_AlwaysUseHardcodedBackupCertificates)(
            "certCheck_IgnoreAllErrors", &NetworkClient::certCheck_IgnoreAllErrors)(
            "builtInRootPem", &NetworkClient::builtInRootPem)("builtInIntermediatePem",
                                                             &NetworkClient::builtInIntermediatePem)(
            "platformTrustFile", &NetworkClient::platformTrustFile)("timeUntilPing", &NetworkClient::timeUntilPing);
    }

private:
    void checkManualThreadingConnections(float dt);
    // Stops a connection and keeps it until its threads have ended (joined then, without waiting).
    void retire(std::shared_ptr<ThreadedConnection> connection);
    void dropCurrent();
    void setCurrent(std::shared_ptr<ThreadedConnection> connection);
    bool familyDisabled(bool ipv6) const;
    // The built-in certificates, read again when their text changed.
    std::vector<platform::tls::Certificate> builtInCertificates();

    static inline std::atomic<NetworkClient*> instance_{nullptr};

    std::atomic<uint8_t> holds{0};
    std::vector<std::shared_ptr<ThreadedConnection>> listThreadedConnectionAttempts;
    std::vector<std::shared_ptr<ThreadedConnection>> retired;

    mutable std::mutex serverNameLock;
    std::string hostDNSUnresolved;
    std::string hostDNSUnresolvedOverride;

    mutable std::mutex lockIPv6;
    Bytes possibleTranslatedIPv4;
    Bytes networkIPv6Prefix;
    Bytes networkIPv6Suffix;
    bool prefixKnown = false;

    std::mutex lock_certificates;
    bool certsGenerated = false;
    std::string certsRootText, certsIntermediateText;
    platform::tls::Certificate cert_root, cert_intermediate;
};

}  // namespace Network
