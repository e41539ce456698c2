/*
 * Forwards the engine's requests for text images, sound, music, HTTP and packaged files to static
 * methods of one Java class. Install creates the single host object, hands it to the engine and
 * points the file service at the packaged assets. A request then fetches the thread's environment,
 * looks up the Java method by name and signature, converts its arguments and clears whatever
 * exception the call raised, so failure reaches the engine as a plain default value. HTTP runs in
 * two halves: httpStart passes a key to Java, and nativeHttpDone later brings the outcome back
 * under that key.
 */
#include "host/jni/android/JniAndroidHost.h"

#include "engine/platform/android/HostResourceSource.h"
#include "engine/services/FileUtils.h"
#include "engine/services/android/HostHttpTransport.h"
#include "host/jni/JniHostBridge.h"
#include "host/jni/JniLocalRef.h"
#include "host/jni/JniText.h"

#include <cstdio>
#include <memory>

#ifdef __ANDROID__
#include <android/log.h>
#include <string>
#include <thread>
#include <unistd.h>
#endif

namespace {

// The exported nativeHttpDone at the end spells this same package and class in its name, so the
// Java class cannot move without changing both.
constexpr const char* kEngineHostClass = "jp/co/quorvane/commonlib/engine/EngineHost";

// Set only once both classes are found, and never freed here; non-null also tells Install that its
// work is done.
JniAndroidHost* s_host = nullptr;

// True means an exception was pending and the call's result must not be used. With one pending,
// most JNI calls are not allowed, so this runs before the next of them.
bool Cleared(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

#ifdef __ANDROID__
// A phone has no terminal: what the engine and the game say on stderr goes to the system log,
// one line a message, under the tag "pennow".
void StderrToLog() {
    int fds[2];
    // Without a pipe, stderr stays as it was.
    if (::pipe(fds) != 0) return;
    ::dup2(fds[1], 2);
    ::close(fds[1]);
    // stderr is unbuffered by default; line buffering lets a message reach the pipe as a whole
    // line rather than in pieces.
    std::setvbuf(stderr, nullptr, _IOLBF, 0);
    // The descriptor is captured by value because the array is gone once this function returns,
    // while the detached thread reads on.
    std::thread([fd = fds[0]] {
        char chunk[1024];
        std::string line;
        for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) {
            // A read can end in the middle of a line or hold several. After "ab\ncd" the loop logs
            // "ab" and keeps "cd" until its newline arrives.
            line.append(chunk, size_t(n));
            for (size_t end; (end = line.find('\n')) != std::string::npos; line.erase(0, end + 1))
                __android_log_write(ANDROID_LOG_INFO, "pennow", line.substr(0, end).c_str());
        }
    }).detach();
}
#endif

} // namespace

void JniAndroidHost::Install(JavaVM* vm, JNIEnv* env) {
    if (s_host) return;
#ifdef __ANDROID__
    // Comes before the class lookup so that the message about a missing class already reaches the
    // system log.
    StderrToLog();
#endif
    JniLocalRef<jclass> host(env, env->FindClass(kEngineHostClass));
    if (Cleared(env) || !host) {
        std::fprintf(stderr, "pennow: no class %s: no texts, sound, downloads or packaged files\n",
                     kEngineHostClass);
        return;
    }
    JniLocalRef<jclass> string(env, env->FindClass("java/lang/String"));
    if (Cleared(env) || !string) return;
    // Local references end when the native call returns, so the object gets global ones, which
    // stay valid later and on other threads.
    s_host = new JniAndroidHost(vm, static_cast<jclass>(env->NewGlobalRef(host.get())),
                                static_cast<jclass>(env->NewGlobalRef(string.get())));
    engine::AndroidHost::install(s_host);
    engine::FileUtils* files = engine::FileUtils::shared();
    files->setResourceRoot(kAssetRoot);
    files->setResourceSource(std::make_unique<engine::HostResourceSource>());
    // A missing method, an exception, or a null or empty answer leaves the file service's own
    // writable path in place.
    if (jmethodID m = s_host->Method(env, "writablePath", "()Ljava/lang/String;")) {
        JniLocalRef<jobject> path(env, env->CallStaticObjectMethod(s_host->m_class, m));
        if (!Cleared(env))
            if (std::optional<std::string> p = JniText::FromJava(env, static_cast<jstring>(path.get()));
                p && !p->empty())
                files->setWritablePath(*p);
    }
}

JNIEnv* JniAndroidHost::Env() const {
    // The bridge attaches threads the VM does not know (and detaches them at their end).
    auto* bridge = dynamic_cast<JniHostBridge*>(HostBridge::Current());
    if (bridge) return bridge->Env();
    void* env = nullptr;
    // Without that bridge nothing is attached: a thread unknown to the VM gets null, which the
    // callers check for.
    return m_vm->GetEnv(&env, JNI_VERSION_1_4) == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

// A failed lookup returns null and also leaves a NoSuchMethodError pending; clearing it lets
// callers test the pointer alone.
jmethodID JniAndroidHost::Method(JNIEnv* env, const char* name, const char* signature) const {
    jmethodID m = env->GetStaticMethodID(m_class, name, signature);
    if (Cleared(env)) return nullptr;
    return m;
}

engine::Image JniAndroidHost::drawText(const TextBlock& b) {
    JNIEnv* env = Env();
    if (!env) return {};
    jmethodID m = Method(env, "drawText", "(Ljava/lang/String;[Ljava/lang/String;[IIIIIIIII)[I");
    if (!m) return {};
    JniLocalRef<jstring> text(env, JniText::ToJava(env, b.text));
    JniLocalRef<jobjectArray> fonts(env, env->NewObjectArray(jsize(b.fonts.size()), m_string, nullptr));
    JniLocalRef<jintArray> ascents(env, env->NewIntArray(jsize(b.ascents.size())));
    if (Cleared(env) || !text || !fonts || !ascents) return {};
    for (size_t i = 0; i < b.fonts.size(); ++i) {
        // Released on each pass, since the array holds its own reference; a long font list does
        // not pile up local references.
        JniLocalRef<jstring> name(env, JniText::ToJava(env, b.fonts[i]));
        env->SetObjectArrayElement(fonts.get(), jsize(i), name.get());
    }
    std::vector<jint> a(b.ascents.begin(), b.ascents.end());
    env->SetIntArrayRegion(ascents.get(), 0, jsize(a.size()), a.data());
    JniLocalRef<jintArray> result(
        env,
        static_cast<jintArray>(env->CallStaticObjectMethod(
            m_class, m, text.get(), fonts.get(), ascents.get(), jint(b.pixelSize), jint(b.lineHeight),
            jint(b.lineSkip), jint(b.width), jint(b.height), jint(b.hAlign), jint(b.vAlign), jint(b.argb))));
    if (Cleared(env) || !result) return {};
    // Width, height, then the rows top first as ARGB ints with straight alpha.
    jsize length = env->GetArrayLength(result.get());
    if (length < 2) return {};
    jint size[2];
    env->GetIntArrayRegion(result.get(), 0, 2, size);
    const int64_t w = size[0], h = size[1];
    // The array must hold exactly the two sizes and the pixels: a 3 by 2 image needs 8 ints. The
    // side limit keeps w * h at 268435456 or less, which fits jsize.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || int64_t(length) != 2 + w * h) return {};
    std::vector<jint> pixels(size_t(w * h));
    env->GetIntArrayRegion(result.get(), 2, jsize(w * h), pixels.data());
    engine::Image image = engine::Image::Uninitialized(int(w), int(h));
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Unsigned, then cut to the low byte: 0x80FF4020 is stored as FF, 40, 20, 80.
        uint32_t p = uint32_t(pixels[i]);
        image.rgba[i * 4 + 0] = uint8_t(p >> 16);
        image.rgba[i * 4 + 1] = uint8_t(p >> 8);
        image.rgba[i * 4 + 2] = uint8_t(p);
        image.rgba[i * 4 + 3] = uint8_t(p >> 24);
    }
    return image;
}

// False stands for Java's own "no" as well as for a missing environment or method or an exception;
// callers cannot tell them apart.
bool JniAndroidHost::CallBool(const char* name, const std::string& text) {
    JNIEnv* env = Env();
    if (!env) return false;
    jmethodID m = Method(env, name, "(Ljava/lang/String;)Z");
    if (!m) return false;
    JniLocalRef<jstring> s(env, JniText::ToJava(env, text));
    if (Cleared(env)) return false;
    jboolean r = env->CallStaticBooleanMethod(m_class, m, s.get());
    return !Cleared(env) && r == JNI_TRUE;
}

bool JniAndroidHost::CallBoolNoArgs(const char* name) {
    JNIEnv* env = Env();
    if (!env) return false;
    jmethodID m = Method(env, name, "()Z");
    if (!m) return false;
    jboolean r = env->CallStaticBooleanMethod(m_class, m);
    return !Cleared(env) && r == JNI_TRUE;
}

void JniAndroidHost::CallVoid(const char* name) {
    JNIEnv* env = Env();
    if (!env) return;
    if (jmethodID m = Method(env, name, "()V")) {
        env->CallStaticVoidMethod(m_class, m);
        // The answer does not matter here, but a pending exception would spoil the next JNI call.
        Cleared(env);
    }
}

bool JniAndroidHost::soundLoad(const std::string& file) {
    return CallBool("soundLoad", file);
}

// Java's number is passed on unchanged; -1 reports a call that could not be made or that threw.
int JniAndroidHost::soundPlay(const std::string& file, bool loop) {
    JNIEnv* env = Env();
    if (!env) return -1;
    jmethodID m = Method(env, "soundPlay", "(Ljava/lang/String;Z)I");
    if (!m) return -1;
    JniLocalRef<jstring> s(env, JniText::ToJava(env, file));
    if (Cleared(env)) return -1;
    jint r = env->CallStaticIntMethod(m_class, m, s.get(), loop ? JNI_TRUE : JNI_FALSE);
    return Cleared(env) ? -1 : int(r);
}

bool JniAndroidHost::soundAnyPlaying() {
    return CallBoolNoArgs("soundAnyPlaying");
}

void JniAndroidHost::soundStopAll() {
    CallVoid("soundStopAll");
}

void JniAndroidHost::soundUnloadAll() {
    CallVoid("soundUnloadAll");
}

bool JniAndroidHost::musicPlay(const std::string& file, bool loop) {
    JNIEnv* env = Env();
    if (!env) return false;
    jmethodID m = Method(env, "musicPlay", "(Ljava/lang/String;Z)Z");
    if (!m) return false;
    JniLocalRef<jstring> s(env, JniText::ToJava(env, file));
    if (Cleared(env)) return false;
    jboolean r = env->CallStaticBooleanMethod(m_class, m, s.get(), loop ? JNI_TRUE : JNI_FALSE);
    return !Cleared(env) && r == JNI_TRUE;
}

bool JniAndroidHost::musicPlaying() {
    return CallBoolNoArgs("musicPlaying");
}

void JniAndroidHost::musicStop() {
    CallVoid("musicStop");
}

// True only says that Java accepted the request; the outcome arrives separately through
// nativeHttpDone.
bool JniAndroidHost::httpStart(const HttpStart& r) {
    JNIEnv* env = Env();
    if (!env) return false;
    jmethodID m = Method(env, "httpStart", "(JLjava/lang/String;IIJI)Z");
    if (!m) return false;
    JniLocalRef<jstring> url(env, JniText::ToJava(env, r.url));
    if (Cleared(env)) return false;
    jboolean ok =
        env->CallStaticBooleanMethod(m_class, m, jlong(r.key), url.get(), jint(r.connectTimeoutMs),
                                     jint(r.totalTimeoutMs), jlong(r.maxBodyBytes), jint(r.maxRedirects));
    return !Cleared(env) && ok == JNI_TRUE;
}

void JniAndroidHost::httpCancel(uint64_t key) {
    JNIEnv* env = Env();
    if (!env) return;
    if (jmethodID m = Method(env, "httpCancel", "(J)V")) {
        env->CallStaticVoidMethod(m_class, m, jlong(key));
        Cleared(env);
    }
}

bool JniAndroidHost::assetExists(const std::string& name) {
    return CallBool("assetExists", name);
}

// An empty file gives an empty vector; nullopt means it could not be read or is too large.
std::optional<std::vector<uint8_t>> JniAndroidHost::assetRead(const std::string& name, size_t maxBytes) {
    JNIEnv* env = Env();
    if (!env) return std::nullopt;
    jmethodID m = Method(env, "assetRead", "(Ljava/lang/String;J)[B");
    if (!m) return std::nullopt;
    JniLocalRef<jstring> s(env, JniText::ToJava(env, name));
    if (Cleared(env)) return std::nullopt;
    // A Java array holds at most INT32_MAX elements, and the cap also keeps a huge size_t from
    // turning negative as a jlong.
    jlong limit = jlong(std::min<size_t>(maxBytes, size_t(INT32_MAX)));
    JniLocalRef<jbyteArray> bytes(
        env, static_cast<jbyteArray>(env->CallStaticObjectMethod(m_class, m, s.get(), limit)));
    if (Cleared(env) || !bytes) return std::nullopt;
    jsize n = env->GetArrayLength(bytes.get());
    if (size_t(n) > maxBytes) return std::nullopt; // the host's check, made again
    std::vector<uint8_t> out(static_cast<size_t>(n));
    env->GetByteArrayRegion(bytes.get(), 0, n, reinterpret_cast<jbyte*>(out.data()));
    return out;
}

// A failure gives an empty list, just like an empty folder; null names are skipped.
std::vector<std::string> JniAndroidHost::assetList(const std::string& folder) {
    std::vector<std::string> out;
    JNIEnv* env = Env();
    if (!env) return out;
    jmethodID m = Method(env, "assetList", "(Ljava/lang/String;)[Ljava/lang/String;");
    if (!m) return out;
    JniLocalRef<jstring> s(env, JniText::ToJava(env, folder));
    if (Cleared(env)) return out;
    JniLocalRef<jobjectArray> names(
        env, static_cast<jobjectArray>(env->CallStaticObjectMethod(m_class, m, s.get())));
    if (Cleared(env) || !names) return out;
    jsize n = env->GetArrayLength(names.get());
    for (jsize i = 0; i < n; ++i) {
        JniLocalRef<jstring> name(env, static_cast<jstring>(env->GetObjectArrayElement(names.get(), i)));
        if (std::optional<std::string> t = JniText::FromJava(env, name.get())) out.push_back(*t);
    }
    return out;
}

extern "C" {

// The host's answer to httpStart, from its worker thread: status (0 without an answer), the body
// (null for none), the error kind as HttpResponse::Error numbers it, and a text saying why.
JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_engine_EngineHost_nativeHttpDone(
    JNIEnv* env, jclass, jlong key, jint status, jbyteArray body, jint error, jstring text) {
    using Error = engine::HttpResponse::Error;
    engine::HttpTransport::Outcome o;
    o.status = int(status);
    // A number outside the enum's range counts as a transfer error instead of being cast to a
    // value that does not exist.
    o.error = error >= int(Error::None) && error <= int(Error::FileRead) ? Error(error) : Error::Transfer;
    o.text = JniText::FromJava(env, text).value_or("");
    if (body) {
        jsize n = env->GetArrayLength(body);
        o.body.resize(size_t(n));
        env->GetByteArrayRegion(body, 0, n, reinterpret_cast<jbyte*>(o.body.data()));
    }
    // Applies only when the host reported no error: 404 becomes HttpStatus with the text "HTTP
    // status 404", and the body is kept. A host error keeps its own kind and text whatever the
    // status.
    if (o.error == Error::None && (o.status < 200 || o.status > 299)) {
        o.error = Error::HttpStatus;
        o.text = "HTTP status " + std::to_string(o.status);
    }
    // The key went out as a jlong; casting back restores the same 64 bits, so it matches the one
    // given to httpStart.
    engine::HostHttpTransport::deliver(uint64_t(key), std::move(o));
}

} // extern "C"
