// Screen furniture of "main.png": flat warm panels with a dark outline and one highlight.
#include "Art.h"
#include "Palette.h"
#include "Words.h"

#include <array>
#include <cmath>
#include <string>

namespace pennow::art {
namespace {

using atlas::Art;
using namespace pal;

constexpr Colour kBubble = Hex(0xd9625a);
constexpr Colour kPopup = Hex(0x5e4049);

// A rounded panel: flat fill, one soft highlight along the top, dark outline.
void Panel(Canvas& c, double x, double y, double w, double h, double r, Colour fill, bool gloss = true) {
    c.RoundRect(x, y, w, h, r);
    c.FillKeep(fill);
    if (gloss) {
        c.Save();
        c.ClipKeep();
        c.RoundRect(x + 3, y + 2.5, w - 6, std::min(h * 0.38, h - 5), std::max(r - 3, 2.0));
        c.Fill(Hex(0xffffff, 0.28));
        c.Restore();
        c.RoundRect(x, y, w, h, r);
    }
    c.Stroke(kOutline);
}

// A pressable button: the panel with a darker lip along its bottom.
void Button(Canvas& c, double x, double y, double w, double h, double r, Colour fill, Colour lip) {
    c.RoundRect(x, y, w, h, r);
    c.FillKeep(lip);
    c.Save();
    c.ClipKeep();
    c.RoundRect(x, y, w, h - 5, r);
    c.Fill(fill);
    c.RoundRect(x + 4, y + 3, w - 8, (h - 5) * 0.4, std::max(r - 4, 2.0));
    c.Fill(Hex(0xffffff, 0.3));
    c.Restore();
    c.RoundRect(x, y, w, h, r);
    c.Stroke(kOutline);
}

void Sparkle(Canvas& c, double cx, double cy, double s, Colour fill = kCream) {
    c.StarPath(cx, cy, s, s * 0.32, 4);
    c.FillOutline(fill, kThin);
}

void BookIcon(Canvas& c, double cx, double cy, double s) {
    // Two pages, open.
    c.Poly({cx, cy - s * 0.35, cx - s, cy - s * 0.55, cx - s, cy + s * 0.55, cx, cy + s * 0.75});
    c.FillOutline(kCream);
    c.Poly({cx, cy - s * 0.35, cx + s, cy - s * 0.55, cx + s, cy + s * 0.55, cx, cy + s * 0.75});
    c.FillOutline(kCream);
    for (int i = 0; i < 2; ++i) {
        const double yy = cy - s * 0.12 + i * s * 0.32;
        c.Line(cx - s * 0.75, yy - s * 0.12, cx - s * 0.25, yy, kPaperLine, kThin);
        c.Line(cx + s * 0.25, yy, cx + s * 0.75, yy - s * 0.12, kPaperLine, kThin);
    }
    c.Heart(cx + s * 0.5, cy - s * 0.28, s * 0.18);
    c.Fill(kRed);
}

void CrossIcon(Canvas& c, double cx, double cy, double s, Colour fill) {
    for (double a : {M_PI / 4, -M_PI / 4}) {
        c.Save();
        c.Translate(cx, cy);
        c.Rotate(a);
        c.RoundRect(-s, -s * 0.24, 2 * s, s * 0.48, s * 0.24);
        c.FillOutline(fill);
        c.Restore();
    }
    // The first bar's outline shows through the crossing; fill the middle again.
    c.Save();
    c.Translate(cx, cy);
    c.Rotate(M_PI / 4);
    c.Rect(-s * 0.22, -s * 0.22, s * 0.44, s * 0.44);
    c.Fill(fill);
    c.Restore();
}

void ListIcon(Canvas& c, double cx, double cy, double s) {
    for (int i = -1; i <= 1; ++i) {
        c.Circle(cx - s * 0.8, cy + i * s * 0.62, s * 0.2);
        c.FillOutline(kCream, kThin);
        c.RoundRect(cx - s * 0.45, cy + i * s * 0.62 - s * 0.2, s * 1.35, s * 0.4, s * 0.2);
        c.FillOutline(kCream, kThin);
    }
}

void BellIcon(Canvas& c, double cx, double cy, double s, Colour fill) {
    c.NewPath();
    c.MoveTo(cx - s, cy + s * 0.6);
    c.CurveTo(cx - s * 0.7, cy + s * 0.3, cx - s * 0.75, cy - s * 0.9, cx, cy - s * 0.9);
    c.CurveTo(cx + s * 0.75, cy - s * 0.9, cx + s * 0.7, cy + s * 0.3, cx + s, cy + s * 0.6);
    c.ClosePath();
    c.FillOutline(fill);
    c.Circle(cx, cy + s * 0.8, s * 0.22);
    c.FillOutline(fill, kThin);
    c.Circle(cx, cy - s * 0.98, s * 0.14);
    c.FillOutline(fill, kThin);
}

void SpeakerIcon(Canvas& c, double cx, double cy, double s, Colour fill) {
    c.Poly({cx - s, cy - s * 0.35, cx - s * 0.45, cy - s * 0.35, cx + s * 0.15, cy - s * 0.9, cx + s * 0.15,
            cy + s * 0.9, cx - s * 0.45, cy + s * 0.35, cx - s, cy + s * 0.35});
    c.FillOutline(fill, kThin);
}

} // namespace

void DrawStatusBar(Canvas& c, double w, double h) {
    Panel(c, 1, 1, w - 2, h - 2, 13, kCream);
    // Month: a little calendar page; the digits of the month sit on its white.
    c.RoundRect(3.5, 3.5, 28, 25, 5);
    c.FillKeep(kWhite);
    c.Save();
    c.ClipKeep();
    c.Rect(3.5, 3.5, 28, 4.5);
    c.Fill(kRed);
    c.Restore();
    c.RoundRect(3.5, 3.5, 28, 25, 5);
    c.Stroke(kOutline, kThin);
    for (double x : {11.0, 24.0}) {
        c.Circle(x, 4.5, 1.4);
        c.FillOutline(kCream, 1.0);
    }
    // Points: a dark track the point bar grows in (its colour is the cover's).
    c.RoundRect(45, 5.5, 166, 21, 10.5);
    c.FillOutline(TexelColour(Art::CoverTexel));
    c.StarPath(39, 16, 5.5, 2.4, 5);
    c.FillOutline(kYellow, kThin);
    // Money: a white well and a coin.
    c.RoundRect(212, 5, 77, 22, 8);
    c.FillOutline(kWhite, kThin);
    c.Circle(295.5, 16, 6.5);
    c.FillOutline(kGold, kThin);
    c.Circle(295.5, 16, 3.8);
    c.Stroke(Hex(0xfbe59a), 1.2);
    c.Ellipse(293.5, 13.2, 1.6, 1.1);
    c.Fill(kHighlight);
}

void DrawDigit(Canvas& c, int glyph, double w, double h) {
    // The glyph keeps to the cell's middle 16 rows, which are also the month digits.
    if (glyph == 10) {
        // The comma takes a whole digit's pitch; drawn large and bold in the middle of its cell,
        // as a typewriter's is, it reads as a separator rather than a gap after a small mark.
        c.Text(",", w / 2 - 0.5, h / 2 + 4.5, 19, kOutline, 1.1);
    } else {
        c.Text(std::to_string(glyph), w / 2, h / 2, 15, kOutline, 0.45);
    }
}

void DrawMonthTitle(Canvas& c, int month, double w, double h) {
    // A ribbon across the band: the month's number large in the middle, its name small beside it
    // ("4 APR"; in Japanese the number's counter, "4 月").
    const std::string name = Words::For(Art::MonthTitle, month);
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? 1 : -1;
        const double x0 = side == 0 ? 1.5 : w - 1.5;
        c.Poly({x0, 7, x0 + s * 14, 7, x0 + s * 14, 27, x0, 27, x0 + s * 5, 17});
        c.FillOutline(kRedDark, kThin);
    }
    Panel(c, 9, 3, w - 18, h - 8, 5, kCream);
    const std::string number = std::to_string(month);
    const double numSize = 22;
    // One wide letter (not ASCII) reads larger than three narrow ones.
    const double nameSize = !name.empty() && static_cast<unsigned char>(name[0]) >= 0x80 ? 11 : 8;
    const double numW = c.TextWidth(number, numSize);
    const double nameW = c.TextWidth(name, nameSize);
    const double total = numW + 3 + nameW;
    const double left = w / 2 - total / 2;
    c.Text(number, left + numW / 2, h / 2 - 1, numSize, kCoral, 1.6);
    c.Text(name, left + numW + 3 + nameW / 2, h / 2 + 4, nameSize, kBrown, 0);
}

void DrawEndWord(Canvas& c, double w, double h) {
    // A stamp pressed over the right end of the month's ribbon, which it overlaps by 18 points.
    c.Save();
    c.Translate(w / 2 + 6, h / 2);
    c.Rotate(-0.08);
    c.RoundRect(-30, -12, 60, 24, 12);
    c.FillKeep(kYellow);
    c.Stroke(kOutline);
    c.RoundRect(-27, -9, 54, 18, 9);
    c.Stroke(Hex(0xffffff, 0.6), 1.0);
    c.TextFit(Words::For(Art::EndWord), 0, 0.5, 13, 50, kRedDark, 0);
    c.Restore();
}

void DrawLetter(Canvas& c, double w, double h) {
    Panel(c, 1, 1, w - 2, h - 2, 8, kPaper, false);
    // Ruled like writing paper, one rule under each line the letter's two texts write: the body
    // from 20 below the letter's top every 32, the signature's two lines from 213. The rule sits
    // on the letters' baseline.
    constexpr double kBaseline = 6.5;
    for (double centre : {20.0, 52.0, 84.0, 116.0, 148.0, 180.0, 213.0, 245.0})
        c.Line(16, centre + kBaseline, w - 16, centre + kBaseline, kPaperLine, 1.0);
    c.RoundRect(4.5, 4.5, w - 9, h - 9, 5);
    c.Stroke(Hex(0xf0c8a8), 1.0);
    // Masking tape holding it, and a heart in the corner the right-aligned signature leaves free.
    c.Save();
    c.Translate(w / 2, 4);
    c.Rotate(-0.05);
    c.Rect(-26, -6, 52, 14);
    c.Fill(Hex(0xf5a8b8, 0.7));
    c.Restore();
    c.Heart(26, h - 18, 7);
    c.FillOutline(kPink, kThin);
}

void DrawBonusBanner(Canvas& c, double w, double) {
    // Ribbon tails behind the band.
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? 1 : -1;
        const double x0 = side == 0 ? 4 : w - 4;
        c.Poly({x0, 34, x0 + s * 44, 34, x0 + s * 44, 82, x0, 82, x0 + s * 14, 58});
        c.FillOutline(kRedDark);
    }
    Panel(c, 30, 14, w - 60, 64, 12, kRed);
    c.RoundRect(36, 19, w - 72, 54, 9);
    c.Stroke(Hex(0xffd0b8, 0.8), 1.2);
    c.TextFit(Words::For(Art::BonusBanner), w / 2, 36, 22, w - 120, kYellow, 2.0);
    c.Text("+10,000", w / 2, 61, 15, kCream, 1.6);
    Sparkle(c, 66, 30, 8, kYellow);
    Sparkle(c, w - 64, 58, 7, kYellow);
    Sparkle(c, w - 78, 26, 5);
    Sparkle(c, 78, 62, 5);
}

void DrawShareButton(Canvas& c, double w, double h) {
    // Glass rather than a solid plate: a visitor whose head passes under the button (its feet at
    // the floor's top) still shows through, while the outline, the soft shadow and the solid mark
    // keep it reading as a button over the wall and over figures alike.
    c.RoundRect(2, 3, w - 3, h - 3, 11);
    c.Fill(Hex(0x40282a, 0.18));
    c.RoundRect(1, 1, w - 2, h - 3, 11);
    c.FillKeep(Hex(0x78aee2, 0.42));
    c.Save();
    c.ClipKeep();
    c.RoundRect(5, 3.5, w - 10, (h - 3) * 0.32, 7);
    c.Fill(Hex(0xffffff, 0.35));
    c.Restore();
    c.RoundRect(1, 1, w - 2, h - 3, 11);
    c.Stroke(kOutline);
    c.RoundRect(3.5, 3.5, w - 7, h - 8, 9);
    c.Stroke(Hex(0xffffff, 0.7), 1.0);
    const double y = (h - 3) / 2 + 0.5;
    const double ax = 16, ay = y, bx = 32, by = y - 7.5, dx = 32, dy = y + 7.5;
    c.Line(ax, ay, bx, by, kOutline, 5);
    c.Line(ax, ay, dx, dy, kOutline, 5);
    c.Line(ax, ay, bx, by, kCream, 2.2);
    c.Line(ax, ay, dx, dy, kCream, 2.2);
    for (auto [x, yy] : {std::pair{ax, ay}, std::pair{bx, by}, std::pair{dx, dy}}) {
        c.Circle(x, yy, 4.6);
        c.FillOutline(kCream, kThin);
    }
}

void DrawMainButton(Canvas& c, Art which, double w, double h) {
    Colour fill = kTeal;
    Colour lip = Hex(0x4c9a8c);
    if (which == Art::CloseButton) {
        fill = kCoral;
        lip = kRedDark;
    } else if (which == Art::MenuButton) {
        fill = kOrange;
        lip = Hex(0xc9763a);
    }
    Button(c, 1, 1, w - 2, h - 2, 14, fill, lip);
    const double cx = w / 2;
    // Word-free, so that both languages read it, and the icon keeps inside the middle 34 x 34
    // (x 32..66, y 16..50 of the button) that the tap-to-continue plate covers on the close
    // button while a message waits: nothing of it peeks out around the plate.
    constexpr double cy = 27;
    if (which == Art::AlbumButton)
        BookIcon(c, cx, cy - 1.5, 13);
    else if (which == Art::CloseButton)
        CrossIcon(c, cx, cy, 10, kCream);
    else
        ListIcon(c, cx + 1, cy, 11.5);
}

void DrawBonusMark(Canvas& c, double w, double h) {
    c.StarPath(w / 2, h / 2 + 0.5, 14, 10.5, 10);
    c.FillOutline(kRed);
    c.Text("!", w / 2, h / 2 + 0.5, 15, kCream, 1.4);
}

void DrawTapButton(Canvas& c, double w, double h) {
    // A plate of its own, so that it reads over whatever lies behind it (the greyed close
    // button, a talk's bottom bar): coral with a lip, a cream arrow pointing on.
    c.RoundRect(0.5, 1.5, w - 1, h - 1.5, 10);
    c.Fill(Hex(0x40282a, 0.25));
    Button(c, 1, 1, w - 2, h - 3, 10, kCoral, kRedDark);
    c.Poly({w / 2 - 8, h / 2 - 6, w / 2 + 8, h / 2 - 6, w / 2, h / 2 + 5});
    c.FillOutline(kCream, kThin);
}

void DrawMenuRow(Canvas& c, Art which, double w, double h) {
    if (which == Art::BonusPanel) {
        Panel(c, 1, 1, w - 2, h - 2, 16, Hex(0xfde7b8));
        c.RoundRect(9, 9, w - 18, h - 18, 11);
        cairo_set_dash(c.cr(), std::array{5.0, 4.0}.data(), 2, 0);
        c.Stroke(kGold, 1.6);
        cairo_set_dash(c.cr(), nullptr, 0, 0);
        c.TextFit(Words::For(Art::BonusPanel), 54, h / 2, 13, 76, kOrange, 1.4);
        Sparkle(c, w - 64, h / 2 - 8, 7, kYellow);
        Sparkle(c, w - 44, h / 2 + 10, 5, kYellow);
        Sparkle(c, w - 30, h / 2 - 12, 4);
        return;
    }
    Panel(c, 1, 1, w - 2, h - 2, 16, kCream);
    const double cy = h / 2;
    if (which == Art::NoticeRow) {
        // The switch's mark sits in the well on the left.
        c.RoundRect(12, 12, 40, 40, 10);
        c.FillOutline(kPaper, kThin);
        BellIcon(c, 84, cy, 11, kYellow);
        c.TextFit(Words::For(which), 172, cy, 16, 150, kOutline, 0.35);
    } else if (which == Art::ReviewRow) {
        for (int i = 0; i < 3; ++i) {
            c.StarPath(24 + i * 17, cy + (i == 1 ? -3 : 2), 8.5, 3.8);
            c.FillOutline(kYellow, kThin);
        }
        c.TextFit(Words::For(which), 170, cy, 16, 150, kOutline, 0.35);
    } else {
        const std::array<Colour, 4> tiles = {kCoral, kTeal, kYellow, kBlue};
        for (int i = 0; i < 4; ++i) {
            c.RoundRect(26 + (i % 2) * 15, cy - 14 + (i / 2) * 15, 13, 13, 4);
            c.FillOutline(tiles[i], kThin);
        }
        c.TextFit(Words::For(which), 170, cy, 16, 150, kOutline, 0.35);
    }
    // A small arrow says the row leads somewhere.
    c.Poly({w - 28, cy - 7, w - 18, cy, w - 28, cy + 7}, false);
    c.Stroke(kGrey, 3);
}

void DrawTitlePlate(Canvas& c, Art which, double w, double h) {
    const bool menu = which == Art::MenuTitle;
    // A tab hanging from the top edge of the screen.
    c.RoundRect(2, -14, w - 4, h + 12, 14);
    c.FillKeep(menu ? kOrange : kCoral);
    c.Save();
    c.ClipKeep();
    c.Rect(0, h - 10, w, 10);
    c.Fill(Hex(0x000000, 0.1));
    c.Restore();
    c.RoundRect(2, -14, w - 4, h + 12, 14);
    c.Stroke(kOutline);
    c.TextFit(Words::For(which), w / 2, h / 2 - 3, 17, w - 16, kCream, 1.8);
}

void DrawToggle(Canvas& c, Art which, double w, double h) {
    const double cx = w / 2;
    const double cy = h / 2;
    if (which == Art::SoundOn || which == Art::SoundOff) {
        const bool on = which == Art::SoundOn;
        c.Circle(cx, cy, 15.5);
        c.FillOutline(on ? kCream : kGreyLight);
        SpeakerIcon(c, cx - 3, cy, 9, on ? kOrange : kGrey);
        if (on) {
            for (double r : {5.5, 10.0}) {
                c.NewPath();
                cairo_arc(c.cr(), cx - 1, cy, r, -0.8, 0.8);
                c.Stroke(kOutline, 2.2);
            }
        } else {
            c.Line(cx + 4, cy - 4, cx + 11, cy + 3, kRed, 2.6);
            c.Line(cx + 11, cy - 4, cx + 4, cy + 3, kRed, 2.6);
        }
        return;
    }
    const bool on = which == Art::NoticeOn;
    c.RoundRect(4, 4, w - 8, h - 8, 7);
    c.FillOutline(on ? kWhite : kGreyLight);
    if (on) {
        c.Poly({9.5, 17.5, 15, 23.5, 25, 10.5}, false);
        c.Stroke(kOutline, 5.5);
        c.Poly({9.5, 17.5, 15, 23.5, 25, 10.5}, false);
        c.Stroke(kGreenDark, 3);
    }
}

void DrawBubbleTail(Canvas& c, double w, double h) {
    // Points down; its top rows lie over the window's half-point bottom edge, so the outline runs
    // on from the window's into the tail's without a seam. Its own outline starts half a point
    // down: at full size that is where the window's outline begins, so nothing stands above it.
    c.NewPath();
    c.MoveTo(0, 0);
    c.CurveTo(5, 3, 8, 10, w / 2, h - 1.5);
    c.CurveTo(w / 2 + 2, 10, w - 4, 3, w, 0);
    c.ClosePath();
    c.Fill(kBubble);
    c.Save();
    cairo_rectangle(c.cr(), 0, 0.5, w, h);
    cairo_clip(c.cr());
    c.NewPath();
    c.MoveTo(1, 0);
    c.CurveTo(5, 4, 8, 10, w / 2, h - 1.5);
    c.CurveTo(w / 2 + 2, 10, w - 4, 4, w - 1, 0);
    c.Stroke(kOutline);
    c.Restore();
}

void DrawContinueButton(Canvas& c, double w, double h) {
    // The main buttons' style (a lip, a gloss, bold cream lettering with a dark edge) in their
    // orange, with a round arrow saying it goes on.
    Button(c, 1, 1, w - 2, h - 2, 12, kOrange, Hex(0xc9763a));
    c.TextFit(Words::For(Art::ContinueButton), w / 2 - 9, 13.5, 13.5, w - 48, kCream, 1.9);
    c.Circle(w - 18, 13.5, 8);
    c.FillOutline(kCream, kThin);
    c.Poly({w - 20.5, 9, w - 13.5, 13.5, w - 20.5, 18});
    c.Fill(Hex(0xc9763a));
}

void DrawHeader(Canvas& c, Art which, double w, double h) {
    const bool items = which == Art::ItemsHeader;
    c.RoundRect(1, 1, w - 2, h - 2, 9);
    c.FillOutline(items ? kOrange : kTeal, kThin);
    c.TextFit(Words::For(which), w / 2, h / 2, 12, 80, kCream, 1.3);
    for (int side = -1; side <= 1; side += 2) {
        c.Line(w / 2 + side * 44, h / 2, w / 2 + side * 110, h / 2, Hex(0xffffff, 0.55), 2);
        Sparkle(c, w / 2 + side * 118, h / 2, 4.5);
    }
}

void DrawSlotFrame(Canvas& c, bool obtained, double w, double h) {
    if (obtained) {
        c.RoundRect(2, 2, w - 4, h - 4, 12);
        c.FillOutline(kCream);
        c.RoundRect(6, 6, w - 12, h - 12, 9);
        c.Fill(kPaper);
        c.Ellipse(18, 11, 8, 3);
        c.Fill(kHighlight);
    } else {
        c.RoundRect(2, 2, w - 4, h - 4, 12);
        c.FillOutline(Hex(0x877a74));
        c.RoundRect(7, 7, w - 14, h - 14, 8);
        cairo_set_dash(c.cr(), std::array{4.0, 3.0}.data(), 2, 0);
        c.Stroke(Hex(0xa59892), 1.4);
        cairo_set_dash(c.cr(), nullptr, 0, 0);
        c.Text("?", w / 2, h / 2, 26, Hex(0xb0a49e));
    }
}

void DrawNewMark(Canvas& c, double w, double h) {
    c.RoundRect(1, 7, w - 2, 16, 8);
    c.FillOutline(kRed, kThin);
    c.TextFit(Words::For(Art::NewMark), w / 2, h / 2, 8.5, w - 6, kCream);
}

void DrawAlbumTopBar(Canvas& c, double w, double h) {
    c.Rect(-2, -2, w + 4, h - 2);
    c.FillKeep(kTeal);
    c.Save();
    c.ClipKeep();
    for (double x = -h; x < w; x += 22) {
        c.Poly({x, h, x + 10, h, x + 10 + h, 0, x + h, 0});
        c.Fill(Hex(0xffffff, 0.12));
    }
    c.Restore();
    c.Line(-2, h - 4, w + 2, h - 4, kOutline);
    for (double x = 128; x < w; x += 48) {
        Sparkle(c, x + 16, h / 2 - 2, 4);
    }
}

void DrawPopupWindow(Canvas& c, double w, double h) {
    c.RoundRect(1, 1, w - 2, h - 2, 16);
    c.FillKeep(kPopup);
    c.Save();
    c.ClipKeep();
    // The name band (white name), the picture well; the text sits on the dark below.
    c.Rect(0, 0, w, 33);
    c.Fill(kCoral);
    c.Line(0, 33, w, 33, kOutline);
    // The text's panel holds the whole text block, four lines of 12 with 6 between, left-aligned
    // 16 in from the window's edge and centred 40 above its bottom (y 196..268 here): it runs
    // from under the picture down into the window's rounded bottom, 6 in from the sides, so the
    // lines start 10 in from its edge and the last line never leaves it.
    c.RoundRect(6, 184, w - 12, h - 184 + 16, 10);
    c.Fill(Hex(0x000000, 0.16));
    c.Restore();
    c.RoundRect(1, 1, w - 2, h - 2, 16);
    c.Stroke(kOutline);
    c.RoundRect(42, 42, 140, 136, 14);
    c.FillOutline(kCream);
}

void DrawPopupClose(Canvas& c, double w, double h) {
    c.Circle(w / 2, h / 2, 15.5);
    c.FillOutline(kRed);
    c.Ellipse(w / 2 - 4, h / 2 - 8, 6, 3);
    c.Fill(kHighlight);
    CrossIcon(c, w / 2, h / 2 + 0.5, 7, kCream);
}

} // namespace pennow::art
