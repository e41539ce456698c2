// The common application object: sizes the view (with the "hd" choice), seeds the random
// generator, starts the shared services and tells the scene's layers about the background and
// the foreground. The game's AppMain fills in FinishLaunchingEnd.
#pragma once

#include <cstdint>
#include <optional>

class AppMainBase {
public:
    AppMainBase();
    virtual ~AppMainBase();
    AppMainBase(const AppMainBase&) = delete;
    AppMainBase& operator=(const AppMainBase&) = delete;

    static AppMainBase* Instance();

    virtual bool LaunchHandler();
    virtual void BackgroundHandler();
    virtual void ForegroundHandler();
    virtual void ActivationHook() {}
    virtual void TouchCancel();
    virtual bool IsEnableShowAd() { return true; }
    virtual void FinishLaunchingEnd() = 0;
    virtual void ResetRollover();

    int32_t GetOrientation() const { return m_orientation; }

    // Replaces the launch's time seed (headless runs and tests replay exactly with it).
    static void SetLaunchSeed(std::optional<long> seed);
    // Whether the launch takes the "hd" pictures; none: when the frame is at least twice the
    // design's size. A host that ships only one picture set (the web page) says which.
    static void SetHdPictures(std::optional<bool> hd);

protected:
    int32_t m_orientation = 0;
    bool m_popupAdOnResume = true;
};
