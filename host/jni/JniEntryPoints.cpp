// The functions the Java host calls: JNI_OnLoad, the renderer's entries (class
// jp.co.quorvane.commonlib.PennowRenderer) and the call-backs of ActivityBase, AdActivity and
// TweetScreen. The host calls all of them on its GL thread.
//
// Renderer entries, as the host's renderer declares them:
//   static native void nativeInit(int width, int height);  // every time the GL surface is created
//   static native boolean nativeRender();                  // every frame; false once the program ended
//   static native void nativeOnPause();                    // the activity goes to the background
//   static native void nativeOnResume();                   // and comes back
#include "commonlib/NativeCallbacks.h"
#include "host/jni/JniHostBridge.h"
#include "host/jni/JniRenderer.h"
#include "host/jni/JniText.h"

#include <jni.h>

namespace {
// Installed once and kept for the process: the VM never unloads a library the system loader holds.
JniHostBridge* s_bridge = nullptr;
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
