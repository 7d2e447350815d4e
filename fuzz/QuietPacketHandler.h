#pragma once
// The packet dispatcher with empty game hooks, for the protocol's fuzz targets: made once, never
// encrypted (so the main thread's frame drops what the receive side handed over).
#include <string>
#include <vector>

#include "core/MainBase.h"
#include "net/protocol/NetworkPacketHandler.h"

namespace tibbo::fuzz {

class QuietPacketHandler : public Network::NetworkPacketHandler {
public:
  void handleMessages(const std::vector<Message>&) override {}
  bool isNetworkingEnabled() override { return false; }
  int16_t networkVersion() override { return 25; }
  void reset() override { _reset(); }
  int64_t getMainAccountId() override { return 0; }
  std::string getMainAccountPass() override { return {}; }
  int64_t getProjectUniqueId() override { return 0; }
  std::string clientConfigTypeToString(int16_t) override { return {}; }
  void registerOk(Network::PacketLoginClient&) override {}
  void loginFailed_wrongPass(Network::PacketLoginClient&) override {}
  void loginOk(Network::PacketLoginClient&) override {}
  void serverInMaintenanceMode(Network::PacketLoginClient&) override {}
  // Counts what reaches the threaded hook (every frame cut, joined ones included).
  bool HandlePacket_threaded(Network::ThreadedConnection& connection, Network::Packet& packet) override {
    ++handedOver;
    return NetworkPacketHandler::HandlePacket_threaded(connection, packet);
  }
  int64_t handedOver = 0;

  // The handler, made the current instance.
  static QuietPacketHandler& Shared() {
    static QuietPacketHandler* handler = [] {
      auto* h = new QuietPacketHandler();
      h->init();
      return h;
    }();
    if (NetworkPacketHandler::instance() != handler) handler->init();
    return *handler;
  }
  // Drops everything waiting, as a frame of the main thread does while not encrypted.
  void Drain() {
    Brisko::Base::MainBase::unscaledDeltaTime = 0.0f;
    _update();
  }
};

}  // namespace tibbo::fuzz
