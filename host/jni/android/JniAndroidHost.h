// The engine's Android host (engine/platform/android/AndroidHost.h) answered by the Java class
// jp.co.quorvane.commonlib.engine.EngineHost: its static methods draw texts, play sound, fetch
// over HTTP and read the app's packaged files; HTTP answers come back through its native
// nativeHttpDone. Installed by JNI_OnLoad, which alone can find the app's classes.
#pragma once

#include "engine/platform/android/AndroidHost.h"

#include <jni.h>

class JniAndroidHost : public engine::AndroidHost {
public:
    // Takes the class, installs the host, the packaged files as the resources and the host's
    // writable directory. A missing class leaves the engine without a host (it draws no text,
    // plays and fetches nothing) and says so.
    static void Install(JavaVM* vm, JNIEnv* env);

    // Where the packaged files appear to the engine's file lookups.
    static constexpr const char* kAssetRoot = "/android_asset";

    engine::Image drawText(const TextBlock& block) override;
    bool soundLoad(const std::string& file) override;
    int soundPlay(const std::string& file, bool loop) override;
    bool soundAnyPlaying() override;
    void soundStopAll() override;
    void soundUnloadAll() override;
    bool musicPlay(const std::string& file, bool loop) override;
    bool musicPlaying() override;
    void musicStop() override;
    bool httpStart(const HttpStart& request) override;
    void httpCancel(uint64_t key) override;
    bool assetExists(const std::string& name) override;
    std::optional<std::vector<uint8_t>> assetRead(const std::string& name, size_t maxBytes) override;
    std::vector<std::string> assetList(const std::string& folder) override;

private:
    JniAndroidHost(JavaVM* vm, jclass host, jclass string) : m_vm(vm), m_class(host), m_string(string) {}
    JNIEnv* Env() const;
    // The static method, or null (its NoSuchMethodError cleared) when the host lacks it.
    jmethodID Method(JNIEnv* env, const char* name, const char* signature) const;
    bool CallBool(const char* name, const std::string& text);
    void CallVoid(const char* name);
    bool CallBoolNoArgs(const char* name);

    JavaVM* m_vm;
    jclass m_class;  // global reference
    jclass m_string; // global reference to java.lang.String
};
