/*
 * Turns static calls into calls on the host's classes through the current HostBridge, or into
 * engine calls for sprites, files and screenshots. Host calls run through two helpers that fix the
 * class name and end in Call, which gives a missing result when there is no bridge; methods that
 * return an answer then choose their own fallback. Some ad and sound methods check the settings
 * object or the connection before they reach the host. Language checks and store links are built
 * from GetString and OpenURL. No state is kept here between calls.
 */
#include "commonlib/MyAPI.h"

#include "commonlib/AdMediationManager.h"
#include "commonlib/CGetMD5.h"
#include "commonlib/CSettingsBase.h"
#include "commonlib/HostBridge.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

HostResult Call(const char* cls, const char* method, const char* signature, std::vector<HostArg> args = {}) {
    HostBridge* bridge = HostBridge::Current();
    if (!bridge) return HostResult::Missing();
    return bridge->CallStatic(HostCall{cls, method, signature, std::move(args)});
}

HostResult Activity(const char* method, const char* signature, std::vector<HostArg> args = {}) {
    return Call(kHostActivityBase, method, signature, std::move(args));
}

HostResult Ad(const char* method, const char* signature, std::vector<HostArg> args = {}) {
    return Call(kHostAdActivity, method, signature, std::move(args));
}

// The settings object exists from the first load at launch on; before it, the defaults apply.
bool SoundOn() {
    return CSettingsBase::Instance() ? CSettingsBase::Instance()->m_settingSound : true;
}
bool IconAdOn() {
    return CSettingsBase::Instance() ? CSettingsBase::Instance()->m_enableIconAd : true;
}
bool PopupAdOn() {
    // Unlike sound and icon ads, popups stay off until settings exist.
    return CSettingsBase::Instance() ? CSettingsBase::Instance()->m_enablePopupAd : false;
}

// Adds the slash only where the directory lacks one: "data" and "a.png" give "data/a.png". An
// empty directory leaves the bare name, not a path at the root.
std::string InWritableDir(const std::string& name) {
    std::string dir = engine::FileUtils::shared()->getWritablePath();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + name;
}

} // namespace

void MyAPI::GetString(const std::string& key, std::string& out, int language) {
    HostResult r = Activity("LocalizedString", "(Ljava/lang/String;I)Ljava/lang/String;",
                            {HostArg::Text(key), HostArg::Int(language)});
    // A missing host leaves out as the caller set it, so a default can be put there beforehand; a
    // host that answers without a text empties it.
    if (!r.missing) out = r.text.value_or(std::string());
}

bool MyAPI::IsInternetConnection() {
    HostResult r = Activity("IsInternetConnection", "()Z");
    // With no host to ask, the connection counts as present, so the checks built on this method do
    // not block.
    return r.missing ? true : r.boolValue;
}

void MyAPI::GetCachesPath(std::string& out) {
    HostResult r = Activity("GetCachesPath", "()Ljava/lang/String;");
    if (!r.missing) out = r.text.value_or(std::string());
}

void MyAPI::PlayEffectAsyncCore(const std::string& file, bool loop) {
    // The loop flag travels as 1 or 0 because the signature declares an int there, not a boolean.
    Activity("PlayEffectAsync", "(ILjava/lang/String;)V", {HostArg::Int(loop ? 1 : 0), HostArg::Text(file)});
}

void MyAPI::SendShareText(const std::optional<std::string>& text, const std::optional<std::string>& image) {
    Activity("SendShareText", "(Ljava/lang/String;Ljava/lang/String;)V",
             {HostArg::Text(text), HostArg::Text(image)});
}

bool MyAPI::IsInstalledApp(const std::optional<std::string>& name) {
    std::optional<std::string> package;
    // An absent name stays absent instead of becoming the bare prefix.
    if (name) package = "jp.co.quorvane." + *name;
    HostResult r = Activity("IsInstalledApp", "(Ljava/lang/String;)Z", {HostArg::Text(package)});
    // A missing host counts as installed.
    return r.missing ? true : r.boolValue;
}

void MyAPI::OpenURL(const std::string& url) {
    Activity("OpenURL", "(Ljava/lang/String;)V", {HostArg::Text(url)});
}

void MyAPI::ShowQuitMessageBox() {
    Activity("ShowQuitMessageBox", "()V");
}

void MyAPI::SetNoticeInterval(int seconds, const std::optional<std::string>& text) {
    Activity("SetNoticeInterval", "(ILjava/lang/String;)V", {HostArg::Int(seconds), HostArg::Text(text)});
}

void MyAPI::CopySaveDataToSDCard(const std::string& path, const std::string& fileName) {
    Activity("CopySaveDataToSDCard", "(Ljava/lang/String;Ljava/lang/String;)V",
             {HostArg::Text(path), HostArg::Text(fileName)});
}

bool MyAPI::CopySaveDataFromSDCard(const std::string& path, const std::string& fileName) {
    HostResult r = Activity("CopySaveDataFromSDCard", "(Ljava/lang/String;Ljava/lang/String;)Z",
                            {HostArg::Text(path), HostArg::Text(fileName)});
    // A missing host reports failure, so the caller does not take the save for restored.
    return r.missing ? false : r.boolValue;
}

void MyAPI::ShowAdView(bool show, float) {
    // Asking to show the banner while offline hides it, so a banner from an earlier call does not
    // stay up.
    if (show && IsInternetConnection())
        Ad("showAdBanner", "()V");
    else
        Ad("hideAdBanner", "()V");
}

void MyAPI::SelectViewAd(const std::optional<std::string>& name) {
    Ad("SelectViewAd", "(Ljava/lang/String;)V", {HostArg::Text(name)});
}

int MyAPI::MakeIconAdView(int, engine::Vec2 pos, int a, bool flag, int b, int c) {
    // The host takes the five ints first and the boolean last, which differs from this method's
    // own parameter order. The position is cut to whole numbers: 10.9 is sent as 10.
    HostResult r = Ad("MakeIconAdView", "(IIIIIZ)I",
                      {HostArg::Int(int(pos.x)), HostArg::Int(int(pos.y)), HostArg::Int(a), HostArg::Int(b),
                       HostArg::Int(c), HostArg::Bool(flag)});
    return r.missing ? 0 : r.intValue;
}

void MyAPI::ShowHideIconAdView(int id, bool show) {
    if (!IconAdOn()) return;
    Ad("ShowHideIconAdView", "(IZ)V", {HostArg::Int(id), HostArg::Bool(show)});
}

void MyAPI::ShowPopupAdView(int type) {
    if (!PopupAdOn() || !IsInternetConnection()) return;
    // A negative type asks for a random one. The connection was checked first, since the random
    // pick gives -1 when offline.
    if (type < 0) type = GetRandomPopupAdType();
    Ad("ShowPopupAdView", "(I)V", {HostArg::Int(type)});
}

void MyAPI::ShowMyAppWebView() {
    Ad("ShowMyAppWebView", "()V");
}

// The host's "langCode" text must start with a number equal to 0. "0" gives true, "1" gives false,
// and a text without a leading number gives false because strtol then leaves end at the start. A
// missing host leaves code empty, which is also false.
bool MyAPI::IsLangJapanese() {
    std::string code;
    GetString("langCode", code, -1);
    if (code.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(code.c_str(), &end, 10);
    return end != code.c_str() && v == 0;
}

void MyAPI::GetAppStoreLinkFormat(int, std::string& out) {
    GetString("AppURLFormatGoogle", out, -1);
}

// Puts the app's id into the link format: "app?id=%s" with "abc" gives "app?id=abc". Both locals
// start empty, so without a host the result is an empty string, not the caller's old text.
void MyAPI::GetAppURL(std::string& out) {
    std::string format, id;
    GetString("AppURLFormatGoogle", format, -1);
    GetString("AppID", id, -1);
    out = FormatOneString(format, id);
}

void MyAPI::GetReviewURL(std::string& out) {
    GetAppURL(out);
}

void MyAPI::ShowAppReviewScreen() {
    std::string url;
    GetReviewURL(url);
    OpenURL(url);
}

void MyAPI::OpenAppStore(const std::string&, const std::string& url) {
    OpenURL(url);
}

bool MyAPI::IsEnableIconAdView() {
    // Both must hold; the language is asked of the host only when the setting is on.
    return IconAdOn() && IsLangJapanese();
}

// The name comes without its extension, which is added here; PlayEffectAsyncCore takes the full
// file name and checks no setting.
void MyAPI::PlayEffectAsync(const std::string& name, bool loop) {
    if (!SoundOn() || !IsSoundPlayEnable()) return;
    PlayEffectAsyncCore(name + ".ogg", loop);
}

void MyAPI::PreloadEffect(const std::string& name) {
    engine::AudioEngine::shared()->preloadEffectSoon(
        engine::FileUtils::shared()->fullPathForFilename(name + ".ogg"));
}

// Works out the sprite's rectangle from its position, anchor and bounding size; a null sprite
// gives an empty one. With flipY the result counts y from the top of the window.
engine::Rect MyAPI::GetSpriteRect(const engine::Sprite* sprite, bool flipY, float scale) {
    if (!sprite) return engine::Rect();
    engine::Rect box = sprite->boundingBox();
    float w = box.size.width, h = box.size.height;
    engine::Vec2 p = sprite->getPosition();
    engine::Vec2 a = sprite->getAnchorPoint();
    if (flipY) {
        // Position and anchor must be flipped together. In a window 480 high, y 100 with anchor
        // 0.25 and height 40 becomes y 380 with anchor 0.75, so the top edge lies at 380 - 30 =
        // 350, matching 480 - 130.
        p.y = engine::Director::shared()->getWinSize().height - p.y;
        a.y = 1 - a.y;
    }
    float x = p.x, y = p.y;
    if (a.x != 0) x = p.x - w * a.x;
    if (a.y != 0) y = p.y - h * a.y;
    if (scale == 1.0f) return {x, y, w, h};
    // Half of the lost size is added to the origin, so the rectangle shrinks or grows around its
    // centre: width 40 at scale 0.5 moves x by 10 and leaves width 20.
    double dx = (double(w) - double(w) * scale) / 2, dy = (double(h) - double(h) * scale) / 2;
    return {float(x + dx), float(y + dy), w * scale, h * scale};
}

// The margin is added to the rectangle field by field, so growing it on all sides needs a negative
// origin: margin (-5, -5, 10, 10) turns (100, 50, 40, 40) into (95, 45, 50, 50).
bool MyAPI::IsHit(const engine::Sprite* sprite, engine::Vec2 point, const engine::Rect& margin) {
    if (!sprite) return false;
    engine::Rect r = GetSpriteRect(sprite, false, 1.0f);
    r.origin.x += margin.origin.x;
    r.origin.y += margin.origin.y;
    r.size.width += margin.size.width;
    r.size.height += margin.size.height;
    return r.containsPoint(point);
}

float MyAPI::GetDistance(engine::Vec2 p1, engine::Vec2 p2) {
    // Cut toward zero as whole points, in double: far-off points must not overflow an int.
    const double dx = std::trunc(double(p1.x) - double(p2.x)), dy = std::trunc(double(p1.y) - double(p2.y));
    return float(std::sqrt(dx * dx + dy * dy));
}

bool MyAPI::IsFileExist(const std::string& path) {
    // A readable regular file; opening a FIFO to find out would wait for a writer.
    return engine::FileUtils::isRegularFile(path);
}

bool MyAPI::WriteFile(const std::string& dir, const std::string& name, const void* data, size_t length) {
    engine::FileUtils::createDirectory(dir);
    // Replaced whole or not at all: a reader never sees a file cut short by a full disk or a kill.
    return engine::FileUtils::writeFile(dir + "/" + name,
                                        std::string_view(static_cast<const char*>(data), length));
}

void MyAPI::GetMD5String(const std::string& path, std::string& out) {
    CGetMD5::HexOfFile(path, out);
}

void MyAPI::TakeScreenShot(const std::string& name) {
    engine::Image image;
    // Without a rendered image nothing is written, and an earlier file of that name stays.
    if (!engine::Director::shared()->renderSceneToImage(image)) return;
    image.savePng(InWritableDir(name));
}

void MyAPI::DeleteScreenShot(const std::string& name) {
    // Builds the path just as TakeScreenShot does, so the same name finds the same file.
    std::remove(InWritableDir(name).c_str());
}

void MyAPI::RotateAd() {
    if (IsInternetConnection()) AdMediationManager::sharedAdMediationManager()->RotateAd();
}

void MyAPI::RotateAdRandom() {
    if (IsInternetConnection()) AdMediationManager::sharedAdMediationManager()->RotateAdRandom(true);
}

int MyAPI::GetRandomPopupAdType() {
    // Offline gives -1, which callers must tell apart from a type.
    if (!IsInternetConnection()) return -1;
    return AdMediationManager::sharedAdMediationManager()->GetRandomPopupAdType();
}

std::string MyAPI::FormatOneString(const std::string& format, const std::string& arg) {
    std::string out = format;
    size_t at = out.find("%s");
    // The 2 is the length of "%s". Only the first one is replaced: "a%sb%s" with "x" gives
    // "axb%s". A format without one comes back as it is.
    if (at != std::string::npos) out.replace(at, 2, arg);
    return out;
}
