/*
 * Drives the game by calling its JNI entry points directly as C functions, with a null class. The
 * finger map remembers who owns each touch, so that the game gets matched begins and ends, and the
 * set of reasons for being away turns overlapping ones into a single pause and resume.
 */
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

constexpr jint kKeyBack = 4;
constexpr jint kKeyMenu = 82;

// Calls a touch-array entry for one finger.
template <class Entry>
void oneFingerArrays(Entry entry, jint id, engine::Vec2 surface) {
    // Without a JNI environment no arrays can be made, so the event is dropped.
    JNIEnv* env = engine::getEnv();
    if (!env) return;
    jintArray ids = env->NewIntArray(1);
    jfloatArray xs = env->NewFloatArray(1);
    jfloatArray ys = env->NewFloatArray(1);
    jfloat x = surface.x, y = surface.y;
    env->SetIntArrayRegion(ids, 0, 1, &id);
    env->SetFloatArrayRegion(xs, 0, 1, &x);
    env->SetFloatArrayRegion(ys, 0, 1, &y);
    entry(env, nullptr, ids, xs, ys);
    // Local references otherwise last until control returns to Java, and a drag sends many moves,
    // so they are released at once.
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

void GameDriver::touchDown(engine::Vec2 p, int finger) {
    // A second press of a finger that is still down first lifts it at its last known point, so the
    // game never gets two begins in a row for one finger.
    if (auto it = fingers_.find(finger); it != fingers_.end()) touchUp(it->second.last, finger);
    // The interceptor is asked only here, and its answer holds until the finger lifts: a touch it
    // takes stays hidden from the game even if it moves elsewhere.
    bool intercepted = interceptor_ && interceptor_(p);
    fingers_[finger] = {p, intercepted};
    if (intercepted) return;
    engine::Vec2 s = toSurface(p);
    Java_com_velloria_game_VelloriaRenderer_nativeTouchesBegin(engine::getEnv(), nullptr, finger, s.x, s.y);
}

void GameDriver::touchMove(engine::Vec2 p, int finger) {
    auto it = fingers_.find(finger);
    // Moves of unknown fingers, such as those forgotten in enterBackground(), are ignored.
    if (it == fingers_.end() || it->second.intercepted) return;
    it->second.last = p;
    oneFingerArrays(Java_com_velloria_game_VelloriaRenderer_nativeTouchesMove, finger, toSurface(p));
}

void GameDriver::touchUp(engine::Vec2 p, int finger) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    bool intercepted = it->second.intercepted;
    fingers_.erase(it);
    if (intercepted) return;
    engine::Vec2 s = toSurface(p);
    Java_com_velloria_game_VelloriaRenderer_nativeTouchesEnd(engine::getEnv(), nullptr, finger, s.x, s.y);
}

void GameDriver::touchCancel(int finger) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    // Copied because erasing destroys the entry, while its last point is still needed: a cancel
    // brings no position of its own.
    Finger gone = it->second;
    fingers_.erase(it);
    if (!gone.intercepted)
        oneFingerArrays(Java_com_velloria_game_VelloriaRenderer_nativeTouchesCancel, finger, toSurface(gone.last));
}

void GameDriver::backKey() {
    // An interceptor that returns true uses up the key, and the game doesn't hear of it.
    if (keyInterceptor_ && keyInterceptor_(Key::Back)) return;
    Java_com_velloria_game_VelloriaRenderer_nativeKeyDown(engine::getEnv(), nullptr, kKeyBack);
}

void GameDriver::menuKey() {
    if (keyInterceptor_ && keyInterceptor_(Key::Menu)) return;
    Java_com_velloria_game_VelloriaRenderer_nativeKeyDown(engine::getEnv(), nullptr, kKeyMenu);
}

void GameDriver::enterBackground(Away why) {
    // Must be read before the insert, which itself makes the set non-empty. With two reasons
    // entered one after the other, only the first pauses the game.
    bool wasAway = isInBackground();
    if (!away_.insert(why).second || wasAway) return;
    // The game cancels their touches: a finger must lift and touch again.
    fingers_.clear();
    Java_com_velloria_game_VelloriaRenderer_nativeOnPause(engine::getEnv(), nullptr);
}

void GameDriver::enterForeground(Away why) {
    // Resumes only when the last reason goes: after two were entered, leaving one changes nothing
    // for the game. Leaving for a reason that was never entered is ignored too.
    if (away_.erase(why) == 0 || isInBackground()) return;
    Java_com_velloria_game_VelloriaRenderer_nativeOnResume(engine::getEnv(), nullptr);
}

}  // namespace desktop
