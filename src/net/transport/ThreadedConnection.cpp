/*
 * Runs one connection as a state machine: the receive thread performs one step per pass according
 * to `state`, and a failure on either thread mostly just stores Disconnected, which that loop
 * turns into a closed socket. Incoming bytes go from the socket to readBytes, through the TLS
 * client into `buffer`, and from there as frames to the packet handler. Outgoing bytes go from
 * sendData into the buffer being filled, which the send thread swaps out, encrypts into writeBytes
 * and sends. Without TLS both paths skip the stream, and Encrypted then simply means ready for
 * game bytes.
 */
#include "net/transport/ThreadedConnection.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "core/Log.h"
#include "core/MainBase.h"
#include "core/Tools.h"
#include "net/protocol/NetworkPacketHandler.h"
#include "net/protocol/Packets.h"
#include "net/transport/NetworkClient.h"

namespace Network {

namespace {

// Pong values below this are not measured, so a zero or tiny echo does not show up as an enormous
// round trip. At 10,000 ticks per millisecond it is one second.
constexpr int64_t kPacketPingValidTicksMin = 10000000;
constexpr int32_t kLargestCapacity = ThreadedConnection::maxBufferLen - 1;

int32_t ReadInt32At(const uint8_t* p) {
    // Most significant byte first: 00 00 01 02 gives 258. Widening to uint32_t keeps the shift by
    // 24 out of a sign bit; a first byte of 80 or more gives a negative length, which the callers
    // reject.
    return static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]});
}

int16_t ReadInt16At(const uint8_t* p) { return static_cast<int16_t>((p[0] << 8) | p[1]); }

// "0A-FF-..." of the first `n` bytes.
std::string Hex(const uint8_t* p, int32_t n) {
    std::string out;
    out.reserve(static_cast<size_t>(n) * 3);
    char pair[4];
    for (int32_t i = 0; i < n; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", p[i]);
        if (i > 0) out += '-';
        out += pair;
    }
    return out;
}

}  // namespace

namespace {

int64_t SteadyNanos() {
    // The steady clock does not jump when the system time is changed, so elapsed times taken from
    // it hold.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SleepMillis(int32_t ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string ConId(int32_t id) { return " conId " + std::to_string(id); }

bool IsMainThread() { return Brisko::Base::MainBase::IsMainThread(); }

}  // namespace

// ---- the double stream ----

ThreadedConnection::DoubleMemoryStream::DoubleMemoryStream(ThreadedConnection& owner, platform::TcpSocket& s)
    : socket(&s), con(owner) {
    s.SetBlocking(true);
}

// May return fewer bytes than asked for. With nothing to give, -1 fails a running handshake, while
// 0 afterwards only means that no bytes are buffered now; after the handshake this never touches
// the socket.
int32_t ThreadedConnection::DoubleMemoryStream::Read(uint8_t* out, int32_t count) {
    const bool inHandshake = handshake.load();
    if (inHandshake && unread() < count) ReadFromSocket(timeout > 0 ? timeout : 5000);
    const int32_t n = std::min(unread(), count);
    if (n > 0) {
        std::memcpy(out, readBytes.data() + readBytesPos, static_cast<size_t>(n));
        readBytesPos += n;
    }
    // Once all is consumed, both the position and the count go back to zero; otherwise each
    // received block would be appended behind bytes already read and the array would keep growing.
    if (readBytesPos >= readBytes.count) {
        readBytesPos = 0;
        readBytes.Clear();
    }
    if (n > 0) return n;
    return inHandshake ? -1 : 0;
}

// True means queued, not sent. A send that fails later shows up as the Disconnected state, set by
// the send thread.
bool ThreadedConnection::DoubleMemoryStream::Write(const uint8_t* bytes, int32_t count) {
    if (handshake.load())
        con.queueHandshakeBytes(bytes, count);
    else
        writeBytes.AddRange(bytes, count);
    return true;
}

int32_t ThreadedConnection::DoubleMemoryStream::ReadFromSocket(int32_t timeoutMillis) {
    // The wait is sliced so that a stopped connection does not sit out a long handshake time-out.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        // A time-out of 250 ms is polled as about 100, 100 and 50 ms, with keepalive checked after
        // each slice. The clamp also keeps a deadline already passed from giving a negative wait.
        if (socket->PollReadable(static_cast<int32_t>(std::clamp<int64_t>(left.count(), 0, 100))) || left.count() <= 0 ||
            !con.keepalive.load())
            break;
    }
    const int32_t available = socket->Available();
    if (available > 0) {
        if (!readBytes.EnsureRoomForRange(available)) return -1;
        int32_t received = 0;
        {
            // The lock covers the receive alone and not the polling above. During a handshake the
            // send thread needs it to send our records, and holding it while waiting for the reply
            // would keep back the very bytes the peer is to answer.
            std::lock_guard<std::mutex> lock(con._writeLock);
            received = socket->Receive(readBytes.data() + readBytes.count, available);
        }
        if (received < 1) return -1;
        readBytes.DataAdded(received);
        return received;
    }
    // Nothing to read: a socket readable with no bytes was ended by the peer.
    const bool ended = available < 0 || socket->PollError() || (socket->PollReadable(0) && socket->Available() == 0);
    // Available is asked again above because bytes may have arrived since the first call. Once
    // encrypted, a quiet 250 ms poll is normal and leaves the state alone; during the handshake
    // silence ends the connection.
    if (ended || handshake.load() || !socket->Connected()) con.state.store(State::Disconnected);
    return -1;
}

bool ThreadedConnection::DoubleMemoryStream::IsFullRecordAvailable() {
    // A TLS record starts with five header bytes, the last two being the payload length, high byte
    // first. With 01 2C there the payload is 300 bytes, and the record is whole once 305 are
    // unread.
    if (unread() < 5) return false;
    const uint8_t* h = readBytes.data() + readBytesPos;
    const int32_t length = (int32_t{h[3]} << 8) | int32_t{h[4]};
    return unread() >= length + 5;
}

// ---- the connection ----

ThreadedConnection::ThreadedConnection(std::string ipText, int32_t port, bool encrypted, int32_t simulateDelayMillis)
    : ipString(std::move(ipText)), port(port), encrypted(encrypted), simulateDelayMillis(simulateDelayMillis),
      id(idCounter.fetch_add(1) + 1), sendThreadReset(std::make_unique<platform::ManualResetEvent>(false)) {}

// The receive thread is joined first because it is the one that assigns sendThread; after that
// join the second joinable() test reads a settled value.
ThreadedConnection::~ThreadedConnection() {
    stop();
    if (receiveThread.joinable()) receiveThread.join();
    if (sendThread.joinable()) sendThread.join();
}

bool ThreadedConnection::start() {
    const std::optional<platform::IpAddress> parsed = platform::IpAddress::Parse(ipString);
    // A second call also returns false, even after the thread has run to its end, since it stays
    // joinable until the destructor joins it.
    if (!parsed || receiveThread.joinable()) return false;
    ip = *parsed;
    // Set before the thread exists, because its loops test keepalive straight away and would
    // otherwise end at once.
    keepalive = true;
    _alive = true;
    receiveThread = std::thread([this] { runReceiveThread(); });
    return true;
}

// Only signals and does not wait. Set cuts short the send thread's wait; the receive thread
// notices at its next keepalive test, and the destructor does the joining.
void ThreadedConnection::stop() {
    keepalive = false;
    sendThreadReset->Set();
}

bool ThreadedConnection::sendData(const uint8_t* bytes, int32_t offset, int32_t length) {
    // Game bytes never leave in clear: nothing is taken before the handshake is done.
    if (!hasSocket.load() || (encrypted && !hasSsl.load()) || state.load() != State::Encrypted) return false;
    {
        std::lock_guard<std::mutex> lock(_sendBufferLock);
        // The buffers exist only after the first successful TCP connect, so null here means there
        // is nowhere to queue.
        if (sendBuffer == nullptr) return false;
        sendBuffer->AddRange(bytes + offset, length);
    }
    sendThreadReset->Set();
    return true;
}

// Called from within ssl->Handshake, with _socketLock and _sslLock held. _sendBufferLock comes
// last in the lock order, and the send thread can pass these bytes on without _sslLock while the
// handshake waits for its answer.
void ThreadedConnection::queueHandshakeBytes(const uint8_t* bytes, int32_t length) {
    {
        std::lock_guard<std::mutex> lock(_sendBufferLock);
        handshakeBytes.insert(handshakeBytes.end(), bytes, bytes + length);
    }
    sendThreadReset->Set();
}

int32_t ThreadedConnection::queuedBytes() {
    std::lock_guard<std::mutex> lock(_sendBufferLock);
    return (sendBuffer != nullptr ? sendBuffer->count : 0) + static_cast<int32_t>(handshakeBytes.size());
}

int32_t ThreadedConnection::peekPacketsLengths() {
    int32_t sum = 0;
    while (bufferCount - sum >= 5) {
        const uint8_t* p = buffer.data() + sum;
        const int32_t length = static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) |
                                                    (uint32_t{p[2]} << 8) | uint32_t{p[3]});
        // A length counts the whole frame, its own four bytes included. Zero has to be refused, as
        // the sum would then never advance.
        if (length <= 0 || length >= maxBufferLen) {
            Log::WriteErrorThreaded("error peek packet lengths " + std::to_string(length) + ConId(id));
            return -1;
        }
        // A frame that is not complete is left out: with 25 bytes held and frames of 10 and 20,
        // the result is 10.
        if (sum + length > bufferCount) break;
        sum += length;
    }
    return sum;
}

void ThreadedConnection::simulateDelay() const { SleepMillis(simulateDelayMillis); }

// ---- the receive thread ----

void ThreadedConnection::runReceiveThread() {
    if (IsMainThread()) Log::WriteError("should not be main thread");
    // Started before the first connect, because the send thread is the one that watches the
    // connect time-out while this thread may be blocked in Connect.
    sendThread = std::thread([this] { runSendThread(); });
    if (startConnectDelayMillis > 0) {
        // Starting below zero keeps the planned wait from counting as silence: a delay of 3000 ms
        // starts the clock at -3 s.
        timeSinceLastAlive = -static_cast<float>(startConnectDelayMillis) / 1000.0f;
        // Sleeping in whole seconds lets stop() take effect within about one; a delay of 2500 ms
        // thus takes three sleeps.
        for (int32_t left = startConnectDelayMillis; left > 0 && keepalive.load(); left -= 1000) SleepMillis(1000);
    }
    while (keepalive.load()) {
        switch (state.load()) {
            case State::NotConnected: runReceiveThread_connect(); break;
            case State::Stopped: SleepMillis(100); break;
            case State::Handshake: runReceiveThread_handshake(); break;
            case State::Encrypted: runReceiveThread_encrypted(); break;
            case State::Disconnected:
                _closeSocket();
                state = State::Stopped;
                break;
            default: SleepMillis(500); break;
        }
        if (NetworkClient::instance() == nullptr) {
            keepalive = false;
            break;
        }
    }
    _closeSocket();
    state = State::Stopped;
    // Wakes the send thread so that it sees keepalive is false without sitting out its wait.
    // _alive falls last, when the socket is already closed.
    sendThreadReset->Set();
    _alive = false;
}

bool ThreadedConnection::checkReceiveBuffer(std::string* error) {
    const int32_t size = socket->ReceiveBufferSize(error);
    if (size < 0) return false;
    // Raises a buffer smaller than receiveBufferBytes and leaves a larger one as it is.
    if (size <= receiveBufferBytes - 1) return socket->SetReceiveBufferSize(receiveBufferBytes, error);
    return true;
}

void ThreadedConnection::initSendBuffers() {
    std::lock_guard<std::mutex> lock(_sendBufferLock);
    // A repeated connect keeps the existing pair, so a pointer the send thread took stays valid.
    if (sendBuffer1 != nullptr) return;
    sendBuffer1 = std::make_unique<ByteArray>(sendBufferBytes);
    sendBuffer2 = std::make_unique<ByteArray>(sendBufferBytes);
    sendBuffer = sendBuffer1.get();
}

// Takes the socket out under the lock, so that the send thread finds null from then on, and closes
// it after the lock is released. No TLS client exists yet at this stage, so _sslLock is not
// needed.
void ThreadedConnection::endAttempt() {
    std::unique_ptr<platform::TcpSocket> old;
    {
        std::lock_guard<std::mutex> lock(_writeLock);
        old = std::move(socket);
        hasSocket = false;
    }
    if (old != nullptr) {
        old->Shutdown();
        old->Close(0);
    }
}

void ThreadedConnection::runReceiveThread_connect() {
    // The connect time-out counts from the attempt's first connect step.
    int64_t expected = 0;
    // Stores the time only while the value is still 0. A pass that returned early and comes back
    // 100 ms later therefore keeps the first start time instead of gaining another 30 seconds.
    timerStartNanos.compare_exchange_strong(expected, SteadyNanos());
    // A socket left by an earlier pass that failed the buffer check is used again.
    if (socket == nullptr) {
        std::string error;
        std::unique_ptr<platform::TcpSocket> created = platform::TcpSocket::Create(ip.family, &error);
        if (created == nullptr || !created->SetTimeouts(socketTimeoutMillis, socketTimeoutMillis, &error) ||
            !created->SetNoDelay(true, &error) || !created->SetBlocking(true, &error)) {
            Log::WriteErrorThreaded("socket create failed " + error + ConId(id));
            state = State::Disconnected;
            return;
        }
        std::lock_guard<std::mutex> lock(_writeLock);
        if (socket == nullptr) {
            socket = std::move(created);
            hasSocket = true;
        }
    }
    std::string error;
    if (!checkReceiveBuffer(&error)) {
        Log::WriteError("Check ReceiveBufferSize fail: " + error);
        SleepMillis(100);
        return;
    }
    ticksStart = Tools::getTicks();
    if (socket->Connect(ip, static_cast<uint16_t>(port), &error)) {
        simulateDelay();
        // Must come before the state changes: as soon as it is Encrypted, sendData on another
        // thread may want the buffer.
        initSendBuffers();
        // The state moves on only if it is still NotConnected. A close() or connect time-out
        // during the blocking Connect has stored Disconnected, which a plain store would
        // overwrite, reviving the connection.
        State from = State::NotConnected;
        if (encrypted) {
            if (state.compare_exchange_strong(from, State::Handshake))
                if (NetworkPacketHandler* handler = NetworkPacketHandler::instance())
                    handler->addMessage(NetworkPacketHandler::MessageType::ConnectOkStartHandshake, 0);
        } else {
            state.compare_exchange_strong(from, State::Encrypted);
        }
        if (!checkReceiveBuffer(&error)) {
            Log::WriteError("Check ReceiveBufferSize fail2: " + error + ConId(id));
            state = State::Disconnected;
            endAttempt();
        }
        return;
    }
    // A connect that failed with an error ends the attempt (Disconnected, then Stopped).
    state = State::Disconnected;
    endAttempt();
}

void ThreadedConnection::countHandshakeFailure() {
    int32_t failures = handshakeFailures.load();
    // The counter is shared by all connections, so the step is retried if another thread changed
    // it meanwhile. It stops at 5, which limits the handshake time-out to 5000 + 5 * 1000 = 10,000
    // ms.
    while (failures <= 4 && !handshakeFailures.compare_exchange_weak(failures, failures + 1)) {
    }
}

void ThreadedConnection::runReceiveThread_handshake() {
    if (socket == nullptr) {
        Log::WriteErrorThreaded("socket null" + ConId(id));
        SleepMillis(2500);
        return;
    }
    std::lock_guard<std::mutex> socketLock(_socketLock);
    NetworkClient* client = NetworkClient::instance();
    if (client == nullptr) return;
    if (ssl == nullptr) {
        const int32_t timeout = handshakeTimeoutMillis();
        auto stream = std::make_unique<DoubleMemoryStream>(*this, *socket);
        stream->timeout = timeout;
        std::string error;
        if (!socket->SetTimeouts(timeout, timeout, &error)) {
            Log::WriteError("Set socket timeouts error " + error + ConId(id));
            countHandshakeFailure();
            state = State::Disconnected;
            return;
        }
        platform::tls::TlsClient::Options options;
        options.serverName = client->tlsServerName();
        options.trustFile = client->platformTrustFile;
        // Looks the client up at the time of the call instead of capturing the pointer, and
        // answers false if there is none by then.
        options.verify = [](const platform::tls::Certificate& leaf, const std::vector<platform::tls::Certificate>& chain,
                            uint32_t errors) {
            NetworkClient* c = NetworkClient::instance();
            return c != nullptr && c->certValidation_tls1_0(leaf, chain, errors);
        };
        std::lock_guard<std::mutex> sslLock(_sslLock);
        std::lock_guard<std::mutex> writeLock(_writeLock);
        // The stream is stored before the TLS client is built on it, since the client works
        // through that object; hasSsl follows once both are in place.
        doubleStream = std::move(stream);
        ssl = std::make_unique<platform::tls::TlsClient>(*doubleStream, std::move(options));
        hasSsl = true;
    }
    bool ok = false;
    if (state.load() == State::Handshake) {
        simulateDelay();
        std::lock_guard<std::mutex> sslLock(_sslLock);
        std::string error;
        ok = ssl->Handshake(&error);
        if (!ok) Log::WriteErrorThreaded("handshake failed " + error + ConId(id));
    }
    // From here on the stream's Read no longer waits on the socket and its Write collects in
    // writeBytes. This has to precede the Encrypted state, or the first game records would land
    // among the handshake bytes.
    doubleStream->handshake = false;
    if (ok && socket->Connected() && ssl->IsEncrypted()) {
        simulateDelay();
        std::string error;
        if (!socket->SetBlocking(true, &error)) {
            Log::WriteError("Set socket blocking error " + error);
            countHandshakeFailure();
            state = State::Disconnected;
            return;
        }
        State from = State::Handshake;
        // The failure count is cleared only if the connection really became Encrypted and was not
        // closed in the meantime.
        if (state.compare_exchange_strong(from, State::Encrypted)) handshakeFailures = 0;
        sendThreadReset->Set();
    } else {
        countHandshakeFailure();
        state = State::Disconnected;
    }
}

void ThreadedConnection::runReceiveThread_encrypted() {
    if (socket == nullptr) {
        Log::WriteErrorThreaded("runReceiveThread_encrypted socket null" + ConId(id));
        state = State::Disconnected;
        return;
    }
    if (!encrypted) {
        // Without TLS the socket's bytes go straight into the packet buffer.
        if (socket->PollReadable(250)) readData();
        return;
    }
    // Records that came with the handshake's last bytes are read without waiting for more.
    if (doubleStream->ReadFromSocket(250) < 1 && !doubleStream->IsFullRecordAvailable()) return;
    int32_t runs = 0;
    // Only whole records are offered to ssl->Read, because the stream no longer waits for the rest
    // of one. The state is tested each time as readData may have ended the connection; records
    // beyond the limit stay in readBytes for a later pass.
    while (state.load() == State::Encrypted && doubleStream->IsFullRecordAvailable()) {
        if (runs >= maxRecordsPerPass) {
            Log::WriteErrorThreaded("endless loop while reading tls records?" + ConId(id));
            break;
        }
        readData();
        ++runs;
    }
}

void ThreadedConnection::readData() {
    if (encrypted ? (ssl == nullptr || socket == nullptr) : socket == nullptr) {
        if (encrypted)
            Log::WriteErrorThreaded(std::string("ssl or socket null ") + (ssl == nullptr ? "true" : "false") + " " +
                                    (socket == nullptr ? "true" : "false") + ConId(id));
        else
            Log::WriteErrorThreaded("socket null " + ConId(id));
        state = State::Disconnected;
        return;
    }
    if (buffer.empty()) {
        bufferCapacity = initialBufferCapacity;
        buffer.assign(static_cast<size_t>(bufferCapacity), 0);
        bufferCount = 0;
    }
    // One record, then whatever of it the room did not take.
    bool more = false;
    // The target address is worked out anew on each turn, since cutFrames may have moved the rest
    // to the front or replaced the buffer by a larger one. The last condition avoids a read into
    // no room at all.
    do {
        int32_t n = 0;
        std::string error;
        if (encrypted) {
            std::lock_guard<std::mutex> lock(_sslLock);
            n = ssl->Read(buffer.data() + bufferCount, bufferCapacity - bufferCount, &error);
            more = ssl->Pending() > 0;
        } else {
            std::lock_guard<std::mutex> lock(_writeLock);
            n = socket->Receive(buffer.data() + bufferCount, bufferCapacity - bufferCount, &error);
            // On a plain socket zero bytes means that the peer has closed, so it is treated as an
            // error; from the TLS client zero is harmless and handled below.
            if (n == 0) n = -1;
        }
        if (n < 0) {
            state = State::Disconnected;
            return;
        }
        if (n == 0) return;  // a record without application data
        bufferCount += n;
        if (bufferCount >= Packet::minLen) {
            simulateDelay();
            cutFrames();
        }
    } while (more && state.load() == State::Encrypted && bufferCount < bufferCapacity);
}

void ThreadedConnection::cutFrames() {
    // An exception leaving a thread's function would terminate the process, so it is turned into
    // the end of this one connection.
    try {
        readPackets(*this, bufferCount, buffer, bufferCapacity);
    } catch (const std::exception& e) {
        // What the cutter left in the buffer is unknown: the connection ends.
        Log::WriteErrorThreaded("exception " + std::string(e.what()) + ConId(id) + " stack " + Brisko::Base::MainBase::GetStackTraceString(0));
        bufferCount = 0;
        state = State::Disconnected;
    }
}

void ThreadedConnection::_closeSocket() {
    // An incomplete frame must not be joined to bytes of a later connection.
    bufferCount = 0;
    std::unique_ptr<platform::tls::TlsClient> oldSsl;
    std::unique_ptr<DoubleMemoryStream> oldStream;
    std::unique_ptr<platform::TcpSocket> oldSocket;
    {
        std::lock_guard<std::mutex> sslLock(_sslLock);
        std::lock_guard<std::mutex> writeLock(_writeLock);
        // The objects are moved out under both locks, so other threads see either the complete set
        // or none, and are destroyed after the locks are released.
        oldSsl = std::move(ssl);
        oldStream = std::move(doubleStream);
        oldSocket = std::move(socket);
        hasSsl = false;
        hasSocket = false;
    }
    // The TLS client runs over the stream and the stream points to the socket, so they go in that
    // order.
    oldSsl.reset();
    oldStream.reset();
    if (oldSocket != nullptr) oldSocket->Close(5);
    {
        // The buffer being filled; the other one belongs to the send thread while it sends it (and is
        // emptied there).
        std::lock_guard<std::mutex> lock(_sendBufferLock);
        if (sendBuffer != nullptr) sendBuffer->Clear();
        handshakeBytes.clear();
    }
    state = State::Stopped;
}

// ---- the send thread ----

void ThreadedConnection::runSendThread() {
    if (IsMainThread()) Log::WriteError("should not be main thread");
    while (keepalive.load()) {
        // The work runs before the wait and at least about once a second, which keeps the connect
        // time-out checked even when nobody sets the event.
        sendThread_doWork();
        // A wake-up between the wait and the reset is not lost: the work after the reset sees its bytes.
        if (sendThreadReset->WaitOne(1000)) sendThreadReset->Reset();
    }
}

void ThreadedConnection::sendThread_doWork() {
    const State current = state.load();
    if (current == State::Handshake || current == State::Encrypted) {
        std::vector<uint8_t> raw;
        ByteArray* previous = nullptr;
        {
            std::lock_guard<std::mutex> lock(_sendBufferLock);
            raw.swap(handshakeBytes);
            if (sendBuffer != nullptr && sendBuffer->count > 0) {
                // Swapping the pointers lets sendData go on filling one buffer while the other is
                // encrypted and sent without _sendBufferLock.
                previous = sendBuffer;
                sendBuffer = sendBuffer == sendBuffer1.get() ? sendBuffer2.get() : sendBuffer1.get();
            }
        }
        // Handshake records go out ahead of the game bytes taken in the same pass; the peer must
        // have our last handshake record before it can accept application data.
        if (!raw.empty()) {
            simulateDelay();
            // The TLS client's own handshake records leave as they are.
            std::lock_guard<std::mutex> lock(_writeLock);
            if (socket == nullptr || socket->Send(raw.data(), static_cast<int32_t>(raw.size())) < 0)
                state = State::Disconnected;
        }
        if (previous != nullptr) {
            simulateDelay();
            sendThread_sendData(*previous);
        }
    } else if (current == State::NotConnected) {
        const int64_t started = timerStartNanos.load();
        // 0 means that no connect step has run yet. Otherwise the nanoseconds are divided down to
        // milliseconds, and more than 30,000 closes the connection; the socket itself is left to
        // the receive thread.
        if (started != 0 && (SteadyNanos() - started) / 1000000 > connectTimeout) {
            Log::WriteErrorThreaded("connect timeout" + ConId(id));
            close();
        }
    }
}

int32_t ThreadedConnection::sendThread_sendData(ByteArray& bytes) {
    const State current = state.load();
    int32_t sent = 0;
    if (encrypted) {
        if (!hasSsl.load() || current != State::Encrypted) return 0;
        std::vector<uint8_t> records;
        bool failed = false;
        {
            // Encrypting and emptying writeBytes happen under one hold of the lock. The records
            // are copied out so that _sslLock is free again before the send, which may block.
            std::lock_guard<std::mutex> lock(_sslLock);
            if (ssl == nullptr || doubleStream == nullptr) return 0;
            failed = !ssl->Write(bytes.data(), bytes.count);
            records.assign(doubleStream->writeBytes.data(), doubleStream->writeBytes.data() + doubleStream->writeBytes.count);
            doubleStream->writeBytes.Clear();
        }
        if (!failed && !records.empty()) {
            std::lock_guard<std::mutex> lock(_writeLock);
            const int32_t n = socket != nullptr ? socket->Send(records.data(), static_cast<int32_t>(records.size())) : -1;
            if (n < 0) failed = true;
            sent = std::max(0, n);
        }
        // The pause comes after the locks are released, so it slows down sending only.
        if (!failed) SleepMillis(sleepAfterSend.load());
    } else {
        std::lock_guard<std::mutex> lock(_writeLock);
        if (socket == nullptr || current != State::Encrypted) return 0;
        const int32_t n = socket->Send(bytes.data(), bytes.count);
        if (n < 0)
            state = State::Disconnected;
        else
            sent = n;
        bytes.Clear();
        return sent;
    }
    // With TLS, a failed encryption, a missing socket, a send error and a send of zero bytes all
    // end up here as nothing sent.
    if (sent == 0 && bytes.count > 0) state = State::Disconnected;
    bytes.Clear();
    return sent;
}

namespace {

// The cutter's rare paths, kept out of its loop.
[[gnu::noinline]] void LogEndlessLoop(const ThreadedConnection& me) {
    Log::WriteErrorThreaded("readPackets endless loop conId " + std::to_string(me.id));
}

// `held` counts from the frame's start to the end of the data, so the dump stays within received
// bytes but may run on into the frames that follow.
[[gnu::noinline]] void LogUnexpected(const ThreadedConnection& me, int16_t id, int32_t length, const uint8_t* frame,
                                     int32_t held) {
    Log::WriteErrorThreaded("unexpected packet received " + std::to_string(id) + " len " + std::to_string(length) +
                            " buffer hex " + Hex(frame, std::min(held, 50)) + " conId " + std::to_string(me.id));
}

[[gnu::noinline]] void LogInvalid(const ThreadedConnection& me, int16_t id, int32_t length, const Packet& packet,
                                  const uint8_t* frame, int32_t held) {
    Log::WriteErrorThreaded("invalid packet received " + std::to_string(id) + " valid " +
                            (packet.m_valid ? "true" : "false") + " needLen " + std::to_string(length) + " gotLen " +
                            std::to_string(packet.m_len) + " buffer hex " + Hex(frame, std::min(held, 100)) +
                            " conId " + std::to_string(me.id));
}

// Room for a frame of `length` bytes (above the capacity, at most the largest capacity) in a buffer
// holding `count` bytes from its start: false when the capacity would outgrow its bound.
[[gnu::noinline]] bool Grow(const ThreadedConnection& me, int32_t length, int32_t count, std::vector<uint8_t>& buffer,
                            int32_t& capacity) {
    // Counted in 64 bits so that doubling cannot overflow. From 307,200 a frame of 700,000 bytes
    // gives 1,228,800; one of 9,830,401 would need 19,660,800 and is refused, although the length
    // itself is below the bound.
    int64_t grown = capacity;
    int32_t doublings = 0;
    while (grown < length && doublings < 32) {
        grown *= 2;
        ++doublings;
    }
    if (grown < length)
        Log::WriteErrorThreaded("readPackets endless loop2 packetLen " + std::to_string(length) + " conId " +
                                std::to_string(me.id));
    if (grown > kLargestCapacity) return false;
    if (grown != capacity) {
        std::vector<uint8_t> larger(static_cast<size_t>(grown));
        // Copies from the buffer's start, so the caller must have moved the held bytes there
        // first. The swap invalidates pointers into the old storage, which is why the cutter reads
        // its frame pointer again afterwards.
        std::memcpy(larger.data(), buffer.data(), static_cast<size_t>(count));
        buffer.swap(larger);
        capacity = static_cast<int32_t>(grown);
    }
    return true;
}

[[gnu::noinline]] void MeasurePing(ThreadedConnection& me, NetworkPacketHandler& handler, int64_t echoed) {
    const int64_t roundTrip = Tools::getTicks() - echoed;
    // Ticks to milliseconds: 250,000 ticks are 25 ms. The handler gets the undivided ticks.
    me.lastPing.store(roundTrip / 10000, std::memory_order_relaxed);
    handler.addMessage(NetworkPacketHandler::MessageType::Ping, roundTrip);
}

}  // namespace

// Being static and given its buffer by reference, it can cut any buffer, not only the connection's
// own. Progress is kept in locals, and `count` is written only when the rest is moved or dropped,
// so after an exception it cannot be relied on.
void ThreadedConnection::readPackets(ThreadedConnection& me, int32_t& count, std::vector<uint8_t>& buffer,
                                     int32_t& capacity) {
    NetworkPacketHandler* handler = NetworkPacketHandler::instance();
    // The frames of this call reach the main thread's list together, when it returns.
    struct HandOver {
        NetworkPacketHandler* handler;
        explicit HandOver(NetworkPacketHandler* h) : handler(h) {
            if (handler != nullptr) handler->beginHandOver();
        }
        // As a destructor this runs on every way out, exceptions included, so a hand-over once
        // begun is always ended. Copying is disabled because a copy would end it a second time.
        ~HandOver() {
            if (handler != nullptr) handler->endHandOver();
        }
        HandOver(const HandOver&) = delete;
        HandOver& operator=(const HandOver&) = delete;
    } handOver(handler);
    // Frames are cut at a running offset; what is left moves to the buffer's start once, at the end.
    int32_t held = count;
    int32_t start = 0;
    int32_t frames = 0;
    auto keepRest = [&]() {
        count = held;
        // The old and new places can overlap, hence memmove.
        if (start > 0 && held > 0) std::memmove(buffer.data(), buffer.data() + start, static_cast<size_t>(held));
    };
    auto endConnection = [&]() {
        count = 0;
        me.state.store(State::Disconnected);
    };
    while (held >= Packet::minLen) {
        if (frames >= maxFramesPerCall) {
            LogEndlessLoop(me);
            keepRest();
            return;
        }
        const uint8_t* frame = buffer.data() + start;
        // The length covers the whole frame, with these four bytes and the two of the id.
        const int32_t length = ReadInt32At(frame);
        const int16_t id = ReadInt16At(frame + 4);
        // Tests whether the frame fits between its offset and the buffer's end. With a capacity of
        // 307,200 and a start of 300,000, a frame of 10,000 does not: the 7,200 bytes held move to
        // the front, Grow changes nothing, and the next turn finds 2,800 bytes missing.
        if (length > capacity - start || length < Packet::minLen) {
            if (length > kLargestCapacity || length < Packet::minLen) {
                endConnection();
                return;
            }
            // Room for the frame from the buffer's start: move what is held there first.
            keepRest();
            // Only after keepRest, which still needs the old offset.
            start = 0;
            if (!Grow(me, length, held, buffer, capacity)) {
                endConnection();
                return;
            }
            continue;
        }
        if (held < length) {
            if (handler != nullptr) handler->addMessage(NetworkPacketHandler::MessageType::WaitingForMoreData, length - held);
            keepRest();
            return;
        }
        std::unique_ptr<Packet> packet =
            handler != nullptr ? handler->buildPacket(buffer.data(), static_cast<int32_t>(buffer.size()), length, id, start)
                               : nullptr;
        // A frame that cannot be built or is invalid is logged and skipped by its length; the
        // connection goes on with the next one. Without a handler each whole frame takes this
        // path.
        if (packet == nullptr) {
            LogUnexpected(me, id, length, frame, held);
        } else if (!packet->m_valid || packet->m_len != length) {
            LogInvalid(me, id, length, *packet, frame, held);
            handler->dropPacket(std::move(packet));
        } else {
            me.timeSinceLastAlive.store(0.0f, std::memory_order_relaxed);
            if (packet->m_id == ToInt(PacketID::Pong)) {
                // The id has just been checked, which is what the cast relies on. The ticks are
                // read before addPacket takes the packet away.
                const int64_t echoed = static_cast<PacketPong&>(*packet).ticks;
                if (echoed >= kPacketPingValidTicksMin) MeasurePing(me, *handler, echoed);
            }
            handler->addPacket(me, std::move(packet));
        }
        // Advances by the frame's own length whatever became of the packet, so one bad packet does
        // not shift the frames behind it.
        held -= length;
        start += length;
        ++frames;
    }
    keepRest();
}

}  // namespace Network
