// The host activity's page opener reached through a real JVM.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JvmHarness.h"
#include "engine/core/Log.h"
#include "engine/platform/Jni.h"
#include "engine/platform/OpenURL.h"

namespace {

constexpr const char* kTarget = "velloria/test/JniTarget";
constexpr const char* kActivity = "com/velloria/game/VelloriaActivity";

class OpenURLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(engine::test::JvmHarness::start(ENGINE_TEST_CLASSES, {"-Xcheck:jni"}), nullptr);
    }
    void SetUp() override {
        engine::jni::callStaticVoid(kTarget, "reset", "()V");
        engine::setURLOpenerClass(kActivity);
    }
    void TearDown() override { engine::setURLOpenerClass(""); }

    static int calls() { return engine::jni::callStaticInt(kTarget, "calls", "()I"); }
    static std::string last() {
        return engine::jni::callStaticString(kTarget, "last", "()Ljava/lang/String;").value_or("(null)");
    }
};

TEST_F(OpenURLTest, EachAddressReachesTheActivityAsGiven) {
    for (std::string url : {"market://details?id=com.velloria.example.ponysalon",
                            "market://search?q=pub:Zundrova Games", "https://example.invalid/privacy?a=1&b=\u00e9"}) {
        int before = calls();
        engine::openURL(url);
        EXPECT_EQ(calls(), before + 1);
        EXPECT_EQ(last(), url);
    }
    EXPECT_EQ(engine::test::JvmHarness::output().find("WARNING"), std::string::npos);
}

TEST_F(OpenURLTest, WithNoActivityNamedNothingOpensAndOneLineSaysSo) {
    engine::setURLOpenerClass("");
    engine::LogCapture log;
    engine::openURL("https://example.invalid/");
    EXPECT_EQ(calls(), 0);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"openURL: no host activity named, nothing opens"});
}

}  // namespace
