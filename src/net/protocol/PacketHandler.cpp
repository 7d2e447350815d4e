/*
 * Passes the component's lifecycle calls to the inherited dispatcher and answers whether
 * networking is switched on.
 */
#include "net/protocol/PacketHandler.h"

#include "data/Settings.h"

void PacketHandler::Awake() { init(); }

void PacketHandler::Start() { _start(); }

void PacketHandler::Update() { _update(); }

void PacketHandler::OnDestroy() {
    // Another handler may be the registered one; destroying this one must then leave it in place.
    if (Network::NetworkPacketHandler::instance() == this) Network::NetworkPacketHandler::ClearInstance();
}

bool PacketHandler::isNetworkingEnabled() {
    const Settings* settings = Settings::instance();
    // Missing settings or a missing features asset count as networking off.
    const FeatureOnOff* features = settings != nullptr ? settings->featuresAsset.get() : nullptr;
    return features != nullptr && features->networking;
}

bool PacketHandler::sendPacket_SaveData(Network::PacketSaveDataPelo& packet, bool flush) {
    (void)packet;
    (void)flush;
    ++saveDataRefused;
    return false;
}

bool PacketHandler::SendPacket_SharedData(const Network::PacketSharedData& packet, bool flush) {
    (void)packet;
    (void)flush;
    ++sharedDataRefused;
    return false;
}
