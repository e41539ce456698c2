// The game's sound cues by use, each the name of its file "NAME.ogg", played with
// MyAPI::PlayEffectAsync(name, false). "se00" (another app's icon) belongs to the icon-ad row.
#pragma once

inline constexpr const char* kSoundButton = "se02";
// A pop-up opens, a figure enters or leaves, the tutorial, the bonus.
inline constexpr const char* kSoundPopUp = "se03";
// A month's title, its end card, the ending's icon.
inline constexpr const char* kSoundTitle = "se04";
// The remittance letter, the album's detail pop-up.
inline constexpr const char* kSoundLetter = "se05";
inline constexpr const char* kSoundPickUp = "se06";
inline constexpr const char* kSoundBoxOpen = "se07";
// A speech bubble or a spoken line.
inline constexpr const char* kSoundBubble = "se08";
inline constexpr const char* kSoundItemAppears = "se09";
inline constexpr const char* kSoundMoneyCount = "se10";
inline constexpr const char* kSoundFanfare = "se11";
inline constexpr const char* kSoundEndingPopUp = "se12";
