// A JNI local reference released when it goes out of scope, so that a host call made many times
// inside one native frame (a frame tick) never fills the VM's local reference table.
#pragma once

#include <jni.h>

#include <utility>

template <class T> class JniLocalRef {
public:
    JniLocalRef(JNIEnv* env, T ref) : m_env(env), m_ref(ref) {}
    JniLocalRef(const JniLocalRef&) = delete;
    JniLocalRef& operator=(const JniLocalRef&) = delete;
    JniLocalRef(JniLocalRef&& other) noexcept
        : m_env(other.m_env), m_ref(std::exchange(other.m_ref, nullptr)) {}
    JniLocalRef& operator=(JniLocalRef&& other) noexcept {
        if (this != &other) {
            reset();
            m_env = other.m_env;
            m_ref = std::exchange(other.m_ref, nullptr);
        }
        return *this;
    }
    ~JniLocalRef() { reset(); }

    T get() const { return m_ref; }
    explicit operator bool() const { return m_ref != nullptr; }

private:
    void reset() {
        if (m_ref) m_env->DeleteLocalRef(m_ref);
        m_ref = nullptr;
    }

    JNIEnv* m_env;
    T m_ref;
};
