#include "GameDriver.h"

#include <jni.h>

#include "engine/platform/Jni.h"

// The game library's native entry points, resolved from libvelloria.
extern "C" {
void Java_com_velloria_game_VelloriaRenderer_nativeInit(JNIEnv*, jclass, jint, jint);
jboolean Java_com_velloria_game_VelloriaRenderer_nativeRender(JNIEnv*, jclass);
void Java_com_velloria_game_VelloriaRenderer_nativeOnPause(JNIEnv*, jclass);
void Java_com_velloria_game_VelloriaRenderer_nativeOnResume(JNIEnv*, jclass);
void Java_com_velloria_game_VelloriaRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint, jfloat, jfloat);
void Java_com_velloria_game_VelloriaRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint, jfloat, jfloat);
void Java_com_velloria_game_VelloriaRenderer_nativeTouchesMove(JNIEnv*, jclass, jintArray, jfloatArray, jfloatArray);
void Java_com_velloria_game_VelloriaRenderer_nativeTouchesCancel(JNIEnv*, jclass, jintArray, jfloatArray, jfloatArray);
jboolean Java_com_velloria_game_VelloriaRenderer_nativeKeyDown(JNIEnv*, jclass, jint);
}

namespace desktop {
namespace {

constexpr jint kFinger = 0;
constexpr jint kKeyBack = 4;
constexpr jint kKeyMenu = 82;

// Calls a touch-array entry for the one finger the launcher drives.
template <class Entry>
void oneFingerArrays(Entry entry, engine::Vec2 surface) {
    JNIEnv* env = engine::getEnv();
    if (!env) return;
    jintArray ids = env->NewIntArray(1);
    jfloatArray xs = env->NewFloatArray(1);
    jfloatArray ys = env->NewFloatArray(1);
    jint id = kFinger;
    jfloat x = surface.x, y = surface.y;
    env->SetIntArrayRegion(ids, 0, 1, &id);
    env->SetFloatArrayRegion(xs, 0, 1, &x);
    env->SetFloatArrayRegion(ys, 0, 1, &y);
    entry(env, nullptr, ids, xs, ys);
    env->DeleteLocalRef(ids);
    env->DeleteLocalRef(xs);
    env->DeleteLocalRef(ys);
}

}  // namespace

void GameDriver::createSurface() {
    Java_com_velloria_game_VelloriaRenderer_nativeInit(engine::getEnv(), nullptr, static_cast<jint>(frame_.width),
                                                       static_cast<jint>(frame_.height));
}

bool GameDriver::frame() { return Java_com_velloria_game_VelloriaRenderer_nativeRender(engine::getEnv(), nullptr); }

void GameDriver::touchDown(engine::Vec2 p) {
    if (touching_) touchUp(last_);
    intercepted_ = interceptor_ && interceptor_(p);
    if (intercepted_) return;
    touching_ = true;
    last_ = p;
    engine::Vec2 s = toSurface(p);
    Java_com_velloria_game_VelloriaRenderer_nativeTouchesBegin(engine::getEnv(), nullptr, kFinger, s.x, s.y);
}

void GameDriver::touchMove(engine::Vec2 p) {
    if (!touching_ || intercepted_) return;
    last_ = p;
    oneFingerArrays(Java_com_velloria_game_VelloriaRenderer_nativeTouchesMove, toSurface(p));
}

void GameDriver::touchUp(engine::Vec2 p) {
    if (intercepted_) {
        intercepted_ = false;
        return;
    }
    if (!touching_) return;
    touching_ = false;
    engine::Vec2 s = toSurface(p);
    Java_com_velloria_game_VelloriaRenderer_nativeTouchesEnd(engine::getEnv(), nullptr, kFinger, s.x, s.y);
}

void GameDriver::touchCancel() {
    if (!touching_) return;
    touching_ = false;
    oneFingerArrays(Java_com_velloria_game_VelloriaRenderer_nativeTouchesCancel, toSurface(last_));
}

void GameDriver::backKey() {
    if (keyInterceptor_ && keyInterceptor_(Key::Back)) return;
    Java_com_velloria_game_VelloriaRenderer_nativeKeyDown(engine::getEnv(), nullptr, kKeyBack);
}

void GameDriver::menuKey() {
    if (keyInterceptor_ && keyInterceptor_(Key::Menu)) return;
    Java_com_velloria_game_VelloriaRenderer_nativeKeyDown(engine::getEnv(), nullptr, kKeyMenu);
}

void GameDriver::enterBackground(Away why) {
    bool wasAway = isInBackground();
    if (!away_.insert(why).second || wasAway) return;
    Java_com_velloria_game_VelloriaRenderer_nativeOnPause(engine::getEnv(), nullptr);
}

void GameDriver::enterForeground(Away why) {
    if (away_.erase(why) == 0 || isInBackground()) return;
    Java_com_velloria_game_VelloriaRenderer_nativeOnResume(engine::getEnv(), nullptr);
}

}  // namespace desktop
