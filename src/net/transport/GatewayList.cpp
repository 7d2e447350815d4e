/*
 * Hands out known gateways in list order, remembering each pick so that repeated calls move on
 * until the tried list is cleared.
 */
#include "net/transport/GatewayList.h"

#include <algorithm>

namespace Network {

GatewayList::GatewayList(int16_t networkVersion, std::string hostDns, uint16_t gamePort)
    : networkVersion(networkVersion), hostDns(std::move(hostDns)), gamePort(gamePort) {
    events.reserve(4);
}

void GatewayList::Update(float dt, bool onHold) {
    (void)dt;
    (void)onHold;
}

std::optional<GatewayList::Gateway> GatewayList::getNextGateway(int16_t version) {
    (void)version;
    for (const Gateway& g : gateways) {
        // Matches on the IPv4 text alone, so an entry repeating an address with another port is
        // skipped.
        if (std::find(triedGateways.begin(), triedGateways.end(), g.ipv4) != triedGateways.end()) continue;
        triedGateways.push_back(g.ipv4);
        return g;
    }
    return std::nullopt;
}

void GatewayList::startDnsLookup(const std::string& host) {
    // Known and tried gateways stay as they are when the host changes.
    hostDns = host;
    ++dnsLookups;
}

}  // namespace Network
