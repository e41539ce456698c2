/*
 * Turns an entry of the atlas layout into artwork. DrawRect picks the drawing function for the
 * entry's kind and passes on its size and, where the kind has several pictures, its index.
 * TexelColour serves the plain colour areas by looking up one colour per kind. Some kinds are left
 * undrawn in the switch because their pixels come from elsewhere.
 */
#include "Art.h"

namespace pennow::art {

using atlas::Art;

Colour TexelColour(Art art) {
    // The table holds bytes and Colour takes fractions, so 255 becomes 1.0 and 51 becomes 0.2.
    for (const auto& t : atlas::TexelColours())
        if (t.art == art) return Colour{t.r / 255.0, t.g / 255.0, t.b / 255.0, t.a / 255.0};
    // Magenta makes a kind missing from the table easy to spot in the finished picture.
    return Colour{1, 0, 1};
}

// The position in r is not used here, so the canvas must already have its origin at the
// rectangle's top left corner.
void DrawRect(Canvas& c, const atlas::Rect& r) {
    const double w = r.w;
    const double h = r.h;
    // There is no default case: a kind without a case of its own draws nothing, and a compiler
    // with switch warnings on can point it out.
    switch (r.art) {
    case Art::CoverTexel:
    case Art::TintTexel:
    case Art::LetterDimTexel:
    case Art::BandTexel:
    case Art::ButtonStripTexel:
    case Art::MenuBackdropTexel:
    case Art::PointBar:
        break; // drawn by the picture pass that pads stretched texels
    case Art::Splash:
        DrawSplash(c, w, h);
        break;
    case Art::Loading:
        DrawLoading(c, w, h);
        break;
    case Art::MoneyDigit:
        DrawDigit(c, r.index, w, h);
        break;
    case Art::MonthDigit:
        break; // the middle rows of the money digits
    case Art::Room:
        DrawRoom(c, w, h);
        break;
    case Art::ShareButton:
        DrawShareButton(c, w, h);
        break;
    case Art::TalkBackdrop:
        DrawTalkBackdrop(c, w, h);
        break;
    case Art::FloorIcon:
        // Takes the width alone, as do the closed box and the album items, so the height of the
        // rectangle has no effect on these.
        DrawFloorIcon(c, r.index, w);
        break;
    case Art::ClosedBox:
        DrawClosedBox(c, w);
        break;
    case Art::Star:
        DrawStar(c, w, h);
        break;
    case Art::RoomChar:
        DrawRoomCharOnFloor(c, r.index, w, h);
        break;
    case Art::CharPopupPicture:
        // The same portrait serves the popup and the album's character icon, each at its own size,
        // so a change to it shows in both.
        DrawCharPortrait(c, r.index, w, h);
        break;
    case Art::BodyOpen:
        // The flag says whether the body is the closed one.
        DrawBody(c, false, w, h);
        break;
    case Art::BodyClosed:
        DrawBody(c, true, w, h);
        break;
    case Art::Shadow:
        DrawShadow(c, w, h);
        break;
    case Art::ScreenLight:
        DrawScreenLight(c, w, h);
        break;
    case Art::TV:
        DrawTV(c, w, h);
        break;
    case Art::MonthTitle:
        DrawMonthTitle(c, r.index, w, h);
        break;
    case Art::EndWord:
        DrawEndWord(c, w, h);
        break;
    case Art::Letter:
        DrawLetter(c, w, h);
        break;
    case Art::BonusBanner:
        DrawBonusBanner(c, w, h);
        break;
    case Art::StatusBar:
        DrawStatusBar(c, w, h);
        break;
    case Art::AlbumButton:
    case Art::CloseButton:
    case Art::MenuButton:
        // The three buttons share one function, which gets the kind to tell them apart. The menu
        // rows, title plates, toggles and headers below work the same way.
        DrawMainButton(c, r.art, w, h);
        break;
    case Art::BonusMark:
        DrawBonusMark(c, w, h);
        break;
    case Art::TapButton:
        DrawTapButton(c, w, h);
        break;
    case Art::NoticeRow:
    case Art::ReviewRow:
    case Art::AppListRow:
    case Art::BonusPanel:
        DrawMenuRow(c, r.art, w, h);
        break;
    case Art::MenuTitle:
    case Art::AlbumTitle:
        DrawTitlePlate(c, r.art, w, h);
        break;
    case Art::SoundOn:
    case Art::SoundOff:
    case Art::NoticeOn:
    case Art::NoticeOff:
        DrawToggle(c, r.art, w, h);
        break;
    case Art::BonusFigure:
        DrawBonusFigure(c, w, h);
        break;
    case Art::TalkFace:
        DrawTalkFace(c, r.index, w, h);
        break;
    case Art::TalkFigure:
        DrawTalkFigure(c, r.index, w, h);
        break;
    case Art::BubbleWindow:
        DrawBubbleWindow(c, w, h);
        break;
    case Art::BubbleTail:
        DrawBubbleTail(c, w, h);
        break;
    case Art::OpeningPicture:
        DrawOpeningPicture(c, w, h);
        break;
    case Art::EndingPicture1:
        DrawEndingPicture1(c, w, h);
        break;
    case Art::EndingIcon:
        DrawEndingIcon(c, r.index, w, h);
        break;
    case Art::EndingPhoto:
        DrawEndingPhoto(c, w, h);
        break;
    case Art::EndingPicture2:
        DrawEndingPicture2(c, w, h);
        break;
    case Art::EndTitle:
        DrawEndTitle(c, w, h);
        break;
    case Art::GameIcon:
        DrawGameIcon(c, w, h);
        break;
    case Art::ContinueButton:
        DrawContinueButton(c, w, h);
        break;
    case Art::ItemsHeader:
    case Art::CharsHeader:
        DrawHeader(c, r.art, w, h);
        break;
    case Art::SlotFrame:
        // True is for the ordinary slot frame, false for the empty one.
        DrawSlotFrame(c, true, w, h);
        break;
    case Art::SlotFrameEmpty:
        DrawSlotFrame(c, false, w, h);
        break;
    case Art::AlbumIcon:
        // u = texture index + 1; the items fill the square with a little margin.
        c.Save();
        // One pixel stays free on each side: in a square of 32 the item is 30 wide and runs from 1
        // to 31. Save and Restore keep the shift from carrying over to whatever is drawn next on
        // this canvas.
        c.Translate(1, 1);
        // Entries count from 1 and items from 0, so index 1 draws item 0.
        DrawItem(c, r.index - 1, w - 2);
        c.Restore();
        break;
    case Art::CharIcon:
        DrawCharPortrait(c, r.index, w, h);
        break;
    case Art::NewMark:
        DrawNewMark(c, w, h);
        break;
    case Art::AlbumTopBar:
        DrawAlbumTopBar(c, w, h);
        break;
    case Art::PopupWindow:
        DrawPopupWindow(c, w, h);
        break;
    case Art::AlbumPicture:
        DrawAlbumPicture(c, r.index, w, h);
        break;
    case Art::BorderTile:
        DrawBorderTile(c, w, h);
        break;
    case Art::PopupClose:
        DrawPopupClose(c, w, h);
        break;
    }
}

} // namespace pennow::art
