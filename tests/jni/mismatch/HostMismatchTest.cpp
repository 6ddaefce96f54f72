// The host bridge wrappers against host classes that do not fit: methods with
// other signatures (parameters, return type, instance instead of static, or
// absent), a class whose static initialiser throws, and a class that is not
// there at all. Each call is a no-op with its default and a log line, leaves
// no exception pending, and the VM goes on answering, call after call.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChartboostBridge.h"
#include "GameCenter.h"
#include "GameManager.h"
#include "JvmHarness.h"
#include "RateX.h"
#include "TovlaAdServiceX.h"
#include "TovlaReachabilityX.h"
#include "engine/core/Log.h"
#include "engine/platform/Jni.h"

namespace {

struct Mismatch {
    const char* wrapper;
    const char* fault;
    bool (*callGivesDefault)();
};

// The VM's cause, as the log line names it.
std::vector<std::string> causesOf(const std::string& fault) {
    if (fault == "initialiser throws")
        return {"java.lang.ExceptionInInitializerError", "java.lang.NoClassDefFoundError"};
    if (fault == "class absent") return {"java.lang.NoClassDefFoundError"};
    return {"java.lang.NoSuchMethodError"};
}

ChartboostBridge& chartboost() { return *ChartboostBridge::sharedChartboost(); }

const Mismatch kMismatches[] = {
    {"GameCenter::login", "takes an int",
     [] {
         GameCenter::login();
         return true;
     }},
    {"GameCenter::signIn", "takes a String",
     [] {
         GameCenter::signIn();
         return true;
     }},
    {"GameCenter::isSignedIn", "returns int", [] { return !GameCenter::isSignedIn(); }},
    {"GameCenter::getUserEmailAddress", "returns Object",
     [] { return std::string(GameCenter::getUserEmailAddress()) == " "; }},
    {"GameCenter::getUserGPAuthToken", "takes a String",
     [] { return std::string(GameCenter::getUserGPAuthToken()) == " "; }},
    {"GameCenter::showAchievements", "returns void", [] { return !GameCenter::showAchievements(); }},
    {"GameCenter::postAchievement", "parameters swapped",
     [] {
         GameCenter::postAchievement("ach", 1);
         return true;
     }},
    {"GameCenter::showScores", "instance method", [] { return !GameCenter::showScores(); }},
    {"GameCenter::postScore", "takes a long",
     [] {
         GameCenter::postScore("board", 1);
         return true;
     }},
    {"GameCenter::clearAllScores", "absent",
     [] {
         GameCenter::clearAllScores();
         return true;
     }},
    {"GameCenter::isGameInstalled", "returns String", [] { return !GameCenter::isGameInstalled("com.example.one"); }},
    {"ChartboostBridge::setAppId", "initialiser throws",
     [] {
         chartboost().setAppId("app");
         return true;
     }},
    {"ChartboostBridge::startSession", "initialiser throws",
     [] {
         chartboost().startSession();
         return true;
     }},
    {"ChartboostBridge::showMoreApps", "initialiser throws",
     [] {
         chartboost().showMoreApps();
         return true;
     }},
    {"TovlaReachabilityX::ReturnNetworkStatus", "class absent",
     [] { return TovlaReachabilityX::ReturnNetworkStatus() == 0; }},
    {"TovlaAdServiceX::NAS_isApplicationInstalled", "class absent",
     [] { return !TovlaAdServiceX::sharedTovlaAdServiceX()->NAS_isApplicationInstalled("com.example.one"); }},
    {"RateX::rateApp", "class absent",
     [] {
         RateX::rateApp("");
         return true;
     }},
};

// Answered by the JDK itself, so it works in any VM that still works.
int vmAnswer() { return engine::jni::callStaticInt("java/lang/Integer", "parseInt", "(Ljava/lang/String;)I", "42"); }

TEST(HostMismatchTest, EveryMismatchGivesTheDefaultAndTheVmGoesOn) {
    ASSERT_NE(engine::test::JvmHarness::start(HOST_MISMATCH_CLASSES, {"-Xcheck:jni"}), nullptr);
    JNIEnv* env = engine::getEnv();
    ASSERT_NE(env, nullptr);
    GameManager::sharedGameManager()->isSignInDisabled = false;
    engine::test::JvmHarness::clearOutput();
    for (const auto& m : kMismatches) {
        SCOPED_TRACE(std::string(m.wrapper) + ": " + m.fault);
        for (int round = 0; round < 2; ++round) {
            engine::LogCapture log;
            EXPECT_TRUE(m.callGivesDefault());
            EXPECT_FALSE(env->ExceptionCheck());
            ASSERT_EQ(log.lines().size(), 1u);
            const std::string& line = log.lines().front();
            EXPECT_NE(line.find("not found"), std::string::npos) << line;
            auto causes = causesOf(m.fault);
            EXPECT_TRUE(std::any_of(causes.begin(), causes.end(), [&](const std::string& c) {
                return line.find(c) != std::string::npos;
            })) << line;
            EXPECT_EQ(vmAnswer(), 42);
        }
    }
    GameManager::sharedGameManager()->isSignInDisabled = true;
    EXPECT_EQ(engine::test::JvmHarness::output().find("WARNING"), std::string::npos)
        << engine::test::JvmHarness::output();
}

}  // namespace
