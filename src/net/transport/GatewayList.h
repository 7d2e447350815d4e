#pragma once
// Network::GatewayList: gateway discovery (DNS, load balancers, gateway pings) and the choice of the
// next gateway to connect to.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Network {

// TODO(stub): discovery itself (DNS lookup, load-balancer queries, ping sweeps, the tried list's rules).
// What is here is the dispatcher's view: the event queue, the load-balancer switch and a list of known
// gateways handed out in order.
class GatewayList {
public:
    enum class Event : int32_t { UpdateRequired = 0, FirstPingReceived = 1, AllPingsReceived = 2, LoadBalancerDone = 3 };

    struct Gateway {
        std::string ipv4;
        uint16_t port4 = 0;
        std::string ipv6;
        uint16_t port6 = 0;
    };

    GatewayList(int16_t networkVersion, std::string hostDns, uint16_t gamePort);
    virtual ~GatewayList() = default;

    void Update(float dt, bool onHold);
    // The next gateway not tried yet for this network version, or none.
    virtual std::optional<Gateway> getNextGateway(int16_t networkVersion);

    void startDnsLookup(const std::string& host);
    const std::string& getHostDns() const { return hostDns; }
    void startCheckingLoadBalancer() { checkingLoadBalancer = true; }
    void stopCheckingLoadBalancer() { checkingLoadBalancer = false; }
    bool isCheckingLoadBalancer() const { return checkingLoadBalancer; }
    void applicationResumed() {}
    // Whether the load-balancer query runs a ping sweep, and dropping its pending TCP query.
    bool isPingSweepRunning() const { return pingSweepRunning; }
    void dropPendingTcpQuery() { pendingTcpQuery = false; }
    void clearTriedGateways() { triedGateways.clear(); }

    int16_t networkVersion = 0;
    std::string hostDns;
    uint16_t gamePort = 9051;
    uint16_t alternateUdpPort = 443;
    // Events for the dispatcher, in order; it empties the list each frame.
    std::vector<Event> events;
    std::vector<Gateway> gateways;
    std::vector<std::string> triedGateways;
    bool checkingLoadBalancer = false;
    bool pingSweepRunning = false;
    bool pendingTcpQuery = false;
    int32_t dnsLookups = 0;
};

}  // namespace Network
