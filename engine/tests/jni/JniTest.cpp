// Static-method calls through a real JVM started with -Xcheck:jni, whose
// warnings (pending exceptions among them) fail any test. Leaked local
// references are counted by the VM's own heap walk, which every JDK update
// reports alike.

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "JvmHarness.h"
#include "engine/core/Log.h"
#include "engine/platform/Jni.h"

using namespace engine;

namespace {

// Calls static Java methods through the engine's JNI helpers and checks both the values that come
// back and the state the VM is left in. The tests on the fixture share one JVM, started once for
// the suite; before each of them the Java side is reset and the captured VM output emptied, and
// afterwards a pending exception or a warning in that output fails the test. Failure cases expect
// a default value, a log line and a VM that still answers the next call. A separate test proves
// the reference counter that the leak test depends on.
constexpr const char* kTarget = "velloria/test/JniTarget";

class JniTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NE(test::JvmHarness::start(ENGINE_TEST_CLASSES, {"-Xcheck:jni"}), nullptr); }

    // The order matters: the VM pointer is checked first, then this thread's environment, and only
    // then is Java called. The output is cleared last, so TearDown sees only what the test body
    // caused and not what the reset printed.
    void SetUp() override {
        ASSERT_NE(getJavaVM(), nullptr);
        env_ = getEnv();
        ASSERT_NE(env_, nullptr);
        jni::callStaticVoid(kTarget, "reset", "()V");
        test::JvmHarness::clearOutput();
    }

    // Checks the exception state through the raw environment, since the helpers drop a pending
    // exception themselves and would hide one that was left behind.
    void TearDown() override {
        EXPECT_FALSE(env_->ExceptionCheck());
        EXPECT_EQ(test::JvmHarness::output().find("WARNING"), std::string::npos) << test::JvmHarness::output();
    }

    // Reads a counter kept on the Java side, which record and tick raise and which add, echo and
    // fail leave alone. A test can therefore tell a call that reached Java from one that was
    // stopped in native code.
    int javaCalls() { return jni::callStaticInt(kTarget, "calls", "()I"); }

    // Belongs to the thread that ran SetUp. A JNIEnv is valid only on its own thread, so code on
    // another thread must not use this one.
    JNIEnv* env_ = nullptr;
};

TEST_F(JniTest, ValuesOfEveryKindRoundTripThroughJava) {
    EXPECT_EQ(jni::callStaticInt(kTarget, "add", "(II)I", 40, 2), 42);
    EXPECT_EQ(jni::callStaticInt(kTarget, "add", "(II)I", -7, 3), -4);
    EXPECT_TRUE(jni::callStaticBoolean(kTarget, "not", "(Z)Z", false));
    EXPECT_FALSE(jni::callStaticBoolean(kTarget, "not", "(Z)Z", true));
    // 64-bit values keep their high half and their sign.
    EXPECT_EQ(jni::callStaticLong(kTarget, "twice", "(J)J", 0x123456789LL), 0x2468ACF12LL);
    // Both the argument and the result lie outside the 32-bit range, so a cut to int anywhere on
    // the way would change the answer.
    EXPECT_EQ(jni::callStaticLong(kTarget, "twice", "(J)J", -5000000000L), -10000000000LL);
    EXPECT_FLOAT_EQ(jni::callStaticFloat(kTarget, "half", "(F)F", 3.5f), 1.75f);
    EXPECT_EQ(jni::callStaticString(kTarget, "echo", "(Ljava/lang/String;)Ljava/lang/String;", "hello"), "hello");

    // Mixes five argument types of different widths in one call, so a value passed in the wrong
    // slot or with the wrong width shows in the joined text. 1LL << 40 is 1099511627776.
    std::string text = "mixed";
    EXPECT_EQ(jni::callStaticString(kTarget, "describe", "(Ljava/lang/String;IZJF)Ljava/lang/String;", text, 7, true,
                                    1LL << 40, 0.5f),
              "mixed|7|true|1099511627776|0.5");
}

TEST_F(JniTest, VoidCallsReachJava) {
    jni::callStaticVoid(kTarget, "record", "(Ljava/lang/String;)V", std::string("first"));
    jni::callStaticVoid(kTarget, "record", "(Ljava/lang/String;)V", "second");
    EXPECT_EQ(javaCalls(), 2);
    EXPECT_EQ(jni::callStaticString(kTarget, "last", "()Ljava/lang/String;"), "second");
}

// One lookup that must fail. The last field is a fragment of the expected log line, not the whole
// of it.
struct FailedLookup {
    const char* name;
    const char* classPath;
    const char* method;
    const char* logged;
};

TEST_F(JniTest, FailedLookupsReturnDefaultsAndLeaveNothingPending) {
    const FailedLookup cases[] = {
        {"missing class", "velloria/test/NoSuchClass", "add", "class velloria/test/NoSuchClass not found"},
        {"missing method", kTarget, "subtract", "static method subtract"},
        {"bad class path", "velloria..test", "add", "not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // A failed lookup yields the zero of the return type, false for a boolean and no value for
        // a string. The same class and method are tried with each return type because each has its
        // own helper.
        EXPECT_EQ(jni::callStaticInt(c.classPath, c.method, "(II)I", 1, 2), 0);
        EXPECT_FALSE(jni::callStaticBoolean(c.classPath, c.method, "()Z"));
        EXPECT_EQ(jni::callStaticLong(c.classPath, c.method, "()J"), 0);
        EXPECT_EQ(jni::callStaticFloat(c.classPath, c.method, "()F"), 0.0f);
        EXPECT_EQ(jni::callStaticString(c.classPath, c.method, "()Ljava/lang/String;"), std::nullopt);
        jni::callStaticVoid(c.classPath, c.method, "(Ljava/lang/String;)V", "x");
        // The JNI lookup functions themselves raise a Java error when they find nothing. Left
        // pending, it would make most later JNI calls illegal.
        EXPECT_FALSE(env_->ExceptionCheck());
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().front());
        jni::StaticMethod m(c.classPath, c.method, "(II)I");
        EXPECT_FALSE(m);
        EXPECT_FALSE(env_->ExceptionCheck());
        // The VM is still usable.
        EXPECT_EQ(jni::callStaticInt(kTarget, "add", "(II)I", 1, 2), 3);
    }
}

TEST_F(JniTest, MethodWithAnotherJavaSignatureIsNotFound) {
    // The signature fits the single argument, so the call passes the argument check and fails in
    // the lookup: Java has add only as (II)I, and a lookup needs the exact descriptor.
    EXPECT_EQ(jni::callStaticInt(kTarget, "add", "(I)I", 1), 0);
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(jni::callStaticInt(kTarget, "add", "(II)I", 2, 2), 4);
}

// Arguments that do not fit the signature never reach the VM, where they
// would read garbage.
TEST_F(JniTest, ArgumentsThatDoNotFitTheSignatureAreRefused) {
    LogCapture log;
    EXPECT_EQ(jni::callStaticInt(kTarget, "add", "(II)I", 1), 0);
    EXPECT_EQ(jni::callStaticInt(kTarget, "add", "(II)I", 1, "two"), 0);
    // Here the arguments fit but the return type does not: J promises a long while the int helper
    // is used.
    EXPECT_EQ(jni::callStaticInt(kTarget, "add", "(II)J", 1, 2), 0);
    jni::callStaticVoid(kTarget, "record", "(Ljava/lang/String;)V", 5);
    // A Java String is an Object, yet text is accepted only where the signature names String
    // itself.
    jni::callStaticVoid(kTarget, "record", "(Ljava/lang/Object;)V", "x");
    jni::callStaticVoid(kTarget, "record", "(Ljava/lang/String;", "x");
    EXPECT_EQ(javaCalls(), 0);
    // One line for each of the six refused calls, so none is refused silently or reported twice.
    EXPECT_EQ(log.lines().size(), 6u);
    EXPECT_TRUE(log.contains("signature (II)I does not fit the arguments of velloria/test/JniTarget.add"));
}

TEST_F(JniTest, JavaExceptionsAreClearedAndLogged) {
    LogCapture log;
    jni::callStaticVoid(kTarget, "fail", "(Ljava/lang/String;)V", "boom");
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_TRUE(log.contains("velloria/test/JniTarget.fail threw: java.lang.IllegalStateException: boom"));
    EXPECT_EQ(jni::callStaticInt(kTarget, "failInt", "()I"), 0);
    EXPECT_EQ(jni::callStaticString(kTarget, "failString", "()Ljava/lang/String;"), std::nullopt);
    EXPECT_TRUE(log.contains("java.lang.IllegalArgumentException: no text"));
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(jni::callStaticInt(kTarget, "add", "(II)I", 5, 6), 11);
}

TEST_F(JniTest, AnExceptionLeftPendingIsDroppedBeforeTheCall) {
    jclass error = env_->FindClass("java/lang/RuntimeException");
    ASSERT_NE(error, nullptr);
    env_->ThrowNew(error, "left over");
    // DeleteLocalRef is one of the few JNI functions allowed while an exception is pending. The
    // exception stays pending for the call below.
    env_->DeleteLocalRef(error);
    LogCapture log;
    // The result is 3 and not the default 0: the stale exception is logged and cleared, and the
    // call still goes ahead.
    EXPECT_EQ(jni::callStaticInt(kTarget, "add", "(II)I", 1, 2), 3);
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_TRUE(log.contains("java.lang.RuntimeException: left over"));
}

TEST_F(JniTest, NullTextCrossesAsNull) {
    EXPECT_EQ(jni::callStaticString(kTarget, "nothing", "()Ljava/lang/String;"), std::nullopt);
    // A typed variable, so the helper receives a null const char* and not a bare nullptr, which
    // has a type of its own.
    const char* none = nullptr;
    EXPECT_TRUE(jni::callStaticBoolean(kTarget, "isNull", "(Ljava/lang/String;)Z", none));
    EXPECT_FALSE(jni::callStaticBoolean(kTarget, "isNull", "(Ljava/lang/String;)Z", ""));
    EXPECT_EQ(jni::toJString(env_, static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(jni::toStdString(env_, nullptr), std::nullopt);
    EXPECT_EQ(jni::toStdString(nullptr, nullptr), std::nullopt);
    // An empty Java string is not a null one.
    jstring empty = jni::toJString(env_, "");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(jni::toStdString(env_, empty), std::optional<std::string>(""));
    env_->DeleteLocalRef(empty);
}

// A text with the lengths Java must report for it. The two counts differ only for characters
// beyond U+FFFF, which take a surrogate pair: the dress emoji plus a space and five letters is 7
// code points but 8 units.
struct Text {
    std::string utf8;
    int codePoints;
    int utf16Units;
};

TEST_F(JniTest, NonAsciiTextRoundTrips) {
    const Text cases[] = {
        {"plain", 5, 5},
        {"\xC3\x9Cn\xC3\xAF"
         "c\xC3\xB8"
         "d\xC3\xA9",
         7, 7},                                          // Ünïcødé
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 3, 3},  // 日本語
        {"\xF0\x9F\x91\x97 dress", 7, 8},                // 👗: two UTF-16 units
        {std::string("a\0b", 3), 3, 3},                  // embedded NUL
    };
    const char* echo = "(Ljava/lang/String;)Ljava/lang/String;";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        // Passed as std::string, which carries its length; as a const char* the text with the
        // embedded NUL would stop after "a".
        EXPECT_EQ(jni::callStaticString(kTarget, "echo", echo, c.utf8), c.utf8);
        EXPECT_EQ(jni::callStaticInt(kTarget, "codePoints", "(Ljava/lang/String;)I", c.utf8), c.codePoints);
        EXPECT_EQ(jni::callStaticInt(kTarget, "units", "(Ljava/lang/String;)I", c.utf8), c.utf16Units);
    }
    EXPECT_EQ(jni::callStaticString(kTarget, "sample", "()Ljava/lang/String;"), "\xC3\x9C\xE6\x97\xA5\xF0\x9F\x91\x97");
}

TEST_F(JniTest, MalformedUtf8BecomesReplacementCharacters) {
    // The literal is split because a hex escape takes in every hex digit after it: without the
    // break, the b would become part of the escape. The two bytes of the cut-off sequence give one
    // replacement character each, not one for both.
    std::string bad =
        "a\xFF"
        "b\xE6\x97";  // a stray byte and a cut-off sequence
    EXPECT_EQ(jni::callStaticString(kTarget, "echo", "(Ljava/lang/String;)Ljava/lang/String;", bad),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(JniTest, TenThousandCallsLeaveNoLocalReferences) {
    LogCapture log;
    const int before = test::JvmHarness::localReferences();
    ASSERT_GE(before, 0);
    int expected = 0;
    for (int i = 0; i < 10000; ++i) {
        // Each kind of call runs 2000 times: text argument, text result, no argument, missing
        // class, Java exception. The failing paths are included because they create references
        // too, such as the exception object.
        switch (i % 5) {
            case 0:
                jni::callStaticVoid(kTarget, "record", "(Ljava/lang/String;)V", "call");
                ++expected;
                break;
            case 1:
                jni::callStaticString(kTarget, "echo", "(Ljava/lang/String;)Ljava/lang/String;", "x");
                break;
            case 2:
                jni::callStaticVoid(kTarget, "tick", "()V");
                ++expected;
                break;
            case 3:
                jni::callStaticInt("velloria/test/NoSuchClass", "add", "(II)I", 1, 2);
                break;
            default:
                jni::callStaticVoid(kTarget, "fail", "(Ljava/lang/String;)V", "quiet");
                break;
        }
    }
    EXPECT_EQ(test::JvmHarness::localReferences(), before);
    // 2000 record calls and 2000 tick calls make 4000; the other three kinds do not count.
    EXPECT_EQ(javaCalls(), expected);
    EXPECT_EQ(log.lines().size(), 4000u);  // one line per failed lookup and per exception
}

// The count the test above relies on: every reference left behind is
// counted, in the current local frame and in the frames under it, and a
// deleted or popped one no longer is.
TEST(JniLeakDetector, CountsEveryLocalReferenceLeftBehind) {
    ASSERT_NE(test::JvmHarness::start(ENGINE_TEST_CLASSES, {"-Xcheck:jni"}), nullptr);
    JNIEnv* env = getEnv();
    const int before = test::JvmHarness::localReferences();
    ASSERT_GE(before, 0);
    jstring outer = env->NewStringUTF("outer");
    // The 16 is a capacity the VM guarantees, not a limit, so the 100 references below still fit.
    ASSERT_EQ(env->PushLocalFrame(16), 0);
    jstring kept = nullptr;
    for (int i = 0; i < 100; ++i) kept = env->NewStringUTF("leak");
    // One reference in the outer frame plus 100 in the inner one. Deleting one leaves 100, and
    // popping the frame frees the remaining 99, so only outer is left.
    EXPECT_EQ(test::JvmHarness::localReferences(), before + 101);
    env->DeleteLocalRef(kept);
    EXPECT_EQ(test::JvmHarness::localReferences(), before + 100);
    env->PopLocalFrame(nullptr);
    EXPECT_EQ(test::JvmHarness::localReferences(), before + 1);
    env->DeleteLocalRef(outer);
    EXPECT_EQ(test::JvmHarness::localReferences(), before);
}

TEST_F(JniTest, CallsFromAnotherThreadAttachAndDetach) {
    std::optional<std::string> name;
    int sum = 0;
    std::optional<std::string> echoed;
    std::thread worker([&] {
        name = jni::callStaticString(kTarget, "threadName", "()Ljava/lang/String;");
        sum = jni::callStaticInt(kTarget, "add", "(II)I", 20, 22);
        echoed = jni::callStaticString(kTarget, "echo", "(Ljava/lang/String;)Ljava/lang/String;", "\xC3\xA9t\xC3\xA9");
        jni::callStaticVoid(kTarget, "fail", "(Ljava/lang/String;)V", "on the worker");
        jni::callStaticVoid(kTarget, "tick", "()V");
    });
    // The join makes the worker's writes visible here, so the captured variables need no lock, and
    // it guarantees the thread has ended before its absence is checked.
    worker.join();
    EXPECT_EQ(name, "engine-native");
    EXPECT_EQ(sum, 42);
    EXPECT_EQ(echoed, "\xC3\xA9t\xC3\xA9");
    // Only tick counts, and it ran after fail threw on the same thread: the exception did not
    // block the next call.
    EXPECT_EQ(javaCalls(), 1);
    EXPECT_NE(jni::callStaticString(kTarget, "threadName", "()Ljava/lang/String;"), "engine-native");
    // The thread left the VM when it ended.
    EXPECT_FALSE(jni::callStaticBoolean(kTarget, "threadExists", "(Ljava/lang/String;)Z", "engine-native"));
}

TEST_F(JniTest, WithoutAVmEveryCallIsANoOp) {
    JavaVM* vm = getJavaVM();
    setJavaVM(nullptr);
    LogCapture log;
    // EXPECT and not ASSERT: a failed ASSERT would leave the test before the VM is put back, and
    // the tests after it would have none.
    EXPECT_EQ(getEnv(), nullptr);
    EXPECT_EQ(jni::callStaticInt(kTarget, "add", "(II)I", 1, 2), 0);
    EXPECT_EQ(jni::callStaticString(kTarget, "echo", "(Ljava/lang/String;)Ljava/lang/String;", "x"), std::nullopt);
    jni::callStaticVoid(kTarget, "tick", "()V");
    // Must come before javaCalls, which itself needs the VM. The 0 it then returns shows that tick
    // never reached Java.
    setJavaVM(vm);
    EXPECT_TRUE(log.contains("no Java environment"));
    EXPECT_EQ(javaCalls(), 0);
}

}  // namespace
