// Test-only entries of class jp.co.quorvane.commonlib.NativeTestHooks, for the Java test host
// in tests/java: they point the library at the build's files, read back what the host cannot
// see, and run MyAPI's host calls one by one. Built only with the tests; no real host has them.
#include "commonlib/AppMainBase.h"
#include "commonlib/CSettingsBase.h"
#include "commonlib/GameClock.h"
#include "commonlib/GoogleAnalyticsManager.h"
#include "commonlib/HostBridge.h"
#include "commonlib/LayerBase.h"
#include "commonlib/MyAPI.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/gles2/Gles2RenderBackend.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/NotificationCenter.h"
#include "game/AppMain.h"
#include "game/CSettings.h"
#include "game/LaunchLayer.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/main/GameMainLayer.h"
#include "game/main/ItemInfoBase.h"
#include "host/jni/JniRenderer.h"
#include "host/jni/JniText.h"
#include "tests/support/EglContext.h"

#include <jni.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

// Sums the steps the running scene's nodes are updated with: the game time the frames give.
class FrameWatch : public engine::Node {
public:
    static FrameWatch* create() { return engine::createAutoreleased<FrameWatch>(); }
    bool init() override {
        scheduleUpdate();
        return true;
    }
    void update(float dt) override { seconds += dt; }
    double seconds = 0;
};
engine::RefPtr<FrameWatch> s_frameWatch;

std::string YesNo(bool b) {
    return b ? "true" : "false";
}

// Each case makes one MyAPI call and answers what the program got back; `arg` is the text
// argument of the call where it has one (null: none). The Java side holds what must reach the
// host and what must come back. Outputs start as "unchanged", so a default that keeps them shows.
using Arg = std::optional<std::string>;
const std::map<std::string, std::function<std::string(const Arg&)>>& Cases() {
    static const std::map<std::string, std::function<std::string(const Arg&)>> cases = {
        {"GetString",
         [](const Arg& key) {
             std::string out = "unchanged";
             MyAPI::GetString(key.value_or(""), out, -1);
             return out;
         }},
        {"GetStringJapanese",
         [](const Arg& key) {
             std::string out = "unchanged";
             MyAPI::GetString(key.value_or(""), out, 0);
             return out;
         }},
        {"IsInternetConnection", [](const Arg&) { return YesNo(MyAPI::IsInternetConnection()); }},
        {"GetCachesPath",
         [](const Arg&) {
             std::string out = "unchanged";
             MyAPI::GetCachesPath(out);
             return out;
         }},
        {"PlayEffectAsyncCore",
         [](const Arg& file) {
             MyAPI::PlayEffectAsyncCore(file.value_or(""), true);
             return std::string();
         }},
        {"SendShareText",
         [](const Arg& text) {
             MyAPI::SendShareText(text, std::nullopt);
             return std::string();
         }},
        {"SendShareTextInvalidUtf8",
         [](const Arg&) {
             MyAPI::SendShareText(std::nullopt, "a\xff b\xe3\x81");
             return std::string();
         }},
        {"IsInstalledApp", [](const Arg& name) { return YesNo(MyAPI::IsInstalledApp(name)); }},
        {"OpenURL",
         [](const Arg& url) {
             MyAPI::OpenURL(url.value_or(""));
             return std::string();
         }},
        {"ShowQuitMessageBox",
         [](const Arg&) {
             MyAPI::ShowQuitMessageBox();
             return std::string();
         }},
        {"SetNoticeInterval",
         [](const Arg& text) {
             MyAPI::SetNoticeInterval(text ? 3600 : 0, text);
             return std::string();
         }},
        {"CopySaveDataToSDCard",
         [](const Arg&) {
             MyAPI::CopySaveDataToSDCard("/data/pennow/UserDefault.xml", "UserDefault.xml");
             return std::string();
         }},
        {"CopySaveDataFromSDCard",
         [](const Arg&) {
             return YesNo(MyAPI::CopySaveDataFromSDCard("/data/pennow/UserDefault.xml", "UserDefault.xml"));
         }},
        {"SendScreenName",
         [](const Arg& name) {
             GoogleAnalyticsManager::sharedGoogleAnalyticsManager()->SendScreenName(name.value_or(""));
             return std::string();
         }},
        {"ShowAdView",
         [](const Arg&) {
             MyAPI::ShowAdView(true, 0);
             return std::string();
         }},
        {"SelectViewAd",
         [](const Arg& name) {
             MyAPI::SelectViewAd(name);
             return std::string();
         }},
        {"MakeIconAdView",
         [](const Arg&) {
             return std::to_string(MyAPI::MakeIconAdView(3, {32.7f, 70.2f}, 1, false, 48, 24));
         }},
        {"ShowHideIconAdView",
         [](const Arg&) {
             MyAPI::ShowHideIconAdView(7, true);
             return std::string();
         }},
        {"ShowPopupAdView",
         [](const Arg&) {
             // Pop-up ads are off by default; the case switches them on around the call.
             CSettingsBase* settings = CSettingsBase::Instance();
             if (!settings) return std::string("no settings");
             bool was = settings->m_enablePopupAd;
             settings->m_enablePopupAd = true;
             MyAPI::ShowPopupAdView(2);
             settings->m_enablePopupAd = was;
             return std::string();
         }},
        // Straight to the bridge: calls that must not reach Java at all. An int passed where the
        // method takes a String would crash the VM.
        {"ArgumentsNotFittingTheSignature",
         [](const Arg&) {
             HostCall call{kHostActivityBase, "OpenURL", "(Ljava/lang/String;)V", {HostArg::Int(3)}};
             return std::string(HostBridge::Current()->CallStatic(call).missing ? "missing" : "called");
         }},
        {"UnknownClass",
         [](const Arg&) {
             HostCall call{"jp/co/quorvane/commonlib/TweetScreen", "Probe", "()V", {}};
             return std::string(HostBridge::Current()->CallStatic(call).missing ? "missing" : "called");
         }},
        {"ShowMyAppWebView",
         [](const Arg&) {
             MyAPI::ShowMyAppWebView();
             return std::string();
         }},
    };
    return cases;
}

// The program's text as bytes, so that Java decodes the UTF-8 itself, independently of the
// library's own conversion.
jbyteArray Bytes(JNIEnv* env, const std::string& s) {
    jbyteArray out = env->NewByteArray(jsize(s.size()));
    if (out) env->SetByteArrayRegion(out, 0, jsize(s.size()), reinterpret_cast<const jbyte*>(s.data()));
    return out;
}

std::string Run(JNIEnv* env, jstring op, jstring arg) {
    auto it = Cases().find(JniText::FromJava(env, op).value_or(""));
    return it == Cases().end() ? std::string("no such case") : it->second(JniText::FromJava(env, arg));
}

std::string RunningLayerName() {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return "";
    engine::Node* first = scene->getChildren()[0];
    if (dynamic_cast<GameMainLayer*>(first)) return "GameMainLayer";
    if (dynamic_cast<LaunchLayer*>(first)) return "LaunchLayer";
    return "other";
}

std::map<std::string, bool> s_notificationsSeen;

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_setResourceRoot(JNIEnv* env, jclass,
                                                                                     jstring path) {
    engine::FileUtils::shared()->setResourceRoot(JniText::FromJava(env, path).value_or(""));
}

JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_setWritablePath(JNIEnv* env, jclass,
                                                                                     jstring path) {
    engine::FileUtils::shared()->setWritablePath(JniText::FromJava(env, path).value_or(""));
}

// False before the launch made the settings object.
JNIEXPORT jboolean JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_setSound(JNIEnv*, jclass,
                                                                                  jboolean on) {
    CSettingsBase* settings = CSettingsBase::Instance();
    if (!settings) return JNI_FALSE;
    settings->m_settingSound = on == JNI_TRUE;
    return JNI_TRUE;
}

JNIEXPORT jstring JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_runningLayer(JNIEnv* env, jclass) {
    return JniText::ToJava(env, RunningLayerName());
}

JNIEXPORT jint JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_runningLayerHandle(JNIEnv*, jclass) {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return 0;
    auto* layer = dynamic_cast<LayerBase*>(scene->getChildren()[0]);
    return layer ? jint(layer->GetHandle()) : 0;
}

// An identity of the one application object (0 for none), to see that it stays the same.
JNIEXPORT jlong JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_applicationId(JNIEnv*, jclass) {
    return jlong(reinterpret_cast<intptr_t>(JniRenderer::App()));
}

JNIEXPORT jstring JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_frameSize(JNIEnv* env, jclass) {
    engine::Director* d = engine::Director::shared();
    engine::RenderBackend* backend = d->getRenderBackend();
    auto text = [](engine::Size s) {
        return std::to_string(int(s.width)) + "x" + std::to_string(int(s.height));
    };
    return JniText::ToJava(env,
                           text(d->getFrameSize()) + " " + (backend ? text(backend->frameSize()) : "none"));
}

JNIEXPORT jint JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_textureGeneration(JNIEnv*, jclass) {
    engine::RenderBackend* backend = engine::Director::shared()->getRenderBackend();
    return backend ? jint(backend->generation()) : -1;
}

JNIEXPORT jboolean JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_isAnimating(JNIEnv*, jclass) {
    return engine::Director::shared()->isAnimating() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_startFrameWatch(JNIEnv*, jclass) {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    if (!scene) return JNI_FALSE;
    if (s_frameWatch) s_frameWatch->removeFromParent();
    s_frameWatch = engine::RefPtr<FrameWatch>(FrameWatch::create());
    scene->addChild(s_frameWatch.get());
    return JNI_TRUE;
}

JNIEXPORT jdouble JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_watchedSeconds(JNIEnv*, jclass) {
    return s_frameWatch ? s_frameWatch->seconds : -1;
}

JNIEXPORT jboolean JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_isEnded(JNIEnv*, jclass) {
    return engine::Director::shared()->isEnded() ? JNI_TRUE : JNI_FALSE;
}

// Starts (or restarts) watching for a notification; notificationSeen says whether it was posted since.
JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_watchNotification(JNIEnv* env, jclass,
                                                                                       jstring name) {
    std::string n = JniText::FromJava(env, name).value_or("");
    s_notificationsSeen[n] = false;
    engine::NotificationCenter::shared()->addObserver(&s_notificationsSeen, n,
                                                      [n](engine::Ref*) { s_notificationsSeen[n] = true; });
}

JNIEXPORT jboolean JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_notificationSeen(JNIEnv* env, jclass,
                                                                                          jstring name) {
    auto it = s_notificationsSeen.find(JniText::FromJava(env, name).value_or(""));
    return it != s_notificationsSeen.end() && it->second ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jbyteArray JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_callMyAPI(JNIEnv* env, jclass,
                                                                                     jstring op,
                                                                                     jstring arg) {
    return Bytes(env, Run(env, op, arg));
}

// The same call `times` times inside one native frame: a local reference left behind by each
// call would overflow the frame's capacity, which -Xcheck:jni reports.
JNIEXPORT jbyteArray JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_callMyAPIRepeatedly(
    JNIEnv* env, jclass, jstring op, jstring arg, jint times) {
    std::string last;
    for (jint i = 0; i < times; ++i)
        last = Run(env, op, arg);
    return Bytes(env, last);
}

// The call made from a thread the VM has never seen: the bridge must attach it (and let it go).
JNIEXPORT jbyteArray JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_callMyAPIOnNativeThread(
    JNIEnv* env, jclass, jstring op, jstring arg) {
    auto it = Cases().find(JniText::FromJava(env, op).value_or(""));
    if (it == Cases().end()) return Bytes(env, "no such case");
    Arg text = JniText::FromJava(env, arg);
    std::string result;
    std::thread worker([&] { result = it->second(text); });
    worker.join();
    return Bytes(env, result);
}

// The GL context a phone's GL thread would have: an EGL pbuffer, current on the calling thread
// (the Java test's main thread, which also calls the renderer entries). Kept for the process.
std::unique_ptr<EglContext> s_gl;

JNIEXPORT jstring JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_makeGlContext(JNIEnv* env, jclass,
                                                                                      jint width,
                                                                                      jint height) {
    if (!s_gl) s_gl = std::make_unique<EglContext>(int(width), int(height));
    return JniText::ToJava(env, s_gl->ok() ? std::string() : s_gl->error());
}

// What a phone does when the app returns from the background: the old context and all its GL
// names are gone, a new one is current.
JNIEXPORT jboolean JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_recreateGlContext(JNIEnv*, jclass) {
    return s_gl && s_gl->ok() && s_gl->recreateContext() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_backendName(JNIEnv* env, jclass) {
    engine::RenderBackend* backend = engine::Director::shared()->getRenderBackend();
    const char* name = !backend                                                        ? "none"
                       : dynamic_cast<engine::Gles2RenderBackend*>(backend) != nullptr ? "gles2"
                                                                                       : "software";
    return JniText::ToJava(env, name);
}

// A repeatable start: the launch's seed, a simulated clock and fixed frame steps (0: real time).
JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_setRepeatable(JNIEnv*, jclass, jint seed,
                                                                                   jlong clock,
                                                                                   jdouble step) {
    AppMainBase::SetLaunchSeed(long(seed));
    GameClock::SetSimulated(int64_t(clock));
    JniRenderer::SetFixedStep(double(step));
}

// The frame the last nativeRender drew, as a PNG file; false when it cannot be read or written.
JNIEXPORT jboolean JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_saveFrame(JNIEnv* env, jclass,
                                                                                   jstring path) {
    std::optional<std::string> p = JniText::FromJava(env, path);
    return p && engine::Director::shared()->saveFrame(*p) ? JNI_TRUE : JNI_FALSE;
}

// The idle items on the room's floor in design points, x then y; empty outside the room.
JNIEXPORT jfloatArray JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_idleItems(JNIEnv* env, jclass) {
    std::vector<jfloat> at;
    GameMainLayer* room = GameMainLayer::Current();
    if (room && room->isRunning())
        for (const auto& item : room->GetItems())
            if (item->IsStateIdle()) {
                at.push_back(item->GetPosition().x);
                at.push_back(item->GetPosition().y);
            }
    jfloatArray out = env->NewFloatArray(jsize(at.size()));
    if (out) env->SetFloatArrayRegion(out, 0, jsize(at.size()), at.data());
    return out;
}

// Whether the room is in free play (nothing opening or open).
JNIEXPORT jboolean JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_freePlay(JNIEnv*, jclass) {
    GameMainLayer* room = GameMainLayer::Current();
    return room && room->isRunning() && room->GetState() == GameMainLayer::kStateGame ? JNI_TRUE : JNI_FALSE;
}

// The month's points and the money, as the settings hold them; -1 before the launch made them.
JNIEXPORT jintArray JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_pointAndMoney(JNIEnv* env, jclass) {
    jint v[2] = {-1, -1};
    if (CSettingsBase::Instance()) {
        v[0] = jint(CSettings::sharedSettings()->m_point);
        v[1] = jint(CSettings::sharedSettings()->m_money);
    }
    jintArray out = env->NewIntArray(2);
    if (out) env->SetIntArrayRegion(out, 0, 2, v);
    return out;
}

// Starts the built-in player with its seed; autoplayStep queues its touches for the next frame.
std::unique_ptr<AutoPlayer> s_player;

JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_startAutoplay(JNIEnv*, jclass,
                                                                                   jint seed) {
    s_player = std::make_unique<AutoPlayer>(uint32_t(seed));
}

JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_autoplayStep(JNIEnv*, jclass) {
    if (s_player) s_player->Step();
}

JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_stopAutoplay(JNIEnv*, jclass) {
    s_player.reset();
}

JNIEXPORT void JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_advanceClock(JNIEnv*, jclass,
                                                                                  jdouble seconds) {
    GameClock::Advance(double(seconds));
}

// One GET through the engine's HTTP client with these limits, waited for and dispatched here:
// "ERROR STATUS BYTES" (the error as HttpResponse numbers it), or "none" when no answer came.
JNIEXPORT jstring JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_httpGet(JNIEnv* env, jclass,
                                                                                jstring url, jint connectMs,
                                                                                jint totalMs, jint maxBytes) {
    engine::HttpClient* client = engine::HttpClient::shared();
    const engine::HttpClient::Limits before = client->limits();
    engine::HttpClient::Limits limits = before;
    limits.connectTimeout = std::chrono::milliseconds(connectMs);
    limits.totalTimeout = std::chrono::milliseconds(totalMs);
    limits.maxBodyBytes = size_t(maxBytes);
    client->setLimits(limits);
    std::string answer = "none";
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(JniText::FromJava(env, url).value_or(""));
    request->setResponseCallback(nullptr, [&answer](engine::HttpResponse* r) {
        answer = std::to_string(int(r->error())) + " " + std::to_string(r->statusCode()) + " " +
                 std::to_string(r->body().size());
    });
    client->send(request);
    client->setLimits(before);
    client->waitUntilIdle(std::chrono::milliseconds(totalMs) + std::chrono::seconds(10));
    engine::HttpClient::dispatchPendingCompletions();
    return JniText::ToJava(env, answer);
}

// A GET left in flight when the client shuts down (as a process ending does): nothing may be
// delivered for it later. True when its call-back never ran.
JNIEXPORT jboolean JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_httpShutdownInFlight(JNIEnv* env,
                                                                                              jclass,
                                                                                              jstring url) {
    bool answered = false;
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(JniText::FromJava(env, url).value_or(""));
    request->setResponseCallback(nullptr, [&answered](engine::HttpResponse*) { answered = true; });
    engine::HttpClient::shared()->send(request);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    engine::HttpClient::shutdown();
    return answered ? JNI_FALSE : JNI_TRUE;
}

// The picture the rasterizer makes of a text, saved as a PNG file at `path`: "WxH", "empty" for
// none, "unsaved" when the file cannot be written.
JNIEXPORT jstring JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_textPicture(
    JNIEnv* env, jclass, jstring text, jint pixelSize, jint width, jint height, jstring path) {
    engine::TextRequest rq;
    rq.text = JniText::FromJava(env, text).value_or("");
    rq.fontName = "Arial";
    rq.pixelSize = float(pixelSize);
    rq.dimensions = engine::Size(float(width), float(height));
    engine::Image image = engine::FontRasterizer::shared()->render(rq);
    if (image.empty()) return JniText::ToJava(env, std::string("empty"));
    if (!image.savePng(JniText::FromJava(env, path).value_or("")))
        return JniText::ToJava(env, std::string("unsaved"));
    return JniText::ToJava(env, std::to_string(image.width) + "x" + std::to_string(image.height));
}

#ifndef PENNOW_PLATFORM_ANDROID
// Draws the running scene into the frame with the director's backend (the host's framebuffer),
// and with the software renderer; the share of pixels that differ by more than 24 in a channel,
// in thousandths (-1 if either could not draw).
JNIEXPORT jint JNICALL Java_jp_co_quorvane_commonlib_NativeTestHooks_frameDifferenceFromSoftware(JNIEnv*,
                                                                                                 jclass) {
    engine::Director* d = engine::Director::shared();
    engine::Scene* scene = d->getRunningScene();
    if (!scene || !d->getRenderBackend()) return -1;
    engine::DrawList list;
    scene->visit(list, engine::AffineTransform::identity());
    engine::Viewport v = d->viewport();
    engine::Image drawn, reference;
    d->drawScene();
    auto software = engine::createHeadlessRenderBackend(v.pixelWidth, v.pixelHeight);
    software->render(list, v, engine::Color4B(0, 0, 0, 255));
    if (!d->getRenderBackend()->readFrame(drawn) || !software->readFrame(reference) ||
        drawn.rgba.size() != reference.rgba.size() || drawn.empty())
        return -1;
    size_t over = 0, pixels = drawn.rgba.size() / 4;
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 4; ++c)
            if (std::abs(int(drawn.rgba[i * 4 + c]) - int(reference.rgba[i * 4 + c])) > 24) {
                ++over;
                break;
            }
    return jint(over * 1000 / pixels);
}
#endif

} // extern "C"
