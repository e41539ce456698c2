/*
 * Carries a HostCall to a static Java method, checking it before any JNI call is made. CallStatic
 * finds the class that AddClass stored earlier, parses the signature text and compares it with the
 * arguments; then it gets the thread's environment, looks up the method, converts the arguments
 * and calls. A failure at one of these steps, or a Java exception from the method, ends as
 * HostResult::Missing with no exception left pending. A class must be added before calls to it can
 * succeed.
 */
#include "host/jni/JniHostBridge.h"

#include "host/jni/JniLocalRef.h"
#include "host/jni/JniText.h"

#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

namespace {

enum class JavaType { Void, Bool, Int, String };

struct Signature {
    std::vector<JavaType> parameters;
    JavaType result = JavaType::Void;
};

// The host methods take and return only these; anything else is refused before the call, as
// the arguments could not be converted safely.
std::optional<JavaType> TakeType(std::string_view& s) {
    // Whatever is recognised is cut from the front of s, so repeated calls walk through the
    // signature.
    constexpr std::string_view kString = "Ljava/lang/String;";
    if (s.starts_with(kString)) {
        s.remove_prefix(kString.size());
        return JavaType::String;
    }
    if (s.empty()) return std::nullopt;
    char c = s.front();
    s.remove_prefix(1);
    switch (c) {
    case 'V':
        return JavaType::Void;
    case 'Z':
        return JavaType::Bool;
    case 'I':
        return JavaType::Int;
    default:
        return std::nullopt;
    }
}

// For (ILjava/lang/String;)Z the loop takes Int and String, stops at the closing bracket, and Bool
// becomes the result. Each pass consumes text or returns, so a signature without a closing bracket
// is refused instead of looping forever.
std::optional<Signature> ParseSignature(std::string_view s) {
    if (!s.starts_with('(')) return std::nullopt;
    s.remove_prefix(1);
    Signature sig;
    while (!s.starts_with(')')) {
        std::optional<JavaType> t = TakeType(s);
        if (!t || *t == JavaType::Void) return std::nullopt;
        sig.parameters.push_back(*t);
    }
    s.remove_prefix(1);
    std::optional<JavaType> result = TakeType(s);
    // Text left over after the result type, as in ()VI, makes the whole signature invalid.
    if (!result || !s.empty()) return std::nullopt;
    sig.result = *result;
    return sig;
}

// The VM reads each jvalue as the signature declares it, so an Int passed where a String is
// declared would be taken for an object reference.
bool ArgumentsMatch(const Signature& sig, const std::vector<HostArg>& args) {
    if (sig.parameters.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        JavaType want = args[i].kind == HostArg::Kind::Text  ? JavaType::String
                        : args[i].kind == HostArg::Kind::Int ? JavaType::Int
                                                             : JavaType::Bool;
        if (sig.parameters[i] != want) return false;
    }
    return true;
}

// A pending Java exception is cleared: no later JNI call may run with one pending, and the
// caller keeps its default as for a missing method.
bool ClearedException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Detaches the thread at its exit if this bridge attached it; a thread that exits attached
// would keep the VM from shutting down.
struct ThreadDetacher {
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm) vm->DetachCurrentThread();
    }
};
// Its vm stays null on threads that were already attached, such as Java's own, so those are not
// detached here.
thread_local ThreadDetacher t_detacher;

} // namespace

void JniHostBridge::AddClass(JNIEnv* env, const char* path) {
    JniLocalRef<jclass> local(env, env->FindClass(path));
    if (ClearedException(env) || !local) return; // calls to it answer missing
    // The local reference ends with this scope; the global one stays valid across calls and
    // threads.
    m_classes[path] = static_cast<jclass>(env->NewGlobalRef(local.get()));
}

JNIEnv* JniHostBridge::Env() const {
    void* env = nullptr;
    jint status = m_vm->GetEnv(&env, JNI_VERSION_1_4);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED) return nullptr;
    // Named, so that the thread is recognisable in the VM's thread list while it is attached.
    char name[] = "pennow-native";
    JavaVMAttachArgs args{JNI_VERSION_1_4, name, nullptr};
    JNIEnv* attached = nullptr;
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, while the JDK's header has void**.
    if (m_vm->AttachCurrentThread(&attached, &args) != JNI_OK) return nullptr;
#else
    if (m_vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), &args) != JNI_OK) return nullptr;
#endif
    // From here on GetEnv succeeds on this thread, so it is attached once and not for every call.
    t_detacher.vm = m_vm;
    return attached;
}

HostResult JniHostBridge::CallStatic(const HostCall& call) {
    auto cls = m_classes.find(call.className);
    if (cls == m_classes.end()) return HostResult::Missing();
    std::optional<Signature> sig = ParseSignature(call.signature);
    if (!sig || !ArgumentsMatch(*sig, call.args)) {
        std::fprintf(stderr, "pennow: host call %s%s: arguments do not fit the signature\n",
                     call.method.c_str(), call.signature.c_str());
        return HostResult::Missing();
    }
    JNIEnv* env = Env();
    if (!env) return HostResult::Missing();

    jmethodID method = env->GetStaticMethodID(cls->second, call.method.c_str(), call.signature.c_str());
    if (!method) {
        ClearedException(env); // NoSuchMethodError
        return HostResult::Missing();
    }

    // Owns the references whose raw values go into the jvalues, so it must live until the Java
    // call has returned. The early returns release them as well.
    std::vector<JniLocalRef<jstring>> strings;
    strings.reserve(call.args.size());
    std::vector<jvalue> values(call.args.size());
    for (size_t i = 0; i < call.args.size(); ++i) {
        const HostArg& arg = call.args[i];
        switch (arg.kind) {
        case HostArg::Kind::Text:
            strings.emplace_back(env, JniText::ToJava(env, arg.text));
            if (ClearedException(env)) return HostResult::Missing(); // out of memory
            values[i].l = strings.back().get();
            break;
        case HostArg::Kind::Int:
            values[i].i = jint(arg.intValue);
            break;
        case HostArg::Kind::Bool:
            values[i].z = arg.boolValue ? JNI_TRUE : JNI_FALSE;
            break;
        }
    }

    jclass c = cls->second;
    HostResult result;
    switch (sig->result) {
    case JavaType::Void:
        env->CallStaticVoidMethodA(c, method, values.data());
        result = HostResult::Void();
        break;
    case JavaType::Bool:
        result = HostResult::Bool(env->CallStaticBooleanMethodA(c, method, values.data()) == JNI_TRUE);
        break;
    case JavaType::Int:
        result = HostResult::Int(int(env->CallStaticIntMethodA(c, method, values.data())));
        break;
    case JavaType::String: {
        JniLocalRef<jobject> text(env, env->CallStaticObjectMethodA(c, method, values.data()));
        // Checked before FromJava, so that the conversion does not run with an exception pending.
        if (ClearedException(env)) return HostResult::Missing();
        result = HostResult::Text(JniText::FromJava(env, static_cast<jstring>(text.get())));
        break;
    }
    }
    // After a throw the value just returned means nothing, so the result is dropped.
    if (ClearedException(env)) return HostResult::Missing();
    return result;
}
