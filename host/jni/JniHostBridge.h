// The host bridge on Android: every host call becomes a call of a static Java method through
// JNI. The method is looked up on every call (the host may lack it: the caller's default
// applies), and every local reference made for the call is released before it returns.
#pragma once

#include "commonlib/HostBridge.h"

#include <jni.h>

#include <map>
#include <string>

class JniHostBridge : public HostBridge {
public:
    explicit JniHostBridge(JavaVM* vm) : m_vm(vm) {}

    // Keeps a global reference to the class. Must run in JNI_OnLoad: only there does FindClass
    // use the app's class loader; from the GL thread it sees the system classes alone.
    void AddClass(JNIEnv* env, const char* path);

    HostResult CallStatic(const HostCall& call) override;

    // The calling thread's environment. A native thread the VM does not know is attached, and
    // detached again when it exits.
    JNIEnv* Env() const;

private:
    JavaVM* m_vm;
    std::map<std::string, jclass, std::less<>> m_classes; // global references, never released
};
