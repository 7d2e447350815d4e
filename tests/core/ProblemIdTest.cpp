// Stack texts of error reports name functions, and the problem id of the same fault is the same in two
// processes (each with its own address layout): this test program runs itself twice, each time raising
// one error from the same place, and compares what the two runs report.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/CoreTestFixture.h"
#include "engine/log/StackTrace.h"

namespace core_test {

// Raises the error (named, not inlined, so that its frame is in the stack).
struct ProblemSource {
    [[gnu::noinline]] static void Raise() {
        Log::WriteError("the same fault");
        asm volatile("");  // keeps the call above from becoming a jump
    }
};

namespace {

constexpr const char* kChildVariable = "TIBBO_PROBLEM_ID_CHILD";

class ReportingMain : public Main {
public:
    int32_t problemId = 0;
    std::string stack;
    void SendErrorMessageToServerImpl(int32_t id, std::string_view, std::string_view stackTrace,
                                      const std::vector<std::string>&, const std::vector<std::string>&) override {
        problemId = id;
        stack = std::string(stackTrace);
    }
};

class ProblemIdTest : public CoreTest {};

// The half that runs in the child processes: prints the id and the stack text.
TEST_F(ProblemIdTest, ChildRaisesTheError) {
    if (std::getenv(kChildVariable) == nullptr) GTEST_SKIP() << "runs only as the child of SameFaultSameIdInTwoProcesses";
    Brisko::Base::MainBase::mainThread = std::this_thread::get_id();
    auto* main = CreateMain<ReportingMain>();
    ProblemSource::Raise();
    std::printf("problem id %d\n%s<end>\n", main->problemId, main->stack.c_str());
}

// The output of one child run.
std::string RunChild() {
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = std::string(kChildVariable) + "=1 '" + exe +
                                "' --gtest_filter=ProblemIdTest.ChildRaisesTheError 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    const size_t start = out.find("problem id ");
    const size_t end = out.find("<end>");
    return start != std::string::npos && end != std::string::npos ? out.substr(start, end - start) : out;
}

TEST_F(ProblemIdTest, SameFaultSameIdInTwoProcesses) {
    const std::string first = RunChild();
    const std::string second = RunChild();
    ASSERT_EQ(first.rfind("problem id ", 0), 0u) << first;
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.find("problem id 0\n"), std::string::npos);
    // Function names from the one that logged outwards (the error log's own frames left out), and no
    // addresses.
    EXPECT_EQ(first.find("core_test::ProblemSource.Raise\n"), first.find('\n') + 1) << first;
    EXPECT_NE(first.find("core_test::(anonymous namespace)::ProblemIdTest_ChildRaisesTheError_Test.TestBody\n"),
              std::string::npos)
        << first;
    EXPECT_EQ(first.find("0x"), std::string::npos) << first;
    EXPECT_EQ(first.find('['), std::string::npos) << first;
}

TEST(ProblemIdText, IdsIgnoreAddressesAndNamesAreTypeDotMethod) {
    using Brisko::Base::MainBase;
    EXPECT_EQ(MainBase::ProblemId(""), 0);
    EXPECT_NE(MainBase::ProblemId("Foo.Bar\n"), 0);
    // The same frames with different addresses give one id; different frames another.
    EXPECT_EQ(MainBase::ProblemId("./tibbo(+0x1655cb) [0x5571463ad5cb]\n"),
              MainBase::ProblemId("./tibbo(+0x1655cb) [0x7f01aa3ad5cb]\n"));
    EXPECT_NE(MainBase::ProblemId("Foo.Bar\n"), MainBase::ProblemId("Foo.Baz\n"));

    struct Case {
        const char* symbol;
        const char* name;
    };
    for (const Case c : {Case{"_ZN6Brisko4Base8MainBase19GetStackTraceStringEi", "Brisko::Base::MainBase.GetStackTraceString"},
                         Case{"_ZNK3Foo3BarEv", "Foo.Bar"},
                         Case{"_ZN12_GLOBAL__N_13Foo3BarEv", "(anonymous namespace)::Foo.Bar"},
                         Case{"_ZN3Foo3BarEv.cold", "Foo.Bar"},
                         Case{"_ZN3FooIiE3BarERKS0_", "Foo<int>.Bar"},
                         Case{"_ZN7testing8internal35HandleExceptionsInMethodIfSupportedINS_4TestEvEET0_PT_MS4_FS3_vEPKc",
                              "testing::internal.HandleExceptionsInMethodIfSupported<testing::Test, void>"},
                         Case{"_ZN6Brisko4Base8MainBase19GetStackTraceStringB5cxx11Ei", "Brisko::Base::MainBase.GetStackTraceString"},
                         Case{"main", "main"},
                         Case{"__libc_start_main.part.0", "__libc_start_main"},
                         Case{"", ""}}) {
        EXPECT_EQ(engine::StackTrace::FunctionName(c.symbol), c.name) << c.symbol;
    }
}

}  // namespace
}  // namespace core_test
