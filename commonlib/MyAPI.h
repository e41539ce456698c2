// Static operations for everything outside the game logic: the host's texts, sounds, ads,
// sharing, notices and save copies (through the host bridge), sound cues with the player's
// setting applied, sprite hit tests, file operations and screenshots.
#pragma once

#include "engine/base/Geometry.h"

#include <optional>
#include <string>

namespace engine {
class Sprite;
}

class MyAPI {
public:
    // --- host calls ---
    static void GetString(const std::string& key, std::string& out, int language);
    static bool IsInternetConnection();
    static void GetCachesPath(std::string& out);
    static void PlayEffectAsyncCore(const std::string& file, bool loop);
    static void SendShareText(const std::optional<std::string>& text,
                              const std::optional<std::string>& image);
    static bool IsInstalledApp(const std::optional<std::string>& name);
    static void OpenURL(const std::string& url);
    static void ShowQuitMessageBox();
    static void SetNoticeInterval(int seconds, const std::optional<std::string>& text);
    static void CopySaveDataToSDCard(const std::string& path, const std::string& fileName);
    static bool CopySaveDataFromSDCard(const std::string& path, const std::string& fileName);
    static void ShowAdView(bool show, float duration);
    static void SelectViewAd(const std::optional<std::string>& name);
    static int MakeIconAdView(int kind, engine::Vec2 pos, int a, bool flag, int b, int c);
    static void ShowHideIconAdView(int id, bool show);
    static void ShowPopupAdView(int type);
    static void ShowMyAppWebView();

    // --- built on the host calls ---
    static bool IsLangJapanese();
    static void GetAppStoreLinkFormat(int store, std::string& out);
    static void GetAppURL(std::string& out);
    static void GetReviewURL(std::string& out);
    static void ShowAppReviewScreen();
    static void OpenAppStore(const std::string& id, const std::string& url);
    static bool IsEnableIconAdView();
    static bool IsSoundPlayEnable() { return true; }
    static bool IsEnableGameFeat() { return true; }
    static bool IsEnableDownloadSSPSetting() { return true; }
    static void InitMask() {}

    // --- sound cues ---
    // Plays "<name>.ogg" through the host when the sound setting is on.
    static void PlayEffectAsync(const std::string& name, bool loop);
    // Preloads "<name>.ogg" in the audio engine, whatever the settings.
    static void PreloadEffect(const std::string& name);

    // --- sprite geometry ---
    static engine::Rect GetSpriteRect(const engine::Sprite* sprite, bool flipY, float scale);
    static bool IsHit(const engine::Sprite* sprite, engine::Vec2 point, const engine::Rect& margin);
    static bool IsHit(const engine::Sprite* sprite, engine::Vec2 point) {
        return IsHit(sprite, point, engine::Rect());
    }
    static float GetDistance(engine::Vec2 p1, engine::Vec2 p2);

    // --- files ---
    static bool IsFileExist(const std::string& path);
    // Creates `dir` (and its parents) and replaces dir/name atomically; true when the whole file was written.
    static bool WriteFile(const std::string& dir, const std::string& name, const void* data, size_t length);
    // 32 upper-case hexadecimal digits of the file's MD5; `out` unchanged when it cannot be read.
    static void GetMD5String(const std::string& path, std::string& out);
    static void TakeScreenShot(const std::string& name);
    static void DeleteScreenShot(const std::string& name);

    // --- ad mediation forwards (nothing offline) ---
    static void RotateAd();
    static void RotateAdRandom();
    static int GetRandomPopupAdType();

    // A host text used as a format: its first "%s" becomes `arg`; everything else stays text, so
    // a stray directive in a translation can never read past the arguments.
    static std::string FormatOneString(const std::string& format, const std::string& arg);
};
