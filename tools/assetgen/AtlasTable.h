// Every picture the game loads and every atlas rectangle it cuts from them.
// Shared by the picture generator (which draws into each rectangle) and the content tests.
// Depends on nothing but the standard library.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pennow::atlas {

// What is drawn into a rectangle; the generator dispatches on it, with `index` selecting
// the member of a family (a digit, a month, an item texture index, a character, a face).
enum class Art : std::uint8_t {
    CoverTexel,
    TintTexel,
    Splash,
    Loading,
    MoneyDigit,
    MonthDigit,
    Room,
    ShareButton,
    TalkBackdrop,
    FloorIcon,
    ClosedBox,
    Star,
    RoomChar,
    CharPopupPicture,
    BodyOpen,
    BodyClosed,
    Shadow,
    ScreenLight,
    TV,
    LetterDimTexel,
    BandTexel,
    MonthTitle,
    EndWord,
    Letter,
    BonusBanner,
    StatusBar,
    PointBar,
    ButtonStripTexel,
    AlbumButton,
    BonusMark,
    CloseButton,
    MenuButton,
    TapButton,
    MenuBackdropTexel,
    NoticeRow,
    ReviewRow,
    AppListRow,
    BonusPanel,
    MenuTitle,
    SoundOn,
    SoundOff,
    NoticeOn,
    NoticeOff,
    BonusFigure,
    TalkFace,
    TalkFigure,
    BubbleWindow,
    BubbleTail,
    OpeningPicture,
    EndingPicture1,
    EndingIcon,
    EndingPhoto,
    EndingPicture2,
    EndTitle,
    GameIcon,
    ContinueButton,
    ItemsHeader,
    CharsHeader,
    SlotFrame,
    SlotFrameEmpty,
    AlbumIcon,
    CharIcon,
    NewMark,
    AlbumTopBar,
    AlbumTitle,
    PopupWindow,
    AlbumPicture,
    PopupClose,
    BorderTile,
};

struct Rect {
    std::string_view picture; // file name, as the game opens it
    int x, y, w, h;           // texture pixels at 1x, y from the top
    Art art;
    int index;             // member of the family, or 0
    std::string_view what; // what the game uses it for
};

struct Picture {
    std::string_view name;
    int width, height; // at 1x; the hd version is exactly twice this
};

// The pictures, in the order the generator writes them.
std::span<const Picture> Pictures();

// Every rectangle the game cuts, in the order the game's parts name them.
std::span<const Rect> Rects();

// A 1 x 1 texel the game stretches into covers, dims, bars and bands, with its colour.
struct Texel {
    Art art;
    std::uint8_t r, g, b;
    std::uint8_t a = 255; // the strip under the buttons is clear: the room draws its band
};
std::span<const Texel> TexelColours();

// Words drawn into a rectangle, as the key of their text in the game's strings files (both
// languages have it); empty for a word-free picture or one of numbers and marks only.
std::string_view WordsKey(const Rect& r);
// Whether a picture has a rectangle with words: it then has a variant for each other language.
bool HasWords(const Picture& picture);
// The languages whose pictures are variants of the English ones, as the game names them.
inline constexpr std::string_view kVariantLanguages[] = {"ja"};
// A picture's variant for a language: "main.png" and "ja" make "main-ja.png".
std::string VariantName(std::string_view picture, std::string_view language);

// Item texture indices that the item table uses (floor icons exist for these).
inline constexpr int kFloorIconCount = 19;
// Album entries: item pictures u = texture index + 1, with u = 0 for the opened box.
inline constexpr int kAlbumItemCount = 20;
inline constexpr int kAlbumCharCount = 8;
inline constexpr int kRoomCharCount = 9;
inline constexpr int kMainCharFaces = 8;

} // namespace pennow::atlas
