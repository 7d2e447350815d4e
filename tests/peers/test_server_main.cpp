// test-server --dir DIR: makes the test certificates, writes DIR/trust.pem (the intermediate and the
// root), listens on loopback as the test gateway and runs until it is stopped (SIGINT or SIGTERM).
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "TestGateway.h"
#include "TestPki.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
    std::string dir;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--dir") == 0) dir = argv[i + 1];
    if (dir.empty()) {
        std::fprintf(stderr, "usage: test-server --dir DIR\n");
        return 2;
    }
    test_peers::TestPki pki;
    const std::string trust = dir + "/trust.pem";
    if (!pki.writeTrustFile(trust)) {
        std::fprintf(stderr, "cannot write %s\n", trust.c_str());
        return 1;
    }
    test_peers::TestGateway gateway(pki, {});
    if (!gateway.start()) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("test server ready gateway %u trust %s\n", static_cast<unsigned>(gateway.port()), trust.c_str());
    std::fflush(stdout);
    while (stopRequested == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gateway.stop();
    return 0;
}
