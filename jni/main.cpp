// Native entry points of the game library: loading, the rendering view's
// surface creation, the frame, the app's lifecycle and input. The host's view
// class is com.velloria.game.VelloriaRenderer; touch positions arrive in
// surface pixels with y down, as the platform reports them.

#include <jni.h>

#include <vector>

#include "GameApplication.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Jni.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace {

constexpr jint kKeyBack = 4;  // the platform's key codes
constexpr jint kKeyMenu = 82;

engine::Director& director() { return *engine::Director::getInstance(); }

// Flips y so that it grows upwards: with a window height of 1024, a touch at y 100 becomes 924.
// The height is read at each call, so nothing here goes stale.
engine::Vec2 toWindowPoint(float x, float y) {
    float height = director().getWinSize().height;
    return {x, height - y};
}

// Pairs each touch id with its flipped position. A null array gives an empty list, which both
// callers take as nothing to dispatch.
std::vector<std::pair<int, engine::Vec2>> touchList(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    std::vector<std::pair<int, engine::Vec2>> touches;
    if (!ids || !xs || !ys) return touches;
    jsize n = env->GetArrayLength(ids);
    // The copies below read n elements from each array, and a range past the end of one would
    // leave a Java exception pending. Longer coordinate arrays pass; their extra elements are
    // ignored.
    if (env->GetArrayLength(xs) < n || env->GetArrayLength(ys) < n) return touches;
    std::vector<jint> id(static_cast<size_t>(n));
    std::vector<jfloat> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    // The region calls copy into the vectors, so no array elements are pinned and there is nothing
    // to release afterwards.
    env->GetIntArrayRegion(ids, 0, n, id.data());
    env->GetFloatArrayRegion(xs, 0, n, x.data());
    env->GetFloatArrayRegion(ys, 0, n, y.data());
    for (size_t i = 0; i < id.size(); ++i) touches.push_back({id[i], toWindowPoint(x[i], y[i])});
    return touches;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    // The library load runs this before the native methods below can be called, so the engine has
    // the VM by then.
    engine::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_velloria_game_VelloriaRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    // The launch gives the director its view, so a view found here means the game is already
    // running and must not be launched twice.
    if (director().getOpenGLView()) {
        // The drawing context was lost and made again: only drawing state is restored.
        engine::TextureCache::getInstance()->reloadAllTextures();
        // Posted after the reload call, so listeners run once the textures have been dealt with.
        engine::NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
        return;
    }
    // Must come before run(): the launch derives its content scale from this size. A frame of 1536
    // by 2048 gives the larger of 1024/2048 and 768/1536, which is 0.5.
    engine::GLView::sharedOpenGLView()->setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    static GameApplication* application = new GameApplication();  // lives as long as the process
    application->run();
}

JNIEXPORT jboolean JNICALL Java_com_velloria_game_VelloriaRenderer_nativeRender(JNIEnv*, jclass) {
    return director().mainLoop() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_velloria_game_VelloriaRenderer_nativeOnPause(JNIEnv*, jclass) {
    // The application object is made at the first surface creation; a pause arriving earlier finds
    // none and does nothing.
    if (auto* app = engine::Application::getInstance()) app->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_com_velloria_game_VelloriaRenderer_nativeOnResume(JNIEnv*, jclass) {
    // The same check matters more here, since an activity can resume before its first surface
    // exists.
    if (auto* app = engine::Application::getInstance()) app->applicationWillEnterForeground();
}

JNIEXPORT void JNICALL Java_com_velloria_game_VelloriaRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x,
                                                                                  jfloat y) {
    director().getTouchDispatcher().touchBegan(id, toWindowPoint(x, y));
}

JNIEXPORT void JNICALL Java_com_velloria_game_VelloriaRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                                jfloat y) {
    director().getTouchDispatcher().touchEnded(id, toWindowPoint(x, y));
}

JNIEXPORT void JNICALL Java_com_velloria_game_VelloriaRenderer_nativeTouchesMove(JNIEnv* env, jclass, jintArray ids,
                                                                                 jfloatArray xs, jfloatArray ys) {
    auto touches = touchList(env, ids, xs, ys);
    // One call carries the whole batch of moved touches, so the dispatcher sees them together; a
    // rejected batch never reaches it.
    if (!touches.empty()) director().getTouchDispatcher().touchesMoved(touches);
}

JNIEXPORT void JNICALL Java_com_velloria_game_VelloriaRenderer_nativeTouchesCancel(JNIEnv* env, jclass, jintArray ids,
                                                                                   jfloatArray xs, jfloatArray ys) {
    auto touches = touchList(env, ids, xs, ys);
    if (!touches.empty()) director().getTouchDispatcher().touchesCancelled(touches);
}

// True when the key was the back or menu key, which the game handles.
JNIEXPORT jboolean JNICALL Java_com_velloria_game_VelloriaRenderer_nativeKeyDown(JNIEnv*, jclass, jint keyCode) {
    if (keyCode == kKeyBack) {
        // The key counts as handled whatever the dispatch leads to, as its outcome is not looked
        // at.
        director().getKeypadDispatcher().dispatch(engine::DeviceKey::Back);
        return JNI_TRUE;
    }
    if (keyCode == kKeyMenu) {
        director().getKeypadDispatcher().dispatch(engine::DeviceKey::Menu);
        return JNI_TRUE;
    }
    // Other key codes are reported as not handled, and nothing is dispatched for them.
    return JNI_FALSE;
}

}  // extern "C"
