/*
 * Tests kit::runGuarded, which runs a body and turns a value escaping it into an "Error : " line
 * on standard output with status 1. Also tests kit::ClassRegistry, which holds classes by full
 * name, each with named static fields, some of them callable, and a factory for instances.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kit/base/ClassRegistry.h"
#include "kit/base/EntryGuard.h"
#include "kit/base/Error.h"

using kit::ClassRegistry;

TEST(EntryGuard, ReportsEscapingValuesOnStdoutAndFails) {
    struct Case {
        std::function<void()> body;
        std::string out;
        int status;
    } cases[] = {
        {[] {}, "", 0},
        {[] { throw kit::invalidCast(); }, "Error : Invalid Cast\n", 1},
        {[] { throw kit::invalidField("width"); }, "Error : Invalid field:width\n", 1},
        {[] { throw 42; }, "Error : unknown exception\n", 1},
    };
    for (auto& c : cases) {
        testing::internal::CaptureStdout();
        int status = kit::runGuarded(c.body);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
        EXPECT_EQ(status, c.status);
    }
}

TEST(ClassRegistry, LooksUpStaticsByNameAndCreatesInstances) {
    // The registry is global, so it is cleared before and after the test to keep other tests from
    // seeing pkg.Main.
    ClassRegistry::clear();
    int called = 0;
    ClassRegistry::registerClass(
        {"pkg.Main",
         {{"VERSION", nullptr},
          {"main",
           [&](const ClassRegistry::Args&) {
               ++called;
               return std::any();
           }}},
         [](const ClassRegistry::Args&) { return std::make_shared<kit::Object>(); }});
    const auto* cls = ClassRegistry::resolveClass("pkg.Main");
    ASSERT_NE(cls, nullptr);
    // Names come back in the order they were registered.
    EXPECT_EQ(ClassRegistry::staticFieldNames(*cls), (std::vector<std::string>{"VERSION", "main"}));
    ClassRegistry::call(ClassRegistry::staticField(*cls, "main"));
    EXPECT_EQ(called, 1);
    // VERSION was registered with a null function, so calling it throws RuntimeException.
    EXPECT_THROW(ClassRegistry::call(ClassRegistry::staticField(*cls, "VERSION")),
                 kit::RuntimeException);
    EXPECT_EQ(ClassRegistry::staticField(*cls, "absent"), nullptr);
    EXPECT_NE(ClassRegistry::createInstance(*cls), nullptr);
    // Lookup needs the full name; the bare class name is not found.
    EXPECT_EQ(ClassRegistry::resolveClass("Main"), nullptr);
    ClassRegistry::clear();
}
