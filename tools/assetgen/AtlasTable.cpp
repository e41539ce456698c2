/*
 * Lays out the game's pictures as constant data: Build runs at compile time and fills a fixed
 * array with one row per rectangle, and the accessors hand out read-only spans over that array.
 * Rows refer to their picture by file name, so a rectangle is tied to a picture by comparing text.
 * WordsKey maps a row's art kind to the key of its words, and HasWords scans the rows with it to
 * tell whether a picture needs language variants, whose file names VariantName makes. Nothing here
 * changes after compilation, so the calls can come in any order.
 */
#include "AtlasTable.h"

#include <array>

namespace pennow::atlas {
namespace {

constexpr std::string_view kMain = "main.png";
constexpr std::string_view kChar = "main_char.png";
constexpr std::string_view kEvent = "main_event_char.png";

constexpr std::array kPictures = {
    Picture{kMain, 1024, 1024},        Picture{kChar, 1024, 1024},       Picture{kEvent, 1024, 1024},
    Picture{"window_red.png", 48, 48}, Picture{"Default.png", 320, 480}, Picture{"loading.png", 40, 10},
};

// Builds the table at compile time, so that the families (digits, months, items,
// faces) are written once as the formulas that place them.
struct Builder {
    // The capacity is fixed and count says how many rows are real. Since kBuilt is constexpr, a
    // row past the 256th would be an out-of-range access during constant evaluation and stop the
    // build instead of corrupting memory.
    std::array<Rect, 256> rows{};
    int count = 0;
    constexpr void add(std::string_view pic, int x, int y, int w, int h, Art art, int index,
                       std::string_view what) {
        rows[count++] = Rect{pic, x, y, w, h, art, index, what};
    }
};

constexpr Builder Build() {
    Builder b;
    // Full-screen covers, letterbox bars and fades; dimmer used tinted.
    b.add(kMain, 60, 16, 1, 1, Art::CoverTexel, 0, "cover texel");
    b.add(kMain, 16, 16, 1, 1, Art::TintTexel, 0, "tint texel (white, tinted)");
    // Launch scene.
    b.add("Default.png", 0, 0, 320, 480, Art::Splash, 0, "splash");
    b.add("loading.png", 0, 0, 40, 10, Art::Loading, 0, "loading mark, drawn x2 unfiltered");
    // Digit strips "0".."9" then ",": the month's 16 rows sit in the middle of the money's 24.
    for (int k = 0; k <= 10; ++k)
        b.add(kMain, 84 + 12 * k, 164, 12, 24, Art::MoneyDigit, k, "money digit");
    // Each money cell is 24 high and each month cell 16, so the month's start (24 - 16) / 2 = 4
    // lower, at 168. Both read the same columns: k = 10, the comma, is at x = 204.
    for (int k = 0; k <= 10; ++k)
        b.add(kMain, 84 + 12 * k, 168, 12, 16, Art::MonthDigit, k, "month digit");
    // The room.
    b.add(kMain, 380, 0, 320, 480, Art::Room, 0, "room background");
    b.add(kMain, 0, 936, 48, 40, Art::ShareButton, 0, "share button");
    b.add(kMain, 704, 0, 320, 480, Art::TalkBackdrop, 0, "talk backdrop");
    // Items: floor icons by texture index, the closed box, the flying star.
    for (int t = 0; t < kFloorIconCount; ++t)
        b.add(kChar, 272 + (t % 10) * 64, (t / 10) * 64, 64, 64, Art::FloorIcon, t, "floor icon");
    // The box and the star flank the floor icons: ten columns of 64 from x = 272 end at 912, so
    // the box fits just left at 208 and the star just right at 912.
    b.add(kChar, 208, 0, 64, 64, Art::ClosedBox, 0, "closed box");
    b.add(kChar, 912, 0, 64, 64, Art::Star, 0, "star flying to the status bar");
    // Characters as seen in the room (also the ending's figures).
    constexpr std::array<std::array<int, 4>, kRoomCharCount> roomChars = {{
        {272, 164, 60, 85},
        {332, 188, 76, 64},
        {408, 196, 32, 56},
        {440, 188, 56, 64},
        {496, 184, 56, 68},
        {272, 252, 120, 112},
        {552, 128, 92, 124},
        {647, 132, 194, 150},
        {392, 252, 120, 112},
    }};
    // The order is the character number that Visitor in CharArt.cpp switches on, and the widths
    // and heights match its kRoomBox, so a room picture is drawn at scale 1.
    for (int c = 0; c < kRoomCharCount; ++c)
        b.add(kChar, roomChars[c][0], roomChars[c][1], roomChars[c][2], roomChars[c][3], Art::RoomChar, c,
              "room character");
    // Eight pictures of 128 fill the 1024 width exactly. Character 8 is in the room but not in the
    // album, so it gets no row here.
    for (int c = 0; c < kAlbumCharCount; ++c)
        b.add(kChar, c * 128, 864, 128, 128, Art::CharPopupPicture, c, "album pop-up picture of a character");
    // Main character, TV.
    b.add(kChar, 128, 72, 64, 24, Art::Shadow, 0, "main character's shadow");
    b.add(kChar, 0, 0, 64, 96, Art::BodyOpen, 0, "main character, eyes open");
    b.add(kChar, 64, 0, 64, 96, Art::BodyClosed, 1, "main character, eyes closed");
    b.add(kChar, 0, 98, 152, 150, Art::ScreenLight, 0, "TV screen light (additive)");
    b.add(kChar, 168, 104, 96, 48, Art::TV, 0, "TV seen from behind");
    // Month presentations.
    b.add(kMain, 64, 16, 1, 1, Art::LetterDimTexel, 0, "letter dim texel");
    b.add(kMain, 320, 16, 1, 1, Art::BandTexel, 0, "band texel");
    // Months count from 1, hence m - 1 in the formula: month 1 is at y = 166 and month 12 at 518.
    // It ends at 550, where the end word begins.
    for (int m = 1; m <= 12; ++m)
        b.add(kMain, 0, 166 + 32 * (m - 1), 80, 32, Art::MonthTitle, m, "month title");
    b.add(kMain, 0, 550, 80, 32, Art::EndWord, 0, "end word");
    b.add(kMain, 84, 188, 260, 260, Art::Letter, 0, "remittance letter");
    b.add(kMain, 704, 496, 320, 96, Art::BonusBanner, 0, "bonus banner");
    // Status bar and buttons.
    b.add(kMain, 0, 0, 304, 32, Art::StatusBar, 0, "status bar background");
    b.add(kMain, 318, 8, 1, 16, Art::PointBar, 0, "point bar, stretched");
    b.add(kMain, 5, 45, 1, 1, Art::ButtonStripTexel, 0, "main buttons' strip texel");
    b.add(kMain, 7, 47, 98, 54, Art::AlbumButton, 0, "album button");
    b.add(kMain, 179, 587, 30, 30, Art::BonusMark, 0, "bonus mark");
    b.add(kMain, 111, 47, 98, 54, Art::CloseButton, 0, "close button");
    b.add(kMain, 215, 47, 98, 54, Art::MenuButton, 0, "menu button");
    b.add(kMain, 323, 27, 34, 34, Art::TapButton, 0, "tap-to-continue button");
    // Menu.
    b.add(kMain, 240, 656, 1, 1, Art::MenuBackdropTexel, 0, "menu backdrop texel");
    b.add(kMain, 232, 672, 288, 64, Art::NoticeRow, 0, "menu row: reminder");
    b.add(kMain, 232, 744, 288, 64, Art::ReviewRow, 0, "menu row: review (also the last screen's)");
    b.add(kMain, 232, 816, 288, 64, Art::AppListRow, 0, "menu row: more apps");
    b.add(kMain, 232, 896, 288, 72, Art::BonusPanel, 0, "menu bonus panel");
    b.add(kMain, 168, 456, 96, 48, Art::MenuTitle, 0, "menu title plate");
    b.add(kMain, 127, 455, 34, 34, Art::SoundOn, 0, "sound on");
    b.add(kMain, 87, 455, 34, 34, Art::SoundOff, 0, "sound off");
    b.add(kMain, 127, 495, 34, 34, Art::NoticeOn, 0, "reminder mark on");
    b.add(kMain, 87, 495, 34, 34, Art::NoticeOff, 0, "reminder mark off");
    b.add(kChar, 0, 256, 80, 80, Art::BonusFigure, 0, "bonus to tap (menu, album)");
    // Talk figures: the main character's eight faces, then everyone else.
    for (int f = 1; f <= kMainCharFaces; ++f)
        b.add(kEvent, (f - 1) * 120, 1, 120, 144, Art::TalkFace, f, "talk figure 1, face");
    // Each entry is id, x, y, width, height. Ids start at 2 because figure 1 is the main
    // character, whose faces have their own rows above; the id becomes the row's index.
    constexpr std::array<std::array<int, 5>, 13> figures = {{
        {2, 0, 172, 120, 140},
        {3, 120, 208, 152, 128},
        {4, 336, 208, 112, 128},
        {5, 0, 336, 240, 143},
        {6, 560, 200, 184, 142},
        {7, 272, 224, 64, 112},
        {8, 448, 200, 112, 136},
        {9, 240, 336, 240, 143},
        {10, 0, 560, 64, 112},
        {11, 64, 560, 64, 112},
        {12, 128, 560, 64, 112},
        {13, 192, 560, 64, 112},
        {14, 256, 560, 64, 112},
    }};
    for (const auto& f : figures)
        b.add(kEvent, f[1], f[2], f[3], f[4], Art::TalkFigure, f[0], "talk figure");
    // Speech bubbles.
    b.add("window_red.png", 0, 0, 48, 48, Art::BubbleWindow, 0, "bubble window, nine-slice 16");
    b.add(kMain, 331, 7, 18, 18, Art::BubbleTail, 0, "bubble tail, pointing down");
    // Opening and endings.
    b.add(kMain, 380, 484, 320, 128, Art::OpeningPicture, 0, "opening picture");
    b.add(kMain, 704, 816, 320, 208, Art::EndingPicture1, 0, "ending picture");
    // The steps between these icons are 49, 50 and 50, so the x positions are listed and not
    // computed.
    for (int i = 0; i < 4; ++i)
        b.add(kEvent, std::array{754, 803, 853, 903}[i], 336, 38, 38, Art::EndingIcon, i,
              "ending pop-up icon");
    b.add(kEvent, 780, 402, 136, 190, Art::EndingPhoto, 0, "ending pop-up picture");
    b.add(kMain, 704, 600, 320, 208, Art::EndingPicture2, 0, "ending's last picture");
    b.add(kEvent, 752, 200, 208, 24, Art::EndTitle, 0, "title on the last screen");
    b.add(kEvent, 824, 252, 64, 64, Art::GameIcon, 0, "icon on the last screen");
    b.add(kMain, 0, 984, 128, 32, Art::ContinueButton, 0, "continue button");
    // Album.
    b.add(kMain, 84, 536, 280, 20, Art::ItemsHeader, 0, "album header: items");
    b.add(kMain, 84, 560, 280, 20, Art::CharsHeader, 0, "album header: characters");
    b.add(kMain, 0, 588, 64, 64, Art::SlotFrame, 0, "album slot, obtained");
    b.add(kMain, 72, 588, 64, 64, Art::SlotFrameEmpty, 0, "album slot, not obtained");
    for (int u = 0; u < kAlbumItemCount; ++u)
        b.add(kChar, (u % 22) * 48, (u / 22) * 48 + 760, 48, 48, Art::AlbumIcon, u, "album item icon");
    // One row of icons directly under the items' row, which starts at 760 and is 48 high. The item
    // icons stay in one row too, as u / 22 is 0 for 20 items.
    for (int j = 0; j < kAlbumCharCount; ++j)
        b.add(kChar, (j % 22) * 48, 808, 48, 48, Art::CharIcon, j, "album character icon");
    b.add(kMain, 143, 587, 30, 30, Art::NewMark, 0, "album new mark");
    b.add(kMain, 380, 618, 320, 48, Art::AlbumTopBar, 0, "album top bar");
    b.add(kMain, 268, 456, 96, 48, Art::AlbumTitle, 0, "album title plate");
    b.add(kMain, 0, 656, 224, 272, Art::PopupWindow, 0, "album pop-up window");
    // Eight to a row fill the width, so 20 items take three rows, at y = 368, 496 and 624. The
    // last row ends at 752, just above the icons at 760; u = 19 is at (384, 624).
    for (int u = 0; u < kAlbumItemCount; ++u)
        b.add(kChar, (u % 8) * 128, (u / 8) * 128 + 368, 128, 128, Art::AlbumPicture, u,
              "album item picture");
    b.add(kMain, 331, 583, 34, 34, Art::PopupClose, 0, "album pop-up close button");
    // The frame's borders on screens of another shape (repeated, so padded with its ground).
    b.add(kMain, 346, 72, 32, 32, Art::BorderTile, 0, "letterbox pattern tile");
    return b;
}

// Static storage keeps the spans given out by Rects valid for the whole run.
constexpr Builder kBuilt = Build();

// One entry for each 1 x 1 rectangle in the table. The point bar is stretched too, but it is 16
// high, so it is drawn and has no single colour here.
constexpr std::array kTexels = {
    Texel{Art::CoverTexel, 58, 40, 46},
    Texel{Art::TintTexel, 255, 255, 255},
    Texel{Art::LetterDimTexel, 40, 34, 54},
    Texel{Art::BandTexel, 236, 104, 92},
    Texel{Art::ButtonStripTexel, 255, 233, 200, 0},
    Texel{Art::MenuBackdropTexel, 255, 243, 224},
};

} // namespace

std::span<const Picture> Pictures() {
    return kPictures;
}

std::span<const Rect> Rects() {
    // Only the first count rows are handed out; the rest of the array is empty padding with no
    // picture name.
    return {kBuilt.rows.data(), static_cast<std::size_t>(kBuilt.count)};
}

std::span<const Texel> TexelColours() {
    return kTexels;
}

// The key depends on the art kind alone, except for month titles, where the index picks the month.
// The returned views point at string literals, so they stay valid.
std::string_view WordsKey(const Rect& r) {
    static constexpr std::array<std::string_view, 12> kMonths = {
        "PictureMonth1", "PictureMonth2",  "PictureMonth3",  "PictureMonth4",
        "PictureMonth5", "PictureMonth6",  "PictureMonth7",  "PictureMonth8",
        "PictureMonth9", "PictureMonth10", "PictureMonth11", "PictureMonth12"};
    switch (r.art) {
    case Art::MonthTitle:
        // A month outside 1 to 12 gives an empty key, which also keeps the array access in range;
        // index 12 reads element 11.
        return r.index >= 1 && r.index <= 12 ? kMonths[r.index - 1] : std::string_view();
    case Art::EndWord:
        return "PictureClear";
    case Art::BonusBanner:
    // The banner and the menu panel share one text, so they share one key.
    case Art::BonusPanel:
        return "PictureBonus";
    case Art::NoticeRow:
        return "PictureReminder";
    case Art::ReviewRow:
        return "PictureReview";
    case Art::AppListRow:
        return "PictureMoreApps";
    case Art::MenuTitle:
        return "PictureMenu";
    case Art::AlbumTitle:
        return "PictureAlbum";
    case Art::ContinueButton:
        return "PictureContinue";
    case Art::ItemsHeader:
        return "PictureItems";
    case Art::CharsHeader:
        return "PictureFriends";
    case Art::NewMark:
        return "PictureNew";
    // Kinds without a case count as free of words. A new kind with words needs a case here, or
    // HasWords will not see it.
    default:
        return {};
    }
}

// Stops at the first rectangle of this picture that has a key. With the present table only
// main.png has such rectangles; the other five pictures give false.
bool HasWords(const Picture& picture) {
    for (const Rect& r : Rects())
        if (r.picture == picture.name && !WordsKey(r).empty()) return true;
    return false;
}

std::string VariantName(std::string_view picture, std::string_view language) {
    // The last dot splits the name. Without one, substr(0, npos) takes the whole name and the
    // extension stays empty, so "main" and "ja" give "main-ja".
    const size_t dot = picture.rfind('.');
    const std::string_view stem = picture.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view() : picture.substr(dot);
    return std::string(stem) + "-" + std::string(language) + std::string(ext);
}

} // namespace pennow::atlas
