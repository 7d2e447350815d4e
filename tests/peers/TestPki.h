#pragma once
// Certificates made when a test peer starts: a test root, an intermediate it issued, and leaves issued by
// the intermediate (one for localhost, 127.0.0.1 and ::1; one for another name; one expired), plus a
// second, unrelated root with a leaf of its own for the same names. Keys are P-256.
#include <memory>
#include <string>

namespace test_peers {

struct KeyPair;

class TestPki {
public:
    TestPki();
    ~TestPki();
    TestPki(const TestPki&) = delete;
    TestPki& operator=(const TestPki&) = delete;

    struct Issued {
        std::string certPem;
        std::string keyPem;
    };

    Issued root, intermediate, leaf, wrongNameLeaf, expiredLeaf, secondRoot, secondRootLeaf;

    // The intermediate, then the root (what the platform's trust file holds).
    std::string trustPem() const { return intermediate.certPem + root.certPem; }
    // Writes trustPem() to `path`; false when it cannot.
    bool writeTrustFile(const std::string& path) const;
};

}  // namespace test_peers
