/*
 * Drives threaded connections from the per-frame Update: tryConnecting picks the address family,
 * addConnection starts an attempt, and checkManualThreadingConnections moves an encrypted attempt
 * into conThreaded or hands ended ones to retire. The attempt and retired lists have no lock and
 * belong to the main thread, while conThreaded is atomic so that sendData can read it from other
 * threads. With manualThreading off, connecting, checking and sending go to ServerConnection
 * instead. The later methods judge server certificates against built-in ones and learn a NAT64
 * prefix, from which setNewServer builds an IPv6 address for a gateway that has none.
 */
#include "net/transport/NetworkClient.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "core/Log.h"
#include "core/MainBase.h"
#include "core/StringExtensions.h"
#include "core/Tools.h"
#include "data/FeatureOnOff.h"
#include "data/Settings.h"
#include "net/protocol/NetworkPacketHandler.h"
#include "net/transport/ServerConnection.h"
#include "platform/net/IpAddress.h"

namespace Network {

namespace {

using platform::tls::Certificate;

// Null while there is no Settings instance, so callers must test the result; familyDisabled then
// treats both address families as enabled.
const FeatureOnOff* Features() {
    const Settings* settings = Settings::instance();
    return settings != nullptr ? settings->featuresAsset.get() : nullptr;
}

// Without a handler the message is dropped, not kept for later.
void Post(NetworkPacketHandler::MessageType type, int64_t data) {
    if (NetworkPacketHandler* handler = NetworkPacketHandler::instance()) handler->addMessage(type, data);
}

// Adds to a value another thread may reset meanwhile (the reset wins).
void AddSeconds(std::atomic<float>& value, float dt) {
    // A failed exchange reloads `current`, so the sum is formed again from the new value. If 5.0
    // is read and another thread stores 0 before the exchange, the result is 0 + dt and not 5.0 +
    // dt.
    float current = value.load();
    while (!value.compare_exchange_weak(current, current + dt)) {
    }
}

std::string Describe(const Certificate& c) {
    return " subject " + c.Subject() + " issuer " + c.Issuer() + " expires " + c.NotAfter();
}

}  // namespace

NetworkClient::NetworkClient() = default;

NetworkClient::~NetworkClient() {
    // The exchange clears instance_ only when it still points to this object, so destroying a
    // rejected duplicate leaves the real instance registered. `self` is a separate variable
    // because a failed exchange overwrites it.
    NetworkClient* self = this;
    instance_.compare_exchange_strong(self, nullptr);
    // Without the instance the connections' threads end after their current pass.
    closeAllConnectionAttempts(State::Stopped);
    // closeAllConnectionAttempts leaves the current connection in conThreaded for a later frame to
    // drop. No further frame comes here, so it is taken out and stopped directly.
    if (std::shared_ptr<ThreadedConnection> con = conThreaded.exchange(nullptr)) con->stop();
    for (const std::shared_ptr<ThreadedConnection>& a : listThreadedConnectionAttempts) a->stop();
    for (const std::shared_ptr<ThreadedConnection>& r : retired) r->stop();
    listThreadedConnectionAttempts.clear();
    retired.clear();
}

void NetworkClient::Awake() {
    NetworkClient* expected = nullptr;
    // The first object to get here becomes the instance. A failed exchange puts the registered
    // pointer into `expected`, so a second Awake on the same object passes, while another object
    // destroys itself before it sets up any state.
    if (!instance_.compare_exchange_strong(expected, this) && expected != this) {
        Log::WriteError("multiple instances");
        engine::Object::Destroy(gameObject());
        return;
    }
    // The working ports start from the scene's values and hold until setNewServer replaces them.
    _hostGamePort = hostGamePort;
    _hostGamePort6 = hostGamePort6;
    ticksLastAlive = Tools::getTicks();
    // These four switches are set here whatever they held before, so a different value has to be
    // assigned after Awake to have an effect.
    certCheck_RemoteCertificateNotAvailable = true;
    certCheck_RemoteCertificateChainErrors = true;
    certCheck_RemoteCertificateNameMismatch = true;
    certCheck_Expired = true;
    listThreadedConnectionAttempts.reserve(4);
    retired.reserve(8);
}

void NetworkClient::OnDestroy() {
    // Gives up the instance pointer ahead of the destructor, again only if it is this object's
    // own. The destructor's exchange then simply finds nothing to clear.
    NetworkClient* self = this;
    instance_.compare_exchange_strong(self, nullptr);
}

// ---- per frame ----

void NetworkClient::Update() {
    // The cleanup below walks `retired` from the back, because erasing an element shifts those
    // behind it and a forward walk would skip one.
    const float dt = Brisko::Base::MainBase::unscaledDeltaTime;
    // Connections whose threads have ended are let go of (their join does not wait).
    for (size_t i = retired.size(); i-- > 0;)
        if (!retired[i]->alive()) retired.erase(retired.begin() + static_cast<std::ptrdiff_t>(i));
    if (manualThreading)
        checkManualThreadingConnections(dt);
    else
        ServerConnection::checkConnections(*this);
    // The connection checks above run even when the schedule is stopped, so an open connection
    // still gets its pings, its timeout and its cleanup. What follows concerns new attempts only.
    if (!checkingNetworkStatus.load()) return;
    // The timer also runs while connected and while on hold. After a connection that lasted a
    // minute, the 5 s have long passed, so the retry can follow in the very frame that drops it.
    timeSinceLastConnectTry += dt;
    if (onHold()) return;
    if (manualThreading && timeSinceLastConnectTry > 5.0f && conThreaded.load() == nullptr) {
        // Reset before the list is looked at, so a full list costs another 5 s wait. With two
        // attempts listed, a try that starts both families brings the list to four, the capacity
        // reserved in Awake.
        timeSinceLastConnectTry = 0.0f;
        if (listThreadedConnectionAttempts.size() <= 2) tryConnecting();
    }
}

// Takes over the caller's reference. Update releases it once alive() is false, so a thread that is
// still winding down does not hold up the frame.
void NetworkClient::retire(std::shared_ptr<ThreadedConnection> connection) {
    if (connection == nullptr) return;
    connection->stop();
    retired.push_back(std::move(connection));
}

void NetworkClient::setCurrent(std::shared_ptr<ThreadedConnection> connection) {
    std::printf("net encrypted %s %d\n", connection->getIp().c_str(), connection->getPort());
    std::fflush(stdout);
    // Read before the move on the next line leaves `connection` null.
    const int64_t started = connection->ticksStart.load();
    // The pointer is stored before `connected` is raised, so a thread that sees the flag newly set
    // also finds the connection.
    conThreaded.store(std::move(connection));
    connected = true;
    Post(NetworkPacketHandler::MessageType::Encrypted, started);
}

void NetworkClient::dropCurrent() {
    // Taking the pointer out atomically makes a repeated call return at the null test, so
    // Disconnected is posted once for an adopted connection. Between this line and the clearing of
    // `connected`, another thread can see the flag set with no connection, which is why sendData
    // tests for null itself.
    std::shared_ptr<ThreadedConnection> con = conThreaded.exchange(nullptr);
    if (con == nullptr) return;
    con->close();
    connected = false;
    std::printf("net disconnected %s %d\n", con->getIp().c_str(), con->getPort());
    std::fflush(stdout);
    retire(std::move(con));
    Post(NetworkPacketHandler::MessageType::Disconnected, 0);
}

void NetworkClient::checkManualThreadingConnections(float dt) {
    if (std::shared_ptr<ThreadedConnection> con = conThreaded.load()) {
        const State state = con->getState();
        if (state != State::Stopped && state != State::Disconnected && con->alive()) {
            con->timeSinceLastPingAttempt += dt;
            AddSeconds(con->timeSinceLastAlive, dt);
            // The counters are in seconds and the limits in milliseconds. With 25000 and 60000, a
            // silent connection is pinged at about 25 s and 50 s and dropped at about 60 s. The
            // timeout is looked at only in frames that send no ping, so timeUntilPing must stay
            // longer than a frame.
            if (con->timeSinceLastPingAttempt * 1000.0f >= static_cast<float>(timeUntilPing)) {
                con->timeSinceLastPingAttempt = 0.0f;
                if (NetworkPacketHandler* handler = NetworkPacketHandler::instance())
                    handler->sendPing(Tools::getTicks(), nullptr, true);
            } else if (con->timeSinceLastAlive.load() * 1000.0f >= static_cast<float>(TimeoutEncrypted)) {
                dropCurrent();
            }
        }
        // Loaded again because the timeout branch may just have dropped the connection. The state
        // is read again too, since the connection's own threads can change it at any moment; this
        // is also where a connection closed by closeAllConnectionAttempts is finally dropped.
        con = conThreaded.load();
        if (con != nullptr) {
            const State now = con->getState();
            if (now == State::Stopped || now == State::Disconnected || !con->alive()) dropCurrent();
        }
    }
    // Walks from the back so that erasing is harmless to the indices still to come. It also means
    // the newest attempt is seen first: if two are encrypted in the same frame, the one added
    // later is adopted and the other is closed.
    for (size_t i = listThreadedConnectionAttempts.size(); i-- > 0;) {
        // A copy of the pointer, not a reference, because the list element is erased before the
        // attempt is handed on.
        std::shared_ptr<ThreadedConnection> attempt = listThreadedConnectionAttempts[i];
        const State state = attempt->getState();
        if (!attempt->alive() || state == State::Stopped || state == State::Disconnected) {
            listThreadedConnectionAttempts.erase(listThreadedConnectionAttempts.begin() + static_cast<std::ptrdiff_t>(i));
            retire(std::move(attempt));
        } else if (state == State::Encrypted) {
            listThreadedConnectionAttempts.erase(listThreadedConnectionAttempts.begin() + static_cast<std::ptrdiff_t>(i));
            if (conThreaded.load() == nullptr) {
                setCurrent(std::move(attempt));
            } else {
                attempt->close();
                retire(std::move(attempt));
            }
        }
    }
}

// ---- the schedule ----

void NetworkClient::startCheckingNetwork() {
    // A second call while checking is already on returns here, so it neither resets the timer nor
    // starts another attempt.
    if (checkingNetworkStatus.exchange(true)) return;
    timeSinceLastConnectTry = 0.0f;
    tryConnecting();
}

void NetworkClient::stopCheckingNetwork() {
    checkingNetworkStatus = false;
    // Makes the next tryConnecting ask the packet handler for a gateway. Open connections and
    // running attempts are left as they are.
    serverSet = false;
}

bool NetworkClient::familyDisabled(bool ipv6) const {
    const FeatureOnOff* features = Features();
    return features != nullptr && (ipv6 ? features->disable_ipv6 : features->disable_ipv4);
}

bool NetworkClient::tryConnecting() {
    if (!manualThreading) return ServerConnection::tryConnecting(*this);
    ++connectingToNetwork;
    // A family counts as usable until its first try at this gateway. Once neither is usable, the
    // handler is asked for another gateway, and setNewServer sets both counters back to 0.
    const bool usable4 = !hostDNS.empty() && tried_ipv4 == 0 && !familyDisabled(false);
    const bool usable6 = !hostDNS6.empty() && tried_ipv6 == 0 && !familyDisabled(true);
    if (!serverSet || (!usable4 && !usable6)) {
        NetworkPacketHandler* handler = NetworkPacketHandler::instance();
        if (handler == nullptr || !handler->setNewServer()) {
            Log::WriteError("no gateway available?");
            // When no new gateway is to be had but an address is still known, the old gateway is
            // tried again, provided serverSet holds.
            if (hostDNS.empty() && hostDNS6.empty()) return false;
        }
    }
    if (!serverSet) return false;
    const bool possible6 = isIPv6Available() && !hostDNS6.empty();
    const bool possible4 = isIPv4Available() && !hostDNS.empty();
    // The host fields must already hold IP literals, as no name is looked up here; addConnection
    // refuses text that does not parse as an address.
    if (noDNSCheck != 1) {
        Log::WriteError("noDNSCheck == 0 not implemented");
        return false;
    }
    bool try6 = false, try4 = false;
    if (possible6 && possible4) {
        if (tryIPv4andIPv6Simultaneous == 1) {
            try6 = true;
            try4 = true;
            // With IPv6 preferred, the first round (0 and 0 tries) sends IPv6 alone. The next
            // round (IPv4 0, IPv6 1) fails this test, so both families start together.
            if (tryIPv6First == 1 && tried_ipv4 >= tried_ipv6) {
                try4 = false;
                otherGatewayAddressNotTried = true;
            }
        } else {
            otherGatewayAddressNotTried = true;
            // Alternates the families. Without the IPv6 preference, counts of 0 and 0 choose IPv4,
            // then IPv4 1 against IPv6 0 chooses IPv6. With the preference, 0 and 0 choose IPv6,
            // then IPv4 0 against IPv6 1 chooses IPv4.
            if ((tryIPv6First != 1 || tried_ipv4 < tried_ipv6) && tried_ipv6 >= tried_ipv4)
                try4 = true;
            else
                try6 = true;
        }
    } else if (possible6) {
        try6 = true;
    } else if (possible4) {
        try4 = true;
    } else {
        return false;
    }
    if (try6) {
        ++tried_ipv6;
        // Once the IPv6 attempt has started, the result is true whatever becomes of the IPv4 one.
        // If IPv6 cannot start, IPv4 is still tried below when it was chosen as well.
        if (addConnection(hostDNS6, _hostGamePort)) {
            if (try4) {
                ++tried_ipv4;
                addConnection(hostDNS, _hostGamePort);
            }
            return true;
        }
        if (!try4) return false;
    }
    ++tried_ipv4;
    return addConnection(hostDNS, _hostGamePort);
}

int32_t NetworkClient::countMatchingThreadedConnectionAttempts(const std::string& address, uint16_t port) const {
    return static_cast<int32_t>(std::count_if(listThreadedConnectionAttempts.begin(), listThreadedConnectionAttempts.end(),
                                              [&](const std::shared_ptr<ThreadedConnection>& a) {
                                                  return a->getIp() == address && a->getPort() == port;
                                              }));
}

bool NetworkClient::addConnection(const std::string& address, uint16_t port) {
    if (!platform::IpAddress::Parse(address)) {
        Log::WriteError("parse failed " + stringExtensions::ToStringQuoted(address));
        return false;
    }
    // Three attempts to the same target already in the list count as success, so the caller does
    // not take the limit for a failure.
    if (countMatchingThreadedConnectionAttempts(address, port) > 2) return true;
    auto attempt = std::make_shared<ThreadedConnection>(address, port, encrypted == 1, simulateDelayMillis);
    // Listed only after its start succeeded; a failed attempt is released on return.
    if (!attempt->start()) return false;
    listThreadedConnectionAttempts.push_back(std::move(attempt));
    return true;
}

void NetworkClient::setNewServer(const std::string& ipv4, uint16_t port4, const std::string& ipv6, uint16_t port6) {
    hostDNS = ipv4;
    hostDNS6 = ipv6;
    _hostGamePort = port4;
    _hostGamePort6 = port6;
    otherGatewayAddressNotTried = false;
    serverSet = true;
    // Zeroed so that both families get a turn at the new gateway before tryConnecting asks for the
    // next one.
    tried_ipv4 = 0;
    tried_ipv6 = 0;
    if (ipv6.empty() && !ipv4.empty()) {
        // prefixKnown, prefix and suffix are read under one lock, since a discovery thread may be
        // replacing them. createIPv6_EmbeddedIPv4 takes no lock itself, so it can be called while
        // this one is held.
        std::lock_guard<std::mutex> lock(lockIPv6);
        if (prefixKnown) hostDNS6 = createIPv6_EmbeddedIPv4(networkIPv6Prefix, networkIPv6Suffix, ipv4);
    }
}

void NetworkClient::checkInternetAddressesAvailable() {
    // No network interface is examined: both counts are set to 1, and only a feature switch takes
    // one to 0 afterwards. As each availability query starts with this call, rely on its return
    // value and not on a count left by an earlier query.
    possiblyInternetIPv6Addresses = 1;
    possiblyInternetIPv4Addresses = 1;
}

bool NetworkClient::isIPv6Available() {
    checkInternetAddressesAvailable();
    if (familyDisabled(true)) possiblyInternetIPv6Addresses = 0;
    return possiblyInternetIPv6Addresses.load() > 0;
}

bool NetworkClient::isIPv4Available() {
    checkInternetAddressesAvailable();
    if (familyDisabled(false)) possiblyInternetIPv4Addresses = 0;
    return possiblyInternetIPv4Addresses.load() > 0;
}

// ---- sending and shutting down ----

bool NetworkClient::sendData(const uint8_t* bytes, int32_t length) {
    if (!manualThreading) return ServerConnection::sendData(*this, bytes, length);
    // The local shared pointer keeps the connection object alive for the whole call, even if the
    // main thread drops it meanwhile.
    std::shared_ptr<ThreadedConnection> con = conThreaded.load();
    if (con == nullptr) {
        Log::WriteErrorThreaded("no connection open. Cannot send data");
        return false;
    }
    return con->sendData(bytes, 0, length);
}

void NetworkClient::shutdownSocket(State next) {
    // Cleared at once, whereas conThreaded keeps its pointer until the next per-frame check, which
    // also posts Disconnected.
    connected = false;
    closeAllConnectionAttempts(next);
}

void NetworkClient::closeAllConnectionAttempts(State next) {
    (void)next;  // the threaded connections close into Disconnected and end Stopped
    for (std::shared_ptr<ThreadedConnection>& attempt : listThreadedConnectionAttempts) {
        attempt->close();
        retire(std::move(attempt));
    }
    // The loop has moved the pointers out, so the list holds only null entries by now, which the
    // per-frame check would dereference.
    listThreadedConnectionAttempts.clear();
    // The current connection is dropped by the next per-frame check.
    if (std::shared_ptr<ThreadedConnection> con = conThreaded.load()) {
        con->close();
        con->stop();
    }
}

void NetworkClient::zombifySocket() {
    // Only sets a request flag, and only on an encrypted connection; in other cases the state's
    // number is logged, with NotConnected standing for no connection.
    std::shared_ptr<ThreadedConnection> con = conThreaded.load();
    if (con != nullptr && con->getState() == State::Encrypted) {
        con->wantToZombify = true;
    } else {
        Log::WriteErrorThreaded("socket in bad state to zombify " +
                                std::to_string(static_cast<int32_t>(con != nullptr ? con->getState() : State::NotConnected)));
    }
}

int32_t NetworkClient::queuedWrites() const {
    std::shared_ptr<ThreadedConnection> con = conThreaded.load();
    return con != nullptr ? con->queuedBytes() : 0;
}

std::string NetworkClient::getConnectedServerIp() const {
    std::shared_ptr<ThreadedConnection> con = conThreaded.load();
    return con != nullptr ? con->getIp() : std::string();
}

int32_t NetworkClient::timeSinceLastAlive() const {
    // 10,000 ticks make a millisecond, so a difference of 25,000,000 gives 2500. The absolute
    // value keeps the result positive if the clock was set back.
    const int64_t ms = std::abs(Tools::getTicks() - ticksLastAlive) / 10000;
    // The cast would overflow from 2^31 ms on, about 24.8 days, so larger values are capped.
    return ms >= int64_t{1} << 31 ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(ms);
}

// ---- the TLS server name ----

void NetworkClient::setHostDNSUnresolved(const std::string& name) {
    std::lock_guard<std::mutex> lock(serverNameLock);
    hostDNSUnresolved = name;
}

void NetworkClient::setHostDNSUnresolvedOverride(const std::string& name) {
    std::lock_guard<std::mutex> lock(serverNameLock);
    hostDNSUnresolvedOverride = name;
}

std::string NetworkClient::tlsServerName() const {
    std::lock_guard<std::mutex> lock(serverNameLock);
    // Returned by value, so the caller's copy stays valid after the lock is released. An empty
    // override counts as not set.
    return hostDNSUnresolvedOverride.empty() ? hostDNSUnresolved : hostDNSUnresolvedOverride;
}

// ---- certificates ----

std::vector<Certificate> NetworkClient::builtInCertificates() {
    std::lock_guard<std::mutex> lock(lock_certificates);
    // The parsed certificates are reused until one of the PEM texts differs from the text they
    // came from. The lock covers both the comparison and the parsing, because several receive
    // threads may ask at once.
    if (!certsGenerated || certsRootText != builtInRootPem || certsIntermediateText != builtInIntermediatePem) {
        certsRootText = builtInRootPem;
        certsIntermediateText = builtInIntermediatePem;
        cert_root = Certificate::FromPem(certsRootText);
        cert_intermediate = Certificate::FromPem(certsIntermediateText);
        certsGenerated = true;
    }
    std::vector<Certificate> out;
    // Empty certificates are left out. With neither available the list is empty, and
    // ValidateCertificateChain then fails.
    if (cert_intermediate) out.push_back(cert_intermediate);
    if (cert_root) out.push_back(cert_root);
    return out;
}

bool NetworkClient::certValidation_tls1_0(const Certificate& certificate, const std::vector<Certificate>& chain,
                                          uint32_t policyErrors) {
    using namespace platform::tls;
    if (policyErrors == PolicyNone && !certCheck_AlwaysUseHardcodedBackupCertificates) return true;
    bool builtInCheck = certCheck_AlwaysUseHardcodedBackupCertificates;
    uint32_t errors = policyErrors;
    // A missing certificate or a chain error reported by the platform is not final: the bits are
    // cleared and the built-in certificates decide instead. The other bits are still judged first,
    // so a chain error together with a name mismatch is refused before the built-in check while
    // the name switch is on.
    if ((errors & (RemoteCertificateNotAvailable | RemoteCertificateChainErrors)) != 0) {
        errors &= ~(RemoteCertificateNotAvailable | RemoteCertificateChainErrors);
        builtInCheck = true;
    }
    if ((errors & RemoteCertificateNameMismatch) != 0) {
        if (certCheck_RemoteCertificateNameMismatch) {
            Log::WriteErrorThreaded("RemoteCertificateNameMismatch" + Describe(certificate));
            return false;
        }
        errors &= ~RemoteCertificateNameMismatch;
    }
    // Bits not handled above end in refusal, so a new kind of policy error is rejected until code
    // for it is added.
    if (errors != PolicyNone) {
        Log::WriteErrorThreaded("Unhandled certificate errors " + std::to_string(errors) + Describe(certificate));
        return false;
    }
    if (!builtInCheck) return true;
    const bool strict = certCheck_RemoteCertificateNotAvailable && certCheck_RemoteCertificateChainErrors;
    if (chain.empty() || certificate.empty()) {
        Log::WriteErrorThreaded("null chain" + Describe(certificate));
        return !strict;
    }
    const bool ok = ValidateCertificateChain(builtInCertificates(), certificate, chain, nullptr,
                                             certCheck_Expired ? VerifyNone : VerifyIgnoreTime, true);
    return ok || !strict;
}

bool NetworkClient::ValidateCertificateChain(const std::vector<Certificate>& trusted, const Certificate& server,
                                             const std::vector<Certificate>& sent, std::vector<Certificate>* builtChain,
                                             uint32_t extraFlags, bool print) {
    using namespace platform::tls;
    const size_t count = static_cast<size_t>(std::count_if(trusted.begin(), trusted.end(), [](const Certificate& c) { return !c.empty(); }));
    // Without a non-empty trusted certificate there is no anchor, so the check fails before any
    // chain is built.
    if (count == 0) {
        if (print) Log::WriteErrorThreaded("bad input. null false countCerts " + std::to_string(trusted.size()));
        return false;
    }
    const ChainResult result = VerifyChain(server, sent, trusted, VerifyPartialChain | extraFlags);
    // Filled in on failure too, so callers must go by the return value and not by whether a chain
    // came back.
    if (builtChain != nullptr) *builtChain = result.chain;
    bool ok = result.ok && !result.chain.empty();
    if (ok) {
        std::vector<std::vector<uint8_t>> keys;
        for (const Certificate& t : trusted)
            if (!t.empty()) keys.push_back(t.PublicKeyDer());
        // With server, intermediate and root in the chain, the walk starts at index 1, so the keys
        // of the intermediate and the root must both be among the trusted ones; trusting the root
        // alone is not enough. A chain of one starts at 0, so the server's own key must match.
        // Keys are compared, not whole certificates, so one reissued with the same key passes this
        // step.
        for (size_t i = result.chain.size() > 1 ? 1 : 0; ok && i < result.chain.size(); ++i) {
            const std::vector<uint8_t> key = result.chain[i].PublicKeyDer();
            ok = !key.empty() && std::find(keys.begin(), keys.end(), key) != keys.end();
        }
    }
    if (!ok && print) {
        std::string text = "Certificate chain failed " + std::to_string(result.chain.size()) + " elements";
        if (!result.error.empty()) text += " (" + result.error + ")";
        for (const Certificate& c : result.chain) {
            if (c.empty()) {
                text += "\nsubject null issuer null serial null";
                continue;
            }
            text += "\nsubject '" + c.Subject() + "' issuer '" + c.Issuer() + "' serial '" + c.SerialNumber() +
                    "' expires '" + c.NotAfter() + "'";
        }
        Log::WriteErrorThreaded(text);
    }
    return ok;
}

// ---- NAT64 ----

bool NetworkClient::isIPv6WellKnownIPv4Translation(const std::array<uint8_t, 16>& ipv6) {
    for (size_t i = 0; i < 4; ++i)
        if (ipv6[i] != WellKnownIPv6Prefix[i]) return false;
    // Reached only when the first four bytes match, so the log line marks an address that starts
    // like the well-known prefix but differs within its 96 bits.
    for (size_t i = 4; i < 12; ++i) {
        if (ipv6[i] != 0) {
            Log::WriteErrorThreaded("index " + std::to_string(i) + " was not zero " + std::to_string(ipv6[i]));
            return false;
        }
    }
    return true;
}

bool NetworkClient::checkIPv4EmbeddedInIPv6(const std::array<uint8_t, 4>& ipv4, const std::array<uint8_t, 16>& ipv6) {
    // RFC 6052 keeps bits 64 to 71 zero, so an address with anything else in byte 8 is ruled out
    // before the lock is taken.
    if (ipv6[8] != 0) return false;
    std::lock_guard<std::mutex> lock(lockIPv6);
    // The well-known prefix settles the matter alone; the last four bytes are not compared with
    // `ipv4`.
    if (isIPv6WellKnownIPv4Translation(ipv6)) {
        networkIPv6Prefix.assign(WellKnownIPv6Prefix.begin(), WellKnownIPv6Prefix.end());
        networkIPv6Suffix.clear();
        prefixKnown = true;
        return true;
    }
    // The prefix lengths /32, /40, /48, /56, /64 and /96 of RFC 6052: the embedded address starts at
    // the prefix's end and steps over byte 8.
    for (const size_t position : {4, 5, 6, 7, 8, 12}) {
        // For a 5-byte prefix the loop compares bytes 5, 6 and 7, steps over 8 and ends with byte
        // 9. The shortest prefix is tried first and the first match wins.
        size_t at = position;
        bool match = true;
        for (size_t k = 0; k < 4 && match; ++k) {
            if (at == 8) ++at;
            match = ipv6[at] == ipv4[k];
            ++at;
        }
        if (!match) continue;
        networkIPv6Prefix.assign(ipv6.begin(), ipv6.begin() + static_cast<std::ptrdiff_t>(position));
        // What follows the embedded address (RFC 6052 leaves it zero) is kept, so that synthesis rebuilds
        // the same layout.
        networkIPv6Suffix.clear();
        // After a 5-byte prefix the address ends at byte 9, so bytes 10 to 15 are kept. After a
        // 12-byte prefix it reaches byte 15 and nothing is left to keep.
        if (position < 12)
            for (size_t i = at; i < 16; ++i) networkIPv6Suffix.push_back(ipv6[i]);
        prefixKnown = true;
        return true;
    }
    return false;
}

std::string NetworkClient::createIPv6_EmbeddedIPv4(const Bytes& prefix, const Bytes& suffix, const std::string& ipv4Text) {
    const std::optional<platform::IpAddress> v4 = platform::IpAddress::ParseIPv4(ipv4Text);
    // Twelve prefix bytes and four address bytes fill the 16 exactly; a longer prefix would make
    // the writes below run past the array.
    if (!v4 || prefix.size() > 12) {
        Log::WriteErrorThreaded("ip parse failed " + ipv4Text);
        return {};
    }
    std::array<uint8_t, 16> out{};
    std::copy(prefix.begin(), prefix.end(), out.begin());
    size_t at = prefix.size();
    // Byte 8 (bits 64 to 71) stays zero when the prefix does not cover it.
    auto step = [&]() {
        if (at == 8 && prefix.size() <= 8) ++at;
    };
    // A 5-byte prefix puts the address at bytes 5, 6, 7 and 9, an 8-byte one at 9 to 12, and a
    // 12-byte one at 12 to 15 with no step.
    for (size_t k = 0; k < 4; ++k) {
        step();
        out[at++] = v4->bytes[k];
    }
    for (size_t i = 0; i < suffix.size(); ++i) {
        step();
        if (at > 15) {
            Log::WriteErrorThreaded("network suffix oob. index " + std::to_string(i) + " suffix len " +
                                    std::to_string(suffix.size()) + " prefix len " + std::to_string(prefix.size()));
            break;
        }
        out[at++] = suffix[i];
    }
    return platform::IpAddress::FromIPv6Bytes(out).ToString();
}

bool NetworkClient::checkIPv4Embedded(const std::vector<std::string>& gatewayIPv4s, const std::string& queriedIPv6) {
    const std::optional<platform::IpAddress> queried = platform::IpAddress::Parse(queriedIPv6);
    if (!queried || queried->family != platform::IpAddress::Family::IPv6) {
        Log::WriteErrorThreaded("ip6 parse failed " + queriedIPv6);
        return false;
    }
    {
        // The earlier network's findings are dropped first, so a query without a match leaves no
        // prefix behind. The block ends before the loop because checkIPv4EmbeddedInIPv6 locks the
        // same non-recursive mutex and would otherwise deadlock.
        std::lock_guard<std::mutex> lock(lockIPv6);
        possibleTranslatedIPv4.assign(queried->bytes.begin(), queried->bytes.end());
        networkIPv6Prefix.clear();
        networkIPv6Suffix.clear();
        prefixKnown = false;
    }
    for (const std::string& text : gatewayIPv4s) {
        const std::optional<platform::IpAddress> v4 = platform::IpAddress::ParseIPv4(text);
        if (!v4) {
            Log::WriteErrorThreaded("gw ip4 parse failed " + text);
            // One unreadable gateway text does not end the search; the remaining ones are still
            // compared.
            continue;
        }
        if (checkIPv4EmbeddedInIPv6({v4->bytes[0], v4->bytes[1], v4->bytes[2], v4->bytes[3]}, queried->bytes)) return true;
    }
    return false;
}

NetworkClient::Bytes NetworkClient::networkPrefix() const {
    // Returns a copy made under the lock. Prefix and suffix are fetched by separate calls, so a
    // discovery thread may change them in between.
    std::lock_guard<std::mutex> lock(lockIPv6);
    return networkIPv6Prefix;
}

NetworkClient::Bytes NetworkClient::networkSuffix() const {
    std::lock_guard<std::mutex> lock(lockIPv6);
    return networkIPv6Suffix;
}

}  // namespace Network
