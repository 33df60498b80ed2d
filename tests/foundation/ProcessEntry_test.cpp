/*
 * Tests runProcessEntry, which runs a StartupTable's registration steps, then its static
 * initialisers, then its start-up function. Any value thrown on the way becomes one "Error : "
 * line on standard output and status 1. runCapturing wraps each run so the status and everything
 * printed can be compared together. The cases cover step order, each kind of thrown value at each
 * stage, and a table whose start-up function is null.
 */
#include "foundation/ProcessEntry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "kit/base/Error.h"

namespace {

using wavelorn::StartupTable;

struct EntryOutcome {
    int status;
    std::string output;
};

// Capture starts just before the run and is read just after it, so the captured text is only what
// the entry printed.
EntryOutcome runCapturing(const StartupTable& table) {
    testing::internal::CaptureStdout();
    const int status = wavelorn::runProcessEntry(table);
    return {status, testing::internal::GetCapturedStdout()};
}

TEST(ProcessEntry, RunsRegistrationThenStaticsThenStartUp) {
    std::vector<std::string> order;
    // step builds a closure that records its name. The name is captured by value so each closure
    // keeps its own label, while order is shared by reference.
    auto step = [&order](std::string name) { return [&order, name] { order.push_back(name); }; };
    StartupTable table{
        {step("register A"), step("register B")}, {step("init B"), step("init A")}, step("start")};
    const EntryOutcome run = runCapturing(table);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(order,
              (std::vector<std::string>{"register A", "register B", "init B", "init A", "start"}));
}

struct FailureCase {
    const char* where;
    int failingStep;  // 0..1 registration, 2..3 statics, 4 start-up
    std::function<void()> thrower;
    std::string line;
};

// Any failure before or during start-up is one line on standard output and a failed exit,
// and nothing after the failing step runs (so no window opens).
TEST(ProcessEntry, FailureIsOneLineOnStandardOutputAndStatusOne) {
    const std::vector<FailureCase> cases = {
        {"registration", 1, [] { throw std::runtime_error("class table broken"); },
         "Error : class table broken\n"},
        {"static initialisation", 2, [] { throw kit::invalidField("horizon"); },
         "Error : Invalid field:horizon\n"},
        {"static initialisation (string value)", 3, [] { throw std::string("bad static"); },
         "Error : bad static\n"},
        {"start-up", 4, [] { throw kit::invalidCast(); }, "Error : Invalid Cast\n"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.where);
        std::vector<int> ran;
        auto step = [&](int i) {
            return [&, i] {
                // The throw comes before the push, so the failing step itself never shows up in
                // ran.
                if (i == c.failingStep) c.thrower();
                ran.push_back(i);
            };
        };
        StartupTable table{{step(0), step(1)}, {step(2), step(3)}, step(4)};
        const EntryOutcome run = runCapturing(table);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, c.line);
        std::vector<int> expected;
        // expected is 0 up to failingStep - 1. For example, failingStep 2 gives {0, 1}: both
        // registration steps ran and no static step did.
        for (int i = 0; i < c.failingStep; ++i) expected.push_back(i);
        EXPECT_EQ(ran, expected);
    }
}

TEST(ProcessEntry, MissingStartUpIsReportedNotCrashed) {
    // An empty table with a null start-up function gives a reported error and status 1, not a call
    // through null.
    const EntryOutcome run = runCapturing(StartupTable{{}, {}, nullptr});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "Error : Null Function Pointer\n");
}

}  // namespace
