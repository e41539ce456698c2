// The functions the Java host calls: JNI_OnLoad, the renderer's entries (class
// jp.co.quorvane.commonlib.PennowRenderer) and the call-backs of ActivityBase, AdActivity and
// TweetScreen. The host calls all of them on its GL thread.
//
// Renderer entries, as the host's renderer declares them:
//   static native void nativeInit(int width, int height);  // every time the GL surface is created
//   static native boolean nativeRender();                  // every frame; false once the program ended
//   static native void nativeOnPause();                    // the activity goes to the background
//   static native void nativeOnResume();                   // and comes back
//   static native void nativeTouchesBegin(int id, float x, float y);   // surface pixels, top left
//   static native void nativeTouchesEnd(int id, float x, float y);
//   static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
//   static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
//   static native boolean nativeKeyDown(int keyCode);      // Android's key codes; true when taken
#include "commonlib/NativeCallbacks.h"
#include "host/jni/JniHostBridge.h"
#include "host/jni/JniRenderer.h"
#include "host/jni/JniText.h"

#ifdef PENNOW_PLATFORM_ANDROID
#include "host/jni/android/JniAndroidHost.h"
#endif

#include <jni.h>

#include <vector>

namespace {
// Installed once and kept for the process: the VM never unloads a library the system loader holds.
JniHostBridge* s_bridge = nullptr;

// Android's KeyEvent codes.
constexpr jint kKeyBack = 4;
constexpr jint kKeyMenu = 82;
// More fingers than a screen reports in one event are a host's fault.
constexpr jsize kMaxTouches = 32;

std::vector<std::pair<int, engine::Vec2>> TouchesOf(JNIEnv* env, jintArray ids, jfloatArray xs,
                                                    jfloatArray ys) {
    std::vector<std::pair<int, engine::Vec2>> out;
    if (!ids || !xs || !ys) return out;
    jsize n = env->GetArrayLength(ids);
    if (n != env->GetArrayLength(xs) || n != env->GetArrayLength(ys) || n > kMaxTouches) return out;
    std::vector<jint> i(size_t(n) + 1);
    std::vector<jfloat> x(size_t(n) + 1), y(size_t(n) + 1);
    env->GetIntArrayRegion(ids, 0, n, i.data());
    env->GetFloatArrayRegion(xs, 0, n, x.data());
    env->GetFloatArrayRegion(ys, 0, n, y.data());
    for (jsize k = 0; k < n; ++k)
        out.emplace_back(int(i[size_t(k)]), engine::Vec2{x[size_t(k)], y[size_t(k)]});
    return out;
}
} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_4) != JNI_OK) return JNI_ERR;
    if (!s_bridge) {
        s_bridge = new JniHostBridge(vm);
        s_bridge->AddClass(static_cast<JNIEnv*>(env), kHostActivityBase);
        s_bridge->AddClass(static_cast<JNIEnv*>(env), kHostAdActivity);
    }
    HostBridge::SetCurrent(s_bridge);
#ifdef PENNOW_PLATFORM_ANDROID
    JniAndroidHost::Install(vm, static_cast<JNIEnv*>(env));
#endif
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_PennowRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                               jint height) {
    JniRenderer::SurfaceCreated(int(width), int(height));
}

JNIEXPORT jboolean JNICALL Java_jp_co_quorvane_commonlib_PennowRenderer_nativeRender(JNIEnv*, jclass) {
    return JniRenderer::Render() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_PennowRenderer_nativeOnPause(JNIEnv*, jclass) {
    JniRenderer::Pause();
}

JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_PennowRenderer_nativeOnResume(JNIEnv*, jclass) {
    JniRenderer::Resume();
}

JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_PennowRenderer_nativeTouchesBegin(JNIEnv*, jclass,
                                                                                       jint id, jfloat x,
                                                                                       jfloat y) {
    JniRenderer::Touches(engine::TouchPhase::Began, {{int(id), engine::Vec2{x, y}}});
}

JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_PennowRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id,
                                                                                     jfloat x, jfloat y) {
    JniRenderer::Touches(engine::TouchPhase::Ended, {{int(id), engine::Vec2{x, y}}});
}

JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_PennowRenderer_nativeTouchesMove(JNIEnv* env, jclass,
                                                                                      jintArray ids,
                                                                                      jfloatArray xs,
                                                                                      jfloatArray ys) {
    JniRenderer::Touches(engine::TouchPhase::Moved, TouchesOf(env, ids, xs, ys));
}

JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_PennowRenderer_nativeTouchesCancel(JNIEnv* env, jclass,
                                                                                        jintArray ids,
                                                                                        jfloatArray xs,
                                                                                        jfloatArray ys) {
    JniRenderer::Touches(engine::TouchPhase::Cancelled, TouchesOf(env, ids, xs, ys));
}

JNIEXPORT jboolean JNICALL Java_jp_co_quorvane_commonlib_PennowRenderer_nativeKeyDown(JNIEnv*, jclass,
                                                                                      jint code) {
    if (code == kKeyBack) {
        JniRenderer::Key(engine::KeyCode::Back);
        return JNI_TRUE;
    }
    if (code == kKeyMenu) {
        JniRenderer::Key(engine::KeyCode::Menu);
        return JNI_TRUE;
    }
    return JNI_FALSE;
}

// The call-backs take jobject for the caller: the same ABI whether the host declares them static
// (a class) or on an instance.

JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_ActivityBase_NativeCallPlayEffectAsync(JNIEnv* env,
                                                                                            jobject,
                                                                                            jstring name) {
    // A null name names no cue: nothing to play.
    if (std::optional<std::string> cue = JniText::FromJava(env, name)) NativeCallbacks::PlayEffectAsync(*cue);
}

JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_ActivityBase_NativeCallExit(JNIEnv*, jobject) {
    // Before the first surface there is no app; ending the director then would end the one
    // created later.
    if (JniRenderer::App()) NativeCallbacks::Exit();
}

JNIEXPORT jboolean JNICALL
Java_jp_co_quorvane_commonlib_ActivityBase_NativeCallIsBuildAmazonAppStore(JNIEnv*, jobject) {
    return NativeCallbacks::IsBuildAmazonAppStore() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_AdActivity_NativeCallRotateAd(JNIEnv*, jobject) {
    NativeCallbacks::RotateAd();
}

JNIEXPORT jboolean JNICALL Java_jp_co_quorvane_commonlib_AdActivity_NativeCallIsEnableGameFeat(JNIEnv*,
                                                                                               jobject) {
    return NativeCallbacks::IsEnableGameFeat() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_TweetScreen_NativeCallSendTweetEnd(JNIEnv*, jobject,
                                                                                        jint handle,
                                                                                        jint result) {
    NativeCallbacks::SendTweetEnd(int(handle), int(result));
}

} // extern "C"
