// The stress runs' sanitizer settings keep what the sanitizer is there for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)

// A block read after a stage-sized picture's worth of other memory was freed since its own
// release: the smaller quarantine still holds it back, so the read is reported.
void readAfterMoreWasFreed() {
    // Held where the compiler cannot follow it, so that the late read is left to the sanitizer.
    static volatile char* volatile freed = nullptr;
    char* block = static_cast<char*>(std::malloc(64));
    block[0] = 1;
    freed = block;
    std::free(block);
    for (int i = 0; i < 4; ++i) {
        std::vector<char> pixels(size_t(1) << 20, char(i));
        std::memset(pixels.data(), i + 1, pixels.size());
    }
    std::exit(freed[0]);
}

TEST(SanitizerSettingsDeathTest, StillCatchAUseAfterFree) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(readAfterMoreWasFreed(), "heap-use-after-free");
}

#endif

}  // namespace
