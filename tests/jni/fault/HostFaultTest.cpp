// The host bridge wrappers against host classes that throw (an exception or
// an error) or return null for a text, in a real JVM under -Xcheck:jni: each
// faulted call clears the exception, logs it, gives the wrapper's default,
// and the next call, of the same wrapper or another, gets the host's answer.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "AdMobX.h"
#include "GameCenter.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "JvmHarness.h"
#include "RateX.h"
#include "ScreenshotX.h"
#include "TovlaAdServiceX.h"
#include "TovlaNotificationsX.h"
#include "TovlaReachabilityX.h"
#include "engine/core/Log.h"
#include "engine/platform/Jni.h"

namespace {

// Written with slashes, the form in which JNI looks up a class. The calls that steer the host from
// this file, arm, calls and reset, go to this class.
constexpr const char* kFaults = "velloria/test/HostFaults";

// Sets how one host method behaves, by its Java name and not the wrapper's. The tests use the
// modes "throw", "error" and "null", and go back with "answer" and "*".
void arm(const char* mode, const char* method) {
    engine::jni::callStaticVoid(kFaults, "arm", "(Ljava/lang/String;Ljava/lang/String;)V", mode, method);
}
// The tests compare this count before and after a call and never rely on its absolute value. It is
// asked by method name alone, without a class, and some names are reached by two wrappers.
int hostCalls(const char* method) {
    return engine::jni::callStaticInt(kFaults, "calls", "(Ljava/lang/String;)I", method);
}

// Gives bool results as text, so that every row of kCalls can be compared as a string.
std::string yesNo(bool b) { return b ? "true" : "false"; }

// Ties a wrapper to the host method behind it and to both results it can give, so the same rows
// serve the healthy and the faulty host.
struct HostCall {
    const char* wrapper;
    const char* method;  // the host method it reaches
    // Returns the wrapper's result as text. Void wrappers give "done" whatever the host did, so
    // their answer and fallback are equal and only the call count and the log can show a
    // difference.
    std::string (*call)();
    const char* answer;    // what the wrapper gives when the host answers
    const char* fallback;  // its default
    // Decides what the "null" mode should do: only a method that returns a String can return null,
    // so the other rows still expect their normal answer.
    bool text;             // the host returns a String
};

// The order matters to the fault test, which uses the row after the faulted one as its healthy
// neighbour.
const HostCall kCalls[] = {
    {"GameCenter::login", "login",
     [] {
         GameCenter::login();
         return std::string("done");
     },
     "done", "done", false},
    {"GameCenter::signOut", "signOut",
     [] {
         GameCenter::signOut();
         return std::string("done");
     },
     "done", "done", false},
    {"GameCenter::postScore", "postScore",
     [] {
         GameCenter::postScore("board", 7);
         return std::string("done");
     },
     "done", "done", false},
    {"GameCenter::isSignedIn", "isSignedIn", [] { return yesNo(GameCenter::isSignedIn()); }, "true", "false", false},
    {"GameCenter::showScores", "showScores", [] { return yesNo(GameCenter::showScores()); }, "true", "false", false},
    {"GameCenter::isGameInstalled", "isApplicationInstalled",
     [] { return yesNo(GameCenter::isGameInstalled("com.example.one")); }, "true", "false", false},
    {"GameCenter::getUserEmailAddress", "getUserEmailAddress",
     [] { return std::string(GameCenter::getUserEmailAddress()); }, "kid.parent@example.com", " ", true},
    {"GameCenter::getUserGPAuthToken", "getUserGPAuthToken",
     [] { return std::string(GameCenter::getUserGPAuthToken()); }, "tok-42", " ", true},
    {"TovlaReachabilityX::ReturnNetworkStatus", "NetworkIsPresent",
     [] { return std::to_string(TovlaReachabilityX::ReturnNetworkStatus()); }, "2", "0", false},
    {"TovlaAdServiceX::NAS_isApplicationInstalled", "isApplicationInstalled",
     [] { return yesNo(TovlaAdServiceX::sharedTovlaAdServiceX()->NAS_isApplicationInstalled("com.example.one")); },
     "true", "false", false},
    {"TovlaAdServiceX::NAS_checkNetworkAvailability", "NetworkIsPresent",
     [] { return yesNo(TovlaAdServiceX::sharedTovlaAdServiceX()->NAS_checkNetworkAvailability()); }, "true", "false",
     false},
    {"AdMobX::AM_initBanner", "adMobInitializeBanner",
     [] {
         AdMobX::AM_initBanner("unit", 0);
         return std::string("done");
     },
     "done", "done", false},
    {"GoogleAnalyticsX::GA_sendEvent", "GASendEvent",
     [] {
         GoogleAnalyticsX::GA_sendEvent("c", "a", "l");
         return std::string("done");
     },
     "done", "done", false},
    {"RateX::rateApp", "rateApp",
     [] {
         RateX::rateApp("");
         return std::string("done");
     },
     "done", "done", false},
    {"ScreenshotX::saveScreenshotToGallery", "saveScreenshotToGallery",
     [] {
         ScreenshotX::saveScreenshotToGallery("leg_spa", 1, 1);
         return std::string("done");
     },
     "done", "done", false},
    {"TovlaNotificationsX::NN_setupLocalNotifications", "NN_setupLocalNotifications",
     [] {
         TovlaNotificationsX::NN_setupLocalNotifications("t", "m", 86460);
         return std::string("done");
     },
     "done", "done", false},
};

// All tests here share one VM and its host classes. The suite functions set up what lasts, while
// SetUp and TearDown keep faults and printed output of one test away from the next.
class HostFaultTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(engine::test::JvmHarness::start(HOST_FAULT_CLASSES, {"-Xcheck:jni"}), nullptr);
        // Let isSignedIn ask the host.
        GameManager::sharedGameManager()->isSignInDisabled = false;
    }
    // The flag sits in the shared GameManager and would outlast this suite.
    static void TearDownTestSuite() { GameManager::sharedGameManager()->isSignInDisabled = true; }

    void SetUp() override {
        env_ = engine::getEnv();
        ASSERT_NE(env_, nullptr);
        // Done before each test, as a test that stopped early may have left a method armed. It
        // precedes clearOutput, so anything printed meanwhile is dropped too.
        engine::jni::callStaticVoid(kFaults, "reset", "()V");
        engine::test::JvmHarness::clearOutput();
    }
    // Runs even after a failed assertion in the test body, so each test is checked for a pending
    // exception and for JNI warnings.
    void TearDown() override {
        EXPECT_FALSE(env_->ExceptionCheck());
        EXPECT_EQ(engine::test::JvmHarness::output().find("WARNING"), std::string::npos)
            << engine::test::JvmHarness::output();
    }

    JNIEnv* env_ = nullptr;
};

// The baseline for the fault tests: with no fault armed, each wrapper gives the host's answer and
// reaches its method exactly once.
TEST_F(HostFaultTest, EveryWrapperAnswersWhileTheHostDoes) {
    for (const auto& c : kCalls) {
        SCOPED_TRACE(c.wrapper);
        // Read anew for each row because ReturnNetworkStatus and NAS_checkNetworkAvailability both
        // reach NetworkIsPresent, so the count may already have moved.
        int before = hostCalls(c.method);
        EXPECT_EQ(c.call(), c.answer);
        EXPECT_EQ(hostCalls(c.method), before + 1);
    }
}

struct Fault {
    const char* mode;
    // The start of the logged text after "threw: "; the test appends the method name to it.
    const char* thrown;  // the exception class logged; none for a null text
};

// Runs every fault against every row: the faulted call, then the next row while the fault is
// armed, then the same row after recovery.
TEST_F(HostFaultTest, AFaultingHostGivesTheDefaultAndTheNextCallsWork) {
    const Fault faults[] = {
        {"throw", "java.lang.IllegalStateException: host fault in "},
        {"error", "java.lang.AssertionError: host error in "},
        {"null", nullptr},
    };
    for (const auto& f : faults) {
        // Goes by index because the step with the neighbour needs row i + 1.
        for (size_t i = 0; i < std::size(kCalls); ++i) {
            const HostCall& c = kCalls[i];
            SCOPED_TRACE(std::string(f.mode) + " " + c.wrapper);
            arm(f.mode, c.method);
            int before = hostCalls(c.method);
            // Opened after arm and hostCalls, so it holds only lines from the wrapper's call; the
            // "null" branch expects none at all.
            engine::LogCapture log;
            std::string got = c.call();
            // The count rises though the method faults, which shows that a default came from the
            // fault and not from a failed lookup.
            EXPECT_EQ(hostCalls(c.method), before + 1) << "the call reached the host";
            EXPECT_FALSE(env_->ExceptionCheck());
            if (f.thrown) {
                EXPECT_EQ(got, c.fallback);
                // For GameCenter::login in mode "throw" the line must contain "login threw:
                // java.lang.IllegalStateException: host fault in login".
                EXPECT_TRUE(log.contains(std::string(c.method) + " threw: " + f.thrown + c.method))
                    << (log.lines().empty() ? "(no log)" : log.lines().back());
            } else {
                // With "null", getUserGPAuthToken gives " ", while isSignedIn still gives "true".
                EXPECT_EQ(got, c.text ? c.fallback : c.answer);
                EXPECT_TRUE(log.lines().empty()) << log.lines().front();
            }
            // Another wrapper, with the fault still armed on this one's method.
            const HostCall& next = kCalls[(i + 1) % std::size(kCalls)];
            // The index wraps, so the last row is followed by GameCenter::login. A neighbour that
            // reaches the same method name would meet the armed fault itself and is skipped.
            if (std::string(next.method) != c.method) {
                EXPECT_EQ(next.call(), next.answer) << next.wrapper;
            }
            // And this one again, once the host is well.
            arm("answer", "*");
            EXPECT_EQ(c.call(), c.answer);
            EXPECT_FALSE(env_->ExceptionCheck());
        }
    }
}

// A getter's buffer never keeps an earlier answer when the host fails later.
TEST_F(HostFaultTest, AFailedGetterDoesNotRepeatThePreviousText) {
    // Fills the getter with a real token first; otherwise the " " expected below could not show
    // that an old text was replaced.
    EXPECT_STREQ(GameCenter::getUserGPAuthToken(), "tok-42");
    for (const char* mode : {"throw", "null", "error"}) {
        SCOPED_TRACE(mode);
        arm(mode, "getUserGPAuthToken");
        engine::LogCapture quiet;
        EXPECT_STREQ(GameCenter::getUserGPAuthToken(), " ");
        arm("answer", "*");
        // Also puts "tok-42" back before the next mode, so each fault follows a good answer.
        EXPECT_STREQ(GameCenter::getUserGPAuthToken(), "tok-42");
    }
}

}  // namespace
