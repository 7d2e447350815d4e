#pragma once
// Network::NetworkPacketHandler: the protocol layer between the connection and the game.
//
// Receive thread: frames become packets (buildPacket), the threaded hook consumes some (large-packet
// joining), the rest are appended to the current packet list (addPacket). Any thread: connection events
// are appended to the current message list (addMessage). Main thread, once a frame (_update): gateway
// events, the messages, the request time-outs, the puzzle's completion, then the packets through the
// 33-entry handler table, where the game can put a handler before (replacing the built-in handling) or
// after the built-in one. Each pair of lists is swapped with one lock a frame and handled without a lock.
//
// The game derives PacketHandler from it and fills the abstract hooks.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/DataUtils.h"
#include "engine/object/Behaviour.h"
#include "net/codec/ByteArray.h"
#include "net/codec/ByteData.h"
#include "net/protocol/CustomTimeoutList.h"
#include "net/protocol/Packet.h"
#include "net/protocol/PacketID.h"
#include "net/protocol/PacketPool.h"
#include "net/protocol/Packets.h"
#include "net/transport/GatewayList.h"
#include "net/transport/ThreadedConnection.h"

namespace Network {

class GeneralPacketHandlerEvents;

// What has worked so far (a byte of flags).
enum class InternetAccessFlags : uint8_t { None = 0, DNS = 1, UDP = 2, TCP = 4, TLS = 8, Login = 16 };

class NetworkPacketHandler : public engine::Behaviour {
public:
    static constexpr int64_t VALID_USERID = 10;
    // The deepest nesting of large transfers inside large transfers that is joined.
    static constexpr int32_t kMaxLargeDepth = 4;
    // The largest large transfer accepted (announced total).
    static constexpr int64_t kMaxLargeTotal = int64_t{32} * 1024 * 1024;

    enum class MessageType : int32_t {
        None = 0,
        Encrypted = 1,
        Disconnected = 2,
        VersionOk = 3,
        Ping = 4,
        ConnectOkStartHandshake = 5,
        WaitingForMoreData = 6,
        UpdateRequired = 7,
        UdpReply = 8,
        TcpReply = 9,
        Max = 10,
    };
    struct Message {
        MessageType myType = MessageType::None;
        int64_t data = 0;
    };
    using DPingFinished = std::function<void(int64_t)>;
    struct PingWait {
        int64_t ticks = 0;
        DPingFinished finished;
    };
    using DHandlePacket = std::function<void(Packet&)>;
    struct PacketInfo {
        bool disableReceive = false;
        int32_t countSent = 0;
        int32_t bytesSent = 0;
        int32_t countReceived = 0;
        int32_t bytesReceived = 0;
        DHandlePacket handlerBefore;
        DHandlePacket handlerAfter;
    };

    NetworkPacketHandler();
    ~NetworkPacketHandler() override;

    static NetworkPacketHandler* instance() { return _instance; }
    static void ClearInstance() { _instance = nullptr; }

    // ---- slots filled by the game ----
    virtual void handleMessages(const std::vector<Message>& list) = 0;
    virtual bool isNetworkingEnabled() = 0;
    virtual int16_t networkVersion() = 0;
    // Must call _reset.
    virtual void reset() = 0;
    virtual int64_t getMainAccountId() = 0;
    virtual std::string getMainAccountPass() = 0;
    virtual int64_t getProjectUniqueId() = 0;
    virtual std::string clientConfigTypeToString(int16_t type) = 0;
    virtual void registerOk(PacketLoginClient& packet) = 0;
    virtual void loginFailed_wrongPass(PacketLoginClient& packet) = 0;
    virtual void loginOk(PacketLoginClient& packet) = 0;
    virtual void serverInMaintenanceMode(PacketLoginClient& packet) = 0;
    virtual void ClientConfigsApplied() {}
    // encrypted = false and the client shut down with state Disconnected.
    virtual void disconnect();
    // Receive thread: true when the packet was consumed here (the base joins large transfers).
    virtual bool HandlePacket_threaded(ThreadedConnection& connection, Packet& packet);
    // Picks the next gateway; false (logged) when there is none.
    virtual bool setNewServer();
    virtual void ApplyAllClientConfigsNow();
    virtual void ApplyAllClientConfigs();

    // ---- the game's creation, start and per-frame steps ----
    void init();
    void _start();
    void _update();
    void _reset();

    // ---- receive thread and other producers ----
    // The packet of a frame at `offset` of `buffer` (`bufferSize` bytes), or nothing for an id the client
    // does not read; marked invalid unless exactly the frame was read. Built in a recycled block of the
    // packet pool; it stays an ordinary heap packet for whoever keeps it.
    std::unique_ptr<Packet> buildPacket(const uint8_t* buffer, int32_t bufferSize, int32_t frameLength, int16_t packetId,
                                        int32_t offset) {
        if (buffer == nullptr || offset < 0 || frameLength < Packet::minLen ||
            static_cast<int64_t>(offset) + frameLength > bufferSize)
            return nullptr;
        m_bdRead.m_readData = std::span<const uint8_t>(buffer, static_cast<size_t>(bufferSize));
        m_bdRead.valid = true;
        m_bdRead.pos = offset;
        m_bdRead.len = offset + frameLength;
        std::unique_ptr<Packet> packet = readPacketOfId(packetId, frameLength, m_bdRead, &m_packetPool);
        if (packet == nullptr) return nullptr;
        if (!m_bdRead.valid || m_bdRead.pos != offset + frameLength) packet->m_valid = false;
        return packet;
    }
    // The threaded hook, then (unless it consumed the packet) the current packet list; inside a hand-over
    // batch the append waits for the batch's end.
    void addPacket(ThreadedConnection& connection, std::unique_ptr<Packet> packet);
    // Receive thread: a packet built and not handed over (invalid, or consumed by the threaded hook).
    void dropPacket(std::unique_ptr<Packet> packet) { m_packetPool.recycleReceiving(std::move(packet)); }
    // Receive thread: between begin and end (nested pairs count as one), packets handed over are
    // appended to the current list together, in order, with one lock when the outermost batch ends.
    // A batch also holds the receive side (the reader, the pool's receive lists) for its thread: the frame
    // cutters of two connections take turns.
    void beginHandOver() {
        m_receiveSide.lock();
        ++m_handOverDepth;
    }
    void endHandOver();
    void addMessage(MessageType type, int64_t data);
    // Writes a ping into the receive thread's own writer and sends it at once.
    bool sendPingThreaded(int64_t ticks, int64_t ticksServer);

    // ---- main thread ----
    void startConnecting();
    void startCheckingLoadBalancer();
    void applicationResumed();
    void startCheckingNetwork();
    bool canSendPackets() const;
    bool isLoggedIn() const;
    // Sends what the shared write buffer holds; the buffer is emptied either way.
    bool flushData();
    // A ping (0: now; with checkTicks a reserved value becomes 10,000,000) with an optional wait for its
    // pong; the flush's result, and the wait is dropped when nothing was sent.
    bool sendPing(int64_t ticks, DPingFinished callback, bool checkTicks);
    int64_t getTicksServer();
    int32_t GetServerTimeInIntFormatMinusEpoch();
    float elapsedSinceServerTicks(int64_t ticks);
    bool needToUpdate();
    ByteData& getByteDataRead() { return m_bdRead; }
    ByteData& getByteDataWrite() { return m_bdWrite; }
    static std::string packetIdToName(int32_t id) { return Network::packetIdToName(id); }
    void AddInternetAccessFlags(InternetAccessFlags flags);
    void packetSent(int16_t id, int32_t length) {
        (void)id;
        (void)length;
    }
    // The two-letter country code packed low byte first.
    static std::string UnpackIntCountryCode(int32_t value);

    // Built-in handling of one packet; true when it counts as handled.
    bool handlePacket(Packet& packet);
    void handlePacket_Pong(PacketPong& packet);

    // ---- state ----
    std::string userPassword;
    std::string userNick;
    int64_t facebookId = 0;
    int64_t googleId = 0;
    ByteData m_bdRead;
    ByteData m_bdWrite;
    std::shared_ptr<ByteArray> m_dataWrite;
    std::vector<PingWait> listPingWaits;
    float serverTime_accumulator = 0.0f;
    int64_t serverTime_ticksServer = 0;
    int64_t serverTime_epochTicks = 0;
    int16_t server_version = 0;
    int16_t server_versionLast = 0;
    int64_t sessionToken = 0;
    uint8_t internetAccessFlags = 0;
    std::atomic<bool> encrypted{false};
    int64_t userId = 0;
    std::atomic<bool> saveReceived{false};
    int64_t ticksStartedConnecting = 0;
    int64_t ticksSaveDataReceived = 0;
    bool registeredNow = false;
    bool configLoadedNow = false;
    std::string isoCountryCode;
    std::string firstSeenIsoCountryCode;
    // The receive thread's own: the large transfer being joined and its writer.
    std::unique_ptr<ByteArray> m_largePacketData;
    ByteData m_bdThreadedWrite;
    CustomTimeoutList customTimeoutList;
    std::vector<PacketInfo> packetInfos;
    std::unique_ptr<GatewayList> gatewayList;
    bool clientConfigsRequested = false;
    bool clientConfigsReceived = false;
    bool needToApplyClientConfigs = false;
    std::atomic<int32_t> clientConfigsWaitingForData{0};
    bool _waitingForClaimPromoCode = false;
    std::unique_ptr<GeneralPacketHandlerEvents> generalEvents;
    std::unique_ptr<DataUtils::AsyncPuzzleSolver> puzzleSolver;
    int32_t pingTotalMillis = 0;
    int32_t pingTotalCount = 0;
    int32_t queuedBytesOnServer = 0;
    std::string lastConnectedServerIp;

    // Lists (tests and diagnostics): how many packets and messages wait in the current lists.
    int32_t pendingPackets() const;
    int32_t pendingMessages() const;

protected:
    // The client-config sync and the data-protection and social-id handling of their own files.
    void handlePacket_ClientConfigs(PacketClientConfigs& packet);
    void handlePacket_ResolveSomeId(PacketResolveSomeId& packet);
    void handlePacket_GDPR(PacketGDPR& packet);
    void handlePacket_SomeLogin(PacketSomeLogin& packet);
    void checkSomeIdResolve();

private:
    // A list that producers fill under its own lock while it is current.
    template <class T>
    struct Handover {
        std::mutex monitor;
        std::vector<T> items;
        std::atomic<int32_t> size{0};
    };
    template <class T>
    static void append(std::atomic<Handover<T>*>& current, T&& item);
    // Makes the other list current under the current one's lock; the old one is the caller's alone.
    template <class T>
    static Handover<T>* swap(std::atomic<Handover<T>*>& current, Handover<T>& a, Handover<T>& b);

    void checkMessages();
    void handleBuiltInMessages(const std::vector<Message>& list);
    void checkPackets();
    void handlePackets(std::vector<std::unique_ptr<Packet>>& list);
    void dispatch(Packet& packet);
    // Main thread: the packets of a list it is done with go back to the pool; the list is emptied.
    void recyclePackets(std::vector<std::unique_ptr<Packet>>& list);
    void handleLarge(ThreadedConnection& connection, PacketLarge& packet);

    static inline NetworkPacketHandler* _instance = nullptr;

    Handover<Message> listMessages1, listMessages2;
    std::atomic<Handover<Message>*> listMessages{&listMessages1};
    Handover<std::unique_ptr<Packet>> unhandledPackets1, unhandledPackets2;
    std::atomic<Handover<std::unique_ptr<Packet>>*> unhandledPackets{&unhandledPackets1};
    // Receive thread: how deep the current large transfer sits inside others.
    int32_t m_largeDepth = 0;
    // Receive thread: held by the open hand-over batches (one thread's nested ones).
    std::recursive_mutex m_receiveSide;
    // Receive thread: the hand-over batch being collected and how many batches are open.
    std::vector<std::unique_ptr<Packet>> m_handOverBatch;
    int32_t m_handOverDepth = 0;
    // Blocks of the packets built here, recycled when the main thread is done with them.
    PacketPool m_packetPool;
    // Set by the reset on the main thread: the receive thread drops the transfer being joined.
    std::atomic<bool> m_dropLargePacketData{false};
};

}  // namespace Network
