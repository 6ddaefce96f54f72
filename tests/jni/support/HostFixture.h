#pragma once
// A host started over for each test: ads and network as the test asks, a fresh
// data folder, an empty trace, no callbacks or screenshots seen yet. The JVM's
// -Xcheck:jni warnings fail the test that caused them.

#include <gtest/gtest.h>

#include "HostHarness.h"
#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/Jni.h"

class HostFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(hosttest::start());
        ASSERT_TRUE(hosttest::recordCallbacks());
    }

    void SetUp() override {
        ASSERT_FALSE(data_.path().empty());
        ASSERT_TRUE(restartHost("none"));
        hosttest::deliveredCallbacks().clear();
        hosttest::screenshotRequests().clear();
        hosttest::onCallback(nullptr);
        hosttest::clearJvmOutput();
    }

    void TearDown() override {
        hosttest::onCallback(nullptr);
        engine::clearLogSecrets();
        JNIEnv* env = engine::getEnv();
        ASSERT_NE(env, nullptr);
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(hosttest::jvmOutput().find("WARNING"), std::string::npos) << hosttest::jvmOutput();
    }

    bool restartHost(const std::string& ads, bool networkOn = true, const std::string& installed = "",
                     const std::string& traceFile = "") {
        return hosttest::configure(traceFile, data_.path(), ads, networkOn, installed);
    }

    // The trace's only entry; fails the test when there is not exactly one.
    static hosttest::TraceEntry onlyEntry() {
        auto entries = hosttest::trace();
        if (entries.size() == 1) return entries.front();
        std::string all;
        for (const auto& e : entries) all += "\n  " + e.line;
        ADD_FAILURE() << "expected one trace line, got " << entries.size() << ":" << all;
        return {};
    }

    const TempDir& data() const { return data_; }

private:
    TempDir data_;
};
