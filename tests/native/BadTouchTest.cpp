// Input no finger means to give, through the library's own touch and key
// entries as a host calls them (surface pixels, y down): points that are no
// number, infinite or far off the surface, ten fingers in one move, arrays that
// do not match, a finger begun twice, and the back key fifty times in a frame.
// The main menu must stay as it was and answer a normal tap after.

#include <gtest/gtest.h>
#include <jni.h>

#include <cfloat>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "MainMenuScene.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"

extern "C" {
void Java_com_velloria_game_VelloriaRenderer_nativeInit(JNIEnv*, jclass, jint, jint);
jboolean Java_com_velloria_game_VelloriaRenderer_nativeRender(JNIEnv*, jclass);
void Java_com_velloria_game_VelloriaRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint, jfloat, jfloat);
void Java_com_velloria_game_VelloriaRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint, jfloat, jfloat);
void Java_com_velloria_game_VelloriaRenderer_nativeTouchesMove(JNIEnv*, jclass, jintArray, jfloatArray, jfloatArray);
void Java_com_velloria_game_VelloriaRenderer_nativeTouchesCancel(JNIEnv*, jclass, jintArray, jfloatArray, jfloatArray);
jboolean Java_com_velloria_game_VelloriaRenderer_nativeKeyDown(JNIEnv*, jclass, jint);
}

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kSurfaceHeight = 1024;

// The Java arrays a host passes, as the three calls the entries make on them
// see them: a length and a copy of a region.
struct IntArray {
    std::vector<jint> values;
};
struct FloatArray {
    std::vector<jfloat> values;
};

jsize arrayLength(JNIEnv*, jarray array) {
    // Both kinds start with their vector; only the size is read.
    return static_cast<jsize>(reinterpret_cast<IntArray*>(array)->values.size());
}
void intRegion(JNIEnv*, jintArray array, jsize start, jsize n, jint* out) {
    if (n > 0)
        std::memcpy(out, reinterpret_cast<IntArray*>(array)->values.data() + start,
                    sizeof(jint) * static_cast<size_t>(n));
}
void floatRegion(JNIEnv*, jfloatArray array, jsize start, jsize n, jfloat* out) {
    if (n > 0)
        std::memcpy(out, reinterpret_cast<FloatArray*>(array)->values.data() + start,
                    sizeof(jfloat) * static_cast<size_t>(n));
}

// An environment that answers only the array calls; any other call would crash the test.
struct ArrayEnv {
    ArrayEnv() {
        std::memset(&table, 0, sizeof table);
        table.GetArrayLength = arrayLength;
        table.GetIntArrayRegion = intRegion;
        table.GetFloatArrayRegion = floatRegion;
        env.functions = &table;
    }
    JNINativeInterface_ table;
    JNIEnv env;
};

struct Finger {
    int id;
    float x, y;  // surface pixels, y down
};

class BadTouchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::FileUtils::getInstance()->setSearchPaths({VELLORIA_ASSETS_DIR});
        engine::Director::getInstance()->setFixedStep(true);
        Java_com_velloria_game_VelloriaRenderer_nativeInit(nullptr, nullptr, 768, 1024);
    }
    // Each test starts on a new main menu, with no finger down.
    void SetUp() override {
        engine::Director::getInstance()->getTouchDispatcher().cancelAll();
        engine::Director::getInstance()->replaceScene(MainMenuScene::scene());
        frames(3);
        ASSERT_STREQ(screenKind(), "MainMenuScene");
        ASSERT_EQ(count("TovlaParentalGateX"), 0u);
        ASSERT_EQ(count("ExitDialog"), 0u);
    }
    void TearDown() override { frames(1); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) Java_com_velloria_game_VelloriaRenderer_nativeRender(nullptr, nullptr);
    }
    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }
    static const char* screenKind() {
        engine::Scene* scene = running();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front()->kindName() : "";
    }
    static void walk(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
        if (!node) return;
        visit(node);
        for (const auto& child : node->getChildren()) walk(child.get(), visit);
    }
    static size_t count(const char* kind) {
        size_t n = 0;
        walk(running(), [&](engine::Node* node) { n += std::strcmp(node->kindName(), kind) == 0; });
        return n;
    }
    // The feedback button's centre, in surface pixels.
    static Finger onFeedback(int id) {
        engine::Node* found = nullptr;
        walk(running(), [&](engine::Node* node) {
            auto* item = dynamic_cast<engine::MenuItemSprite*>(node);
            auto* look = item ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
            if (look && look->getPictureName() == "0_MainMenuScene/button_feedback.png") found = node;
        });
        if (!found) return {id, -1, -1};
        engine::Size s = found->getContentSize();
        engine::Vec2 p = found->convertToWorldSpace({s.width / 2, s.height / 2});
        return {id, p.x, kSurfaceHeight - p.y};
    }

    static void begin(Finger f) {
        Java_com_velloria_game_VelloriaRenderer_nativeTouchesBegin(nullptr, nullptr, f.id, f.x, f.y);
    }
    static void end(Finger f) {
        Java_com_velloria_game_VelloriaRenderer_nativeTouchesEnd(nullptr, nullptr, f.id, f.x, f.y);
    }
    void move(const std::vector<Finger>& fingers, size_t xs = SIZE_MAX) { arrays(fingers, xs, false); }
    void cancel(const std::vector<Finger>& fingers, size_t xs = SIZE_MAX) { arrays(fingers, xs, true); }
    // The array entries; `xs` shortens the x array to that many values.
    void arrays(const std::vector<Finger>& fingers, size_t xs, bool cancelled) {
        IntArray ids;
        FloatArray x, y;
        for (const Finger& f : fingers) {
            ids.values.push_back(f.id);
            if (x.values.size() < xs) x.values.push_back(f.x);
            y.values.push_back(f.y);
        }
        auto* i = reinterpret_cast<jintArray>(&ids);
        auto* fx = reinterpret_cast<jfloatArray>(&x);
        auto* fy = reinterpret_cast<jfloatArray>(&y);
        if (cancelled)
            Java_com_velloria_game_VelloriaRenderer_nativeTouchesCancel(&env_.env, nullptr, i, fx, fy);
        else
            Java_com_velloria_game_VelloriaRenderer_nativeTouchesMove(&env_.env, nullptr, i, fx, fy);
    }

    // A normal tap on the feedback button opens the parental gate.
    void expectATapStillWorks() {
        Finger f = onFeedback(0);
        ASSERT_GE(f.x, 0);
        begin(f);
        end(f);
        frames(1);
        EXPECT_EQ(count("TovlaParentalGateX"), 1u) << "a normal tap no longer works";
    }
    void expectUnchanged() {
        frames(2);
        EXPECT_STREQ(screenKind(), "MainMenuScene");
        EXPECT_EQ(count("TovlaParentalGateX"), 0u);
        EXPECT_EQ(count("ExitDialog"), 0u);
    }

    ArrayEnv env_;
};

TEST_F(BadTouchTest, PointsThatAreNoPlaceOrFarOffTheSurfaceChangeNothing) {
    const Finger bad[] = {{1, kNaN, 100},       {1, 100, kNaN},    {1, kInf, 100},  {1, 100, -kInf},
                          {1, -kInf, kInf},     {1, -1e9f, -1e9f}, {1, 1e9f, 1e9f}, {1, FLT_MAX, FLT_MAX},
                          {1, -FLT_MAX, 5e37f}, {1, -5, -5},       {1, 769, 1025}};
    for (const Finger& f : bad) {
        begin(f);
        move({f});
        end(f);
        cancel({f});
        // A touch that began on the surface and wanders there.
        begin({2, -30, 1100});
        move({{2, f.x, f.y}});
        end({2, f.x, f.y});
    }
    // On the button, then to no place: the end there is no tap.
    Finger on = onFeedback(3);
    begin(on);
    move({{3, kNaN, kInf}});
    end({3, kNaN, kNaN});
    expectUnchanged();
    expectATapStillWorks();
}

TEST_F(BadTouchTest, TenFingersInOneMoveAndArraysThatDoNotMatchChangeNothing) {
    std::vector<Finger> ten;
    for (int id = 0; id < 10; ++id) ten.push_back({id, -50.0f - id, 1100.0f + id});
    for (const Finger& f : ten) begin(f);
    move(ten);
    for (Finger& f : ten) f.x -= 20;
    move(ten, 4);  // fewer x values than ids: dropped
    move({});
    cancel(ten, 9);
    Java_com_velloria_game_VelloriaRenderer_nativeTouchesMove(&env_.env, nullptr, nullptr, nullptr, nullptr);
    Java_com_velloria_game_VelloriaRenderer_nativeTouchesCancel(&env_.env, nullptr, nullptr, nullptr, nullptr);
    cancel(ten);
    for (const Finger& f : ten) end(f);  // already cancelled
    // Ids that never began.
    move({{40, 10, 10}, {-7, 20, 20}});
    cancel({{41, 10, 10}});
    end({42, 10, 10});
    expectUnchanged();
    expectATapStillWorks();
}

TEST_F(BadTouchTest, AFingerBegunTwiceOnAButtonLeavesItFree) {
    begin(onFeedback(1));
    begin({1, -50, 1100});
    end({1, -50, 1100});
    expectUnchanged();
    expectATapStillWorks();
}

TEST_F(BadTouchTest, FiftyBackKeysInOneFrameOpenOneExitDialog) {
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(Java_com_velloria_game_VelloriaRenderer_nativeKeyDown(nullptr, nullptr, 4));
    frames(60);
    EXPECT_STREQ(screenKind(), "MainMenuScene");
    EXPECT_EQ(count("ExitDialog"), 1u);
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());
    struct Key {
        jint code;
        jboolean handled;
    } keys[] = {{82, JNI_TRUE}, {0, JNI_FALSE}, {-1, JNI_FALSE}, {3, JNI_FALSE}, {INT32_MIN, JNI_FALSE}};
    for (const Key& k : keys)
        EXPECT_EQ(Java_com_velloria_game_VelloriaRenderer_nativeKeyDown(nullptr, nullptr, k.code), k.handled) << k.code;
    frames(2);
    EXPECT_EQ(count("ExitDialog"), 1u) << "the menu key opens nothing";
}

}  // namespace
