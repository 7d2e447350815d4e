#pragma once
// What the protocol tests share: a dispatcher whose game hooks record, a connection that records what is
// sent, frames written by the packets themselves, and a fixture with a network client and the core's
// fixed clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/CoreTestFixture.h"
#include "engine/object/GameObject.h"
#include "net/codec/ByteArray.h"
#include "net/codec/ByteData.h"
#include "net/protocol/NetworkPacketHandler.h"
#include "net/protocol/Packets.h"
#include "net/transport/NetworkClient.h"
#include "net/transport/ThreadedConnection.h"

namespace net_test {

using Bytes = std::vector<uint8_t>;

// The frame a packet writes into an empty buffer.
inline Bytes Frame(Network::Packet& packet) {
    Network::ByteData w;
    w.m_data = std::make_shared<Network::ByteArray>(64);
    packet.write(w);
    return *w.m_data->ToArray(true);
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Records every send; sends succeed unless told otherwise.
class RecordingConnection : public Network::ThreadedConnection {
public:
    // Never started: no threads, nothing on the network.
    RecordingConnection() : ThreadedConnection("127.0.0.1", 9051, true, 0) { state = State::Encrypted; }
    bool sendData(const uint8_t* bytes, int32_t offset, int32_t length) override {
        std::lock_guard<std::mutex> lock(mutex);
        sends.emplace_back(bytes + offset, bytes + offset + length);
        return accept;
    }
    std::vector<Bytes> sent() {
        std::lock_guard<std::mutex> lock(mutex);
        return sends;
    }
    std::mutex mutex;
    std::vector<Bytes> sends;
    bool accept = true;
};

// The dispatcher with game hooks that count what they see.
class TestHandler : public Network::NetworkPacketHandler {
public:
    void Awake() override { init(); }
    void handleMessages(const std::vector<Message>& list) override {
        gameMessages += static_cast<int>(list.size());
        if (record)
            for (const Message& m : list) recorded.push_back(m.data);
    }
    bool isNetworkingEnabled() override { return true; }
    int16_t networkVersion() override { return 25; }
    void reset() override {
        ++resets;
        _reset();
    }
    int64_t getMainAccountId() override { return 0; }
    std::string getMainAccountPass() override { return {}; }
    int64_t getProjectUniqueId() override { return 0; }
    std::string clientConfigTypeToString(int16_t type) override { return std::to_string(type); }
    void registerOk(Network::PacketLoginClient&) override {}
    void loginFailed_wrongPass(Network::PacketLoginClient&) override {}
    void loginOk(Network::PacketLoginClient&) override {}
    void serverInMaintenanceMode(Network::PacketLoginClient&) override {}
    void disconnect() override {
        ++disconnects;
        NetworkPacketHandler::disconnect();
    }

    int gameMessages = 0;
    bool record = false;
    std::vector<int64_t> recorded;
    int resets = 0;
    int disconnects = 0;
};

class NetTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        client = engine::GameObject::Create("NetworkClient")->AddComponent<Network::NetworkClient>();
        connection = std::make_shared<RecordingConnection>();
        client->conThreaded = connection;
        client->connected = true;
        handler = engine::GameObject::Create("Network")->AddComponent<TestHandler>();
    }
    void TearDown() override {
        client = nullptr;
        CoreTest::TearDown();
    }
    // Encrypted, connected and logged in with the server's save: packets can be sent.
    void CanSend() {
        handler->encrypted = true;
        handler->saveReceived = true;
    }
    // Cuts `bytes` as the receive thread would.
    void Receive(const Bytes& bytes) {
        std::vector<uint8_t> buffer(Network::ThreadedConnection::initialBufferCapacity);
        std::copy(bytes.begin(), bytes.end(), buffer.begin());
        int32_t count = static_cast<int32_t>(bytes.size());
        int32_t capacity = static_cast<int32_t>(buffer.size());
        Network::ThreadedConnection::readPackets(*connection, count, buffer, capacity);
    }
    // One frame of the dispatcher with `dt` seconds of unscaled time.
    void Update(float dt = 0.1f) {
        Brisko::Base::MainBase::unscaledDeltaTime = dt;
        handler->_update();
    }

    Network::NetworkClient* client = nullptr;
    std::shared_ptr<RecordingConnection> connection;
    TestHandler* handler = nullptr;
};

}  // namespace net_test
