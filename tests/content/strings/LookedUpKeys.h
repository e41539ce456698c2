// Every string key the game looks up, with where its text is drawn. One table, written from
// the places that read the keys, so that a missing, misspelt or stray key shows up.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace pennow_test {

// Where a text ends up; each place has its own box (StringFitTest.cpp).
enum class Place {
    Bubble,        // fitted speech bubble: talk lines, room bubbles, ending lines
    Narration,     // bare text on the talk stage
    Typed,         // running text of the opening and the closing text
    Tutorial,      // one label on the tutorial band
    OpeningBubble, // the main character's bubble in the opening, fixed window
    EndingBubble,  // the last page's bubble, fixed window
    AlbumName,     // album pop-up name label
    AlbumText,     // album pop-up description
    LetterBody,    // the remittance letter
    LetterSign,    // the letter's signature
    Notice,        // reminder notification (drawn by the system)
    ShareFormat,   // share text, a format taking the store URL
    StoreFormat,   // store link format, taking the app id
    AppValue,      // app settings, never shown
    Picture,       // words drawn into a picture by the asset generator (tests/content/pictures)
};

struct LookedUpKey {
    std::string key;
    Place place;
    bool required; // false: a later line of a room bubble series, read until one is missing
};

// Line kinds of each talk script in order: R main character, L visitor, C narration.
// Event 14 continues the keys of event 13 from line 26.
struct TalkScript {
    int event;
    const char* lines;
};
inline const TalkScript kTalkScripts[] = {
    {1, "R"},
    {2, "RLRLRLLRLLRL"},
    {3, "RLRLRRRLLRLLLR"},
    {4, "CRLRLRLLRLLRLRLLL"},
    {5, "RRLRLRLLLLRLLLRL"},
    {6, "RLRLLLLRLLLRRLLR"},
    {7, "LRLRRLRLLRLRLLR"},
    {8, "CRCLRLRLRLLRLRLLLRLR"},
    {9, "LRLRLLRLLRLRLL"},
    {10, "LRLRLLLLLLRRR"},
    {11, "RRLRLRLRLLLR"},
    {12, "LRLLLLLLRRRR"},
    {13, "RRLLRRLRRLLRLLRRLRLRLRLLR"
         "RRRRRR"},
};

// Keys built from a format and up to two number ranges (a range 0..-1 means unused).
struct KeyFamily {
    const char* format;
    int aFirst, aLast;
    int bFirst, bLast;
    Place place;
    bool required;
};
inline const KeyFamily kKeyFamilies[] = {
    {"TalkEvent1_2", 0, 0, 0, 0, Place::Tutorial, true},
    {"TalkEvent13_%d", 32, 32, 0, 0, Place::Typed, true},
    {"TalkEvent13_%d", 33, 35, 0, 0, Place::Bubble, true},
    {"TalkEvent13_%d", 36, 36, 0, 0, Place::EndingBubble, true},
    {"OpeningText%d", 1, 2, 0, 0, Place::Typed, true},
    {"CharSerif1", 0, 0, 0, 0, Place::OpeningBubble, true},
    {"ItemName%d", 0, 18, 0, 0, Place::AlbumName, true},
    {"ItemText%d", 0, 18, 0, 0, Place::AlbumText, true},
    {"ItemName", 0, 0, 0, 0, Place::AlbumName, true},
    {"ItemText", 0, 0, 0, 0, Place::AlbumText, true},
    {"CharName%d", 0, 8, 0, 0, Place::AlbumName, true},
    {"CharText%d", 0, 8, 0, 0, Place::AlbumText, true},
    {"Serif_%d_%d", 1, 22, 1, 1, Place::Bubble, true},
    {"Serif_%d_%d", 1, 22, 2, 4, Place::Bubble, false},
    {"RemittanceText%d", 1, 12, 0, 0, Place::LetterBody, true},
    {"RemittanceText_2", 0, 0, 0, 0, Place::LetterSign, true},
    {"NoticeText", 0, 0, 0, 0, Place::Notice, true},
    {"TweetText", 0, 0, 0, 0, Place::ShareFormat, true},
    {"AppID", 0, 0, 0, 0, Place::AppValue, true},
    {"AppURLFormatGoogle", 0, 0, 0, 0, Place::StoreFormat, true},
    {"langCode", 0, 0, 0, 0, Place::AppValue, true},
    {"AdMediationFileName", 0, 0, 0, 0, Place::AppValue, true},
    {"PictureMonth%d", 1, 12, 0, 0, Place::Picture, true},
    {"PictureClear", 0, 0, 0, 0, Place::Picture, true},
    {"PictureBonus", 0, 0, 0, 0, Place::Picture, true},
    {"PictureReminder", 0, 0, 0, 0, Place::Picture, true},
    {"PictureReview", 0, 0, 0, 0, Place::Picture, true},
    {"PictureMoreApps", 0, 0, 0, 0, Place::Picture, true},
    {"PictureMenu", 0, 0, 0, 0, Place::Picture, true},
    {"PictureAlbum", 0, 0, 0, 0, Place::Picture, true},
    {"PictureContinue", 0, 0, 0, 0, Place::Picture, true},
    {"PictureItems", 0, 0, 0, 0, Place::Picture, true},
    {"PictureFriends", 0, 0, 0, 0, Place::Picture, true},
    {"PictureNew", 0, 0, 0, 0, Place::Picture, true},
};

inline std::string FormatKey(const char* format, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

inline std::vector<LookedUpKey> LookedUpKeys() {
    std::vector<LookedUpKey> keys;
    for (const TalkScript& script : kTalkScripts) {
        for (int n = 0; script.lines[n]; ++n)
            keys.push_back({FormatKey("TalkEvent%d_%d", script.event, n + 1),
                            script.lines[n] == 'C' ? Place::Narration : Place::Bubble, true});
    }
    for (const KeyFamily& f : kKeyFamilies)
        for (int a = f.aFirst; a <= f.aLast; ++a)
            for (int b = f.bFirst; b <= f.bLast; ++b)
                keys.push_back({FormatKey(f.format, a, b), f.place, f.required});
    return keys;
}

} // namespace pennow_test
