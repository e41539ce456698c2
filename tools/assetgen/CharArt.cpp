// People: Haru and her visitors as seen in the room, in the talk scenes and in the album,
// drawn once each in the room picture's own box and zoomed for the talk figures and
// portraits, so that every picture of a person is the same person. The TV too.
#include "Art.h"
#include "Palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pennow::art {
namespace {

using namespace pal;

// --- faces ---------------------------------------------------------------------------

enum class Eyes { Open, Blink, Happy, Wide, Sparkle, Teary, Peaceful };
enum class Mouth { Closed, Smile, SmallO, Wry, Laugh, Trembly, Cat, Tiny };

// Faces are written as positional lists in this field order: {Eyes::Open, Mouth::Wry, true, false,
// -1} is a wry face with sweat, no tear and worried brows. Moving a field would silently change
// such lists.
struct Face {
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Closed;
    bool sweat = false;
    bool tear = false;
    int brows = 0; // 1 raised, -1 lowered, 0 none
};

constexpr Colour kEye = Hex(0x3a2418);
constexpr Colour kMouth = Hex(0x8c3a3a);
constexpr Colour kTongue = Hex(0xf28b8b);
// Partly clear, so that the skin, or the wall of the house, tints the blush.
constexpr Colour kCheek = Hex(0xf2a7a0, 0.75);
constexpr Colour kTear = Hex(0x9fd6f5);

// Draws one eye centred on (x, y), with every length a fraction of s. The four open kinds share
// one iris and differ in what is laid over it; the closed kinds are a single curved stroke and
// ignore look.
void Eye(Canvas& c, double x, double y, double s, Eyes e, double look, Colour iris) {
    switch (e) {
    case Eyes::Open:
    case Eyes::Wide:
    case Eyes::Teary:
    case Eyes::Sparkle: {
        // Wide eyes grow by a fifth: at s = 5 the iris radii go from 2.1 by 3 to 2.52 by 3.6. The
        // upper highlight grows with them, the small lower one does not.
        const double k = e == Eyes::Wide ? 1.2 : 1.0;
        c.Ellipse(x + look * s * 0.12, y, s * 0.42 * k, s * 0.6 * k);
        c.Fill(iris);
        if (e == Eyes::Sparkle) {
            c.StarPath(x + look * s * 0.12, y - s * 0.05, s * 0.42, s * 0.16, 4);
            c.Fill(kYellow);
        } else {
            // The big highlight is up and to the left in both eyes, whatever the look, so the
            // light seems to come from one side.
            c.Circle(x + look * s * 0.12 - s * 0.15, y - s * 0.25 * k, s * 0.17 * k);
            c.Fill(kWhite);
            c.Circle(x + look * s * 0.12 + s * 0.14, y + s * 0.22, s * 0.08);
            c.Fill(kWhite);
        }
        // The water is a plain rectangle clipped to the iris, filling it from a little below the
        // middle. Save and Restore are needed around it because a cairo clip can only shrink until
        // the state is restored. The clip uses the unscaled radii, which suit Teary as its k is 1.
        if (e == Eyes::Teary) {
            c.Save();
            c.Ellipse(x + look * s * 0.12, y, s * 0.42, s * 0.6);
            c.Clip();
            c.Rect(x - s, y + s * 0.15, 2 * s, s);
            c.Fill(Hex(0x9fd6f5, 0.7));
            c.Restore();
        }
        break;
    }
    // y grows downwards, so control points below the ends make the curve sag like a lowered lid.
    // Happy puts them above the ends and gets an arch.
    case Eyes::Blink:
    case Eyes::Peaceful:
        c.NewPath();
        c.MoveTo(x - s * 0.45, y);
        c.CurveTo(x - s * 0.2, y + s * 0.35, x + s * 0.2, y + s * 0.35, x + s * 0.45, y);
        c.Stroke(iris, 2.0);
        break;
    case Eyes::Happy:
        c.NewPath();
        c.MoveTo(x - s * 0.45, y + s * 0.15);
        c.CurveTo(x - s * 0.2, y - s * 0.4, x + s * 0.2, y - s * 0.4, x + s * 0.45, y + s * 0.15);
        c.Stroke(iris, 2.0);
        break;
    }
}

// Draws a mouth around (x, y) with lengths in fractions of s, while the line widths are in points.
// That way a mouth on a zoomed figure keeps the same stroke weight as in the room.
void Mouths(Canvas& c, double x, double y, double s, Mouth m) {
    switch (m) {
    case Mouth::Closed:
        c.NewPath();
        c.MoveTo(x - s * 0.22, y);
        c.CurveTo(x - s * 0.1, y + s * 0.14, x + s * 0.1, y + s * 0.14, x + s * 0.22, y);
        c.Stroke(kMouth, 1.4);
        break;
    case Mouth::Smile:
        c.NewPath();
        c.MoveTo(x - s * 0.32, y - s * 0.05);
        c.CurveTo(x - s * 0.15, y + s * 0.28, x + s * 0.15, y + s * 0.28, x + s * 0.32, y - s * 0.05);
        c.Stroke(kMouth, 1.6);
        break;
    case Mouth::SmallO:
        c.Ellipse(x, y + s * 0.05, s * 0.14, s * 0.18);
        c.FillOutline(kMouth, 1.2);
        break;
    case Mouth::Wry:
        c.NewPath();
        c.MoveTo(x - s * 0.3, y + s * 0.05);
        c.CurveTo(x - s * 0.15, y - s * 0.1, x, y + s * 0.15, x + s * 0.12, y + s * 0.02);
        c.CurveTo(x + s * 0.2, y - s * 0.05, x + s * 0.28, y, x + s * 0.32, y - s * 0.06);
        c.Stroke(kMouth, 1.5);
        break;
    case Mouth::Laugh:
        c.NewPath();
        c.MoveTo(x - s * 0.34, y - s * 0.08);
        c.LineTo(x + s * 0.34, y - s * 0.08);
        c.CurveTo(x + s * 0.3, y + s * 0.42, x - s * 0.3, y + s * 0.42, x - s * 0.34, y - s * 0.08);
        c.ClosePath();
        // The path is kept after the fill so that the next step can clip the tongue to it. The
        // mouth's curve reaches about 0.3 s below y and the tongue's ellipse runs from 0.21 s to
        // 0.47 s, so only the tongue's top shows.
        c.FillKeep(kMouth);
        c.Save();
        c.Clip();
        c.Ellipse(x, y + s * 0.34, s * 0.2, s * 0.13);
        c.Fill(kTongue);
        c.Restore();
        // Built a second time because clipping used up the path and the tongue started its own;
        // Restore brings back the clip but not the path. The outline goes last so that it covers
        // the tongue's cut edge.
        c.NewPath();
        c.MoveTo(x - s * 0.34, y - s * 0.08);
        c.LineTo(x + s * 0.34, y - s * 0.08);
        c.CurveTo(x + s * 0.3, y + s * 0.42, x - s * 0.3, y + s * 0.42, x - s * 0.34, y - s * 0.08);
        c.ClosePath();
        c.Stroke(kOutline, 1.4);
        break;
    case Mouth::Trembly:
        c.NewPath();
        // Four steps of 0.15 s lead from -0.3 s to +0.3 s, odd points up and even ones down, which
        // makes the zigzag.
        c.MoveTo(x - s * 0.3, y + s * 0.06);
        for (int i = 1; i <= 4; ++i)
            c.LineTo(x - s * 0.3 + i * s * 0.15, y + ((i % 2) ? -s * 0.04 : s * 0.06));
        c.Stroke(kMouth, 1.4);
        break;
    case Mouth::Cat:
        c.NewPath();
        c.MoveTo(x - s * 0.2, y);
        c.CurveTo(x - s * 0.18, y + s * 0.14, x - s * 0.02, y + s * 0.14, x, y);
        c.CurveTo(x + s * 0.02, y + s * 0.14, x + s * 0.18, y + s * 0.14, x + s * 0.2, y);
        c.Stroke(kOutline, 1.3);
        break;
    case Mouth::Tiny:
        c.NewPath();
        c.MoveTo(x - s * 0.1, y);
        c.CurveTo(x - s * 0.05, y + s * 0.08, x + s * 0.05, y + s * 0.08, x + s * 0.1, y);
        c.Stroke(kMouth, 1.3);
        break;
    }
}

// Two eyes, cheeks and a mouth; `s` is the eye height, `gap` the distance between eyes.
void FaceAt(Canvas& c, double cx, double cy, double gap, double s, const Face& f, double look,
            Colour iris = kEye, bool cheeks = true) {
    // Turning the head slides the features sideways over an unmoved head: with look = -1 and s =
    // 6.2 they go 2.17 to the left. Eye then adds 0.12 s of its own, so the irises move a little
    // further than the mouth.
    const double dx = look * s * 0.35;
    // The cheeks go down first so that eyes and mouth lie over them. They sit further out than the
    // eyes: with gap 17, at 13.3 from the middle against 8.5.
    if (cheeks) {
        for (int side = -1; side <= 1; side += 2) {
            c.Ellipse(cx + dx + side * gap * 0.78, cy + s * 0.95, s * 0.5, s * 0.28);
            c.Fill(kCheek);
        }
    }
    if (f.brows != 0) {
        for (int side = -1; side <= 1; side += 2) {
            const double bx = cx + dx + side * gap / 2;
            c.NewPath();
            if (f.brows > 0) {
                // Raised in surprise: high round arches.
                const double by = cy - s * 1.35;
                c.MoveTo(bx - s * 0.4, by + s * 0.12);
                c.CurveTo(bx - s * 0.2, by - s * 0.18, bx + s * 0.2, by - s * 0.18, bx + s * 0.4,
                          by + s * 0.12);
            } else {
                // Worried: the inner ends lifted.
                const double by = cy - s * 1.0;
                // Multiplying by side mirrors the stroke, so on both sides the end nearer the nose
                // is the higher one.
                c.MoveTo(bx + side * s * 0.4, by + s * 0.12);
                c.LineTo(bx - side * s * 0.35, by - s * 0.18);
            }
            c.Stroke(iris, 1.4);
        }
    }
    Eye(c, cx + dx - gap / 2, cy, s, f.eyes, look, iris);
    Eye(c, cx + dx + gap / 2, cy, s, f.eyes, look, iris);
    // The mouth hangs off the eye size too: s = 6.2 puts it 7.75 below the eyes with a unit of
    // 9.92. Changing s therefore resizes and moves the whole face, apart from the spacing given by
    // gap.
    Mouths(c, cx + dx, cy + s * 1.25, s * 1.6, f.mouth);
    if (f.tear) {
        // A single tear, under the eye on the right of the picture. The curve begins and ends at
        // the same point, which gives the drop its pointed top.
        const double tx = cx + dx + gap / 2 + s * 0.1;
        c.NewPath();
        c.MoveTo(tx, cy + s * 0.5);
        c.CurveTo(tx - s * 0.35, cy + s * 1.1, tx + s * 0.35, cy + s * 1.1, tx, cy + s * 0.5);
        c.FillOutline(kTear, 1.0);
    }
    if (f.sweat) {
        // A drop at the temple, beside the eye.
        const double d = s * 1.5;
        // Measured from cx without the look shift, so the drop stays at the edge of the head when
        // the face turns. For Haru it is at 32 + 17 * 1.3 = 54.1, just past her head's edge at 53.
        const double sx = cx + gap * 1.3;
        const double sy = cy - s * 0.2;
        c.NewPath();
        c.MoveTo(sx, sy - d * 0.5);
        c.CurveTo(sx - d * 0.5, sy + d * 0.3, sx + d * 0.5, sy + d * 0.3, sx, sy - d * 0.5);
        c.FillOutline(kTear, 1.0);
    }
}

void Limb(Canvas& c, double x1, double y1, double x2, double y2, double r, Colour fill) {
    // A capsule with an outline: outline colour first, then the fill inside it.
    for (int pass = 0; pass < 2; ++pass) {
        c.NewPath();
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
        if (pass == 0)
            c.StrokeShape(kOutline, 2 * r + 2 * kLine * c.LineUnit());
        else
            c.StrokeShape(fill, 2 * r);
    }
}

void Blob(Canvas& c, double cx, double cy, double rx, double ry, Colour fill, double line = kLine) {
    c.Ellipse(cx, cy, rx, ry);
    c.FillOutline(fill, line);
}

// --- Haru (64 x 96) ---------------------------------------------------------------------

constexpr Colour kHaruHair = Hex(0x6b3f25);
constexpr Colour kScrunchie = Hex(0xd9534f);
constexpr Colour kCardigan = Hex(0xe8b04a);
constexpr Colour kSkirt = Hex(0x3b4a6b);
constexpr Colour kShoes = Hex(0x5a3a22);

// Paints back to front in a fixed 64 x 96 box, so the order of the parts is what hides their
// joins; callers zoom to their own size. look moves only the face, and clasp changes only the arms
// and hands.
void Haru(Canvas& c, const Face& f, double look, bool clasp) {
    // Ponytail behind the head, tied high on the right.
    c.NewPath();
    c.MoveTo(42, 13);
    c.CurveTo(56, 4, 62.5, 20, 59, 35);
    c.CurveTo(57, 41, 54, 45, 53, 40);
    c.CurveTo(56, 30, 52, 20, 44, 20);
    c.ClosePath();
    c.FillOutline(kHaruHair);
    // Skirt, then the cardigan over it.
    c.Poly({21, 76, 43, 76, 48, 89, 16, 89});
    c.FillOutline(kSkirt);
    // The legs start at the skirt's hem, y = 89, and the shoes then cover their lower ends. The
    // soles are at about y = 96, the bottom of the box.
    c.Rect(24, 89, 6, 3);
    c.FillOutline(kSkin, kThin);
    c.Rect(34, 89, 6, 3);
    c.FillOutline(kSkin, kThin);
    Blob(c, 26, 93, 5.5, 2.8, kShoes, kThin);
    Blob(c, 38, 93, 5.5, 2.8, kShoes, kThin);
    c.NewPath();
    c.MoveTo(22, 54);
    c.CurveTo(16, 56, 14, 62, 14, 70);
    c.LineTo(13.5, 79);
    c.CurveTo(24, 81.5, 40, 81.5, 50.5, 79);
    c.LineTo(50, 70);
    c.CurveTo(50, 62, 48, 56, 42, 54);
    c.ClosePath();
    c.FillOutline(kCardigan);
    c.Poly({27, 55, 37, 55, 35, 80.5, 29, 80.5});
    c.FillOutline(kWhite, kThin);
    for (double y : {66.0, 74.0}) {
        c.Circle(27, y, 1.2);
        c.Fill(Hex(0xb07a2a));
    }
    // Sleeves: hanging, or meeting in front with the hands clasped.
    if (clasp) {
        // Both arms slope in to the middle and one blob stands for the two joined hands. It is
        // drawn after the sleeves so that it covers their ends.
        Limb(c, 18, 60, 29, 71, 4.5, kCardigan);
        Limb(c, 46, 60, 35, 71, 4.5, kCardigan);
        Blob(c, 32, 72, 5, 4.2, kSkin, kThin);
    } else {
        Limb(c, 18, 60, 15, 75, 4.5, kCardigan);
        Limb(c, 46, 60, 49, 75, 4.5, kCardigan);
        Blob(c, 15, 79, 3.6, 3.4, kSkin, kThin);
        Blob(c, 49, 79, 3.6, 3.4, kSkin, kThin);
    }
    // Head and hair.
    Blob(c, 32, 35, 21, 20, kSkin);
    c.NewPath();
    // Two curves make the crown from ear to ear, and the rest run back across the forehead as a
    // jagged fringe. It has to follow the head, which it partly covers, and precede the face.
    c.MoveTo(10.5, 44);
    c.CurveTo(6, 22, 18, 12, 32, 12);
    c.CurveTo(46, 12, 58, 22, 53.5, 44);
    c.CurveTo(51, 38, 50, 33, 47, 29);
    c.CurveTo(44, 31, 41, 30, 39, 26);
    c.CurveTo(36, 30, 30, 30, 28, 25);
    c.CurveTo(25, 30, 20, 31, 17, 28);
    c.CurveTo(14, 33, 13, 38, 10.5, 44);
    c.ClosePath();
    c.FillOutline(kHaruHair);
    c.NewPath();
    // Canvas has no arc, so the shine uses cairo directly. With y downwards, angles between 1.0
    // and 1.5 pi are the upper left quarter.
    cairo_arc(c.cr(), 32, 30, 15, M_PI * 1.15, M_PI * 1.45);
    c.Stroke(Hex(0xffffff, 0.35), 2.5);
    // The scrunchie where the tail is tied.
    Blob(c, 44, 15, 5, 4, kScrunchie, kThin);
    c.Line(42, 13, 43, 17, Hex(0xa83c38), 1.0);
    FaceAt(c, 32, 40, 17, 6.2, f, look);
}

// --- visitors in their room boxes -------------------------------------------------------

void Rin(Canvas& c, double look) {
    constexpr Colour hair = Hex(0x2b2b33);
    constexpr Colour hoodie = Hex(0xf28c38);
    constexpr Colour denim = Hex(0x4a6fa5);
    constexpr Colour tights = Hex(0x3a3a44);
    constexpr Colour tote = Hex(0x7bc6c0);
    // Legs and shoes.
    c.Rect(21, 66, 7, 13);
    c.FillOutline(tights, kThin);
    c.Rect(32, 66, 7, 13);
    c.FillOutline(tights, kThin);
    Blob(c, 24, 81, 6, 3, kWhite, kThin);
    Blob(c, 36, 81, 6, 3, kWhite, kThin);
    // The shorts come after the legs and cover their tops. The points around (30, 65) cut the
    // notch between the two legs.
    c.Poly({17, 58, 43, 58, 44, 69, 31, 69, 30, 65, 29, 69, 16, 69});
    c.FillOutline(denim, kThin);
    // Hoodie, the hood bunched at the neck, and the tote on her arm.
    c.NewPath();
    c.MoveTo(20, 40);
    c.CurveTo(13, 42, 12, 50, 13, 62);
    c.LineTo(47, 62);
    c.CurveTo(48, 50, 47, 42, 40, 40);
    c.ClosePath();
    c.FillOutline(hoodie);
    c.Rect(22, 52, 16, 6);
    c.FillOutline(Hex(0xe27a2a), kThin);
    Limb(c, 16, 44, 11, 58, 3.4, hoodie);
    Limb(c, 44, 44, 49, 54, 3.4, hoodie);
    Blob(c, 11, 61, 2.8, 2.8, kSkin, kThin);
    c.RoundRect(44, 50, 14, 15, 3);
    c.FillOutline(tote, kThin);
    c.Line(47, 50, 49, 44, kOutline, kThin);
    c.RoundRect(46, 46, 5, 6, 1.5);
    c.FillOutline(kRed, 1.0);
    c.RoundRect(51, 45, 5, 7, 1.5);
    c.FillOutline(kYellow, 1.0);
    // Drawn after the tote so that the hand lies over it and seems to hold it.
    Blob(c, 49, 54, 2.8, 2.8, kSkin, kThin);
    c.Ellipse(30, 41, 12, 4);
    c.FillOutline(Hex(0xe27a2a), kThin);
    // Head: a black bob with a big yellow star clip.
    c.NewPath();
    c.MoveTo(11, 36);
    c.CurveTo(8, 12, 20, 6, 30, 6);
    c.CurveTo(40, 6, 52, 12, 49, 36);
    c.CurveTo(45, 38, 15, 38, 11, 36);
    c.ClosePath();
    c.FillOutline(hair);
    Blob(c, 30, 24, 15.5, 14.5, kSkin);
    c.NewPath();
    // The hair is in two parts: the shape under the head shows at the sides as the bob, and this
    // one lies over the forehead. Joining them would hide the face or lose the fringe.
    c.MoveTo(13, 28);
    c.CurveTo(13, 14, 22, 8, 30, 8);
    c.CurveTo(38, 8, 47, 14, 47, 28);
    c.CurveTo(40, 20, 28, 22, 20, 19);
    c.CurveTo(18, 22, 16, 25, 13, 28);
    c.ClosePath();
    c.FillOutline(hair);
    c.StarPath(42, 13, 6, 2.8, 5, 0.2);
    c.FillOutline(Hex(0xffd23f), kThin);
    FaceAt(c, 30, 27, 12, 4.8, Face{Eyes::Open, Mouth::Smile}, look);
}

// Scales itself because it is called with two sizes: the 76 x 64 room box gives zoom 1, and the
// 152 x 128 talk rectangle gives 2. The smaller ratio keeps the proportions, with spare room left
// at the right or bottom.
void Mugi(Canvas& c, double look, double w, double h) {
    // A loaf: everything scales with the box, since the talk figure lounges larger.
    c.Save();
    c.Zoom(std::min(w / 76.0, h / 64.0));
    constexpr Colour fur = Hex(0x9c8a75);
    constexpr Colour stripe = Hex(0x6e5e4c);
    constexpr Colour belly = Hex(0xf5f0e6);
    // Tail curled up like a question mark.
    c.NewPath();
    c.MoveTo(62, 52);
    c.CurveTo(76, 48, 74, 30, 68, 24);
    c.CurveTo(64, 20, 58, 24, 61, 28);
    // The same two-pass outline as in Limb, on a curve. The path is built again for the second
    // pass since stroking uses it up. The body comes later and hides the tail's root.
    c.StrokeShape(kOutline, 9 + 2 * kLine * c.LineUnit());
    c.NewPath();
    c.MoveTo(62, 52);
    c.CurveTo(76, 48, 74, 30, 68, 24);
    c.CurveTo(64, 20, 58, 24, 61, 28);
    c.StrokeShape(fur, 9);
    // Body loaf.
    c.RoundRect(6, 30, 62, 32, 15);
    c.FillOutline(fur);
    for (double x : {50.0, 57.0})
        c.Line(x, 33, x + 2, 42, stripe, 2.2);
    c.Ellipse(37, 52, 16, 8);
    c.Fill(belly);
    Blob(c, 28, 60, 6, 3.4, belly, kThin);
    Blob(c, 46, 60, 6, 3.4, belly, kThin);
    // Head with ears, one tip bent.
    c.Poly({17, 20, 20, 3, 32, 13});
    c.FillOutline(fur);
    c.Poly({44, 13, 54, 4, 60, 10, 58, 20});
    c.FillOutline(fur);
    // Shares the edge from (54, 4) to (60, 10) with the ear, so it reads as that ear's tip folded
    // over.
    c.Poly({54, 4, 60, 10, 62, 6});
    c.FillOutline(stripe, kThin);
    c.Poly({21, 9, 23, 15, 27, 13});
    c.Fill(kPink);
    Blob(c, 38, 26, 22, 17, fur);
    for (double x : {33.0, 38.0, 43.0})
        c.Line(x, 10.5, x, 16, stripe, 2.0);
    // The muzzle, and the nose below, shift by 2 for a full look, close to the 5 * 0.35 = 1.75 by
    // which FaceAt moves the eyes and mouth.
    c.Ellipse(38 + look * 2, 33, 9, 6);
    c.Fill(belly);
    FaceAt(c, 38, 25, 15, 5, Face{Eyes::Open, Mouth::Cat}, look, Hex(0x4f7a3f), false);
    // The nose's lower tip at y = 31.3 meets the middle of the mouth, which FaceAt puts at 25 + 5
    // * 1.25 = 31.25. If the face moves, the nose has to move with it.
    c.Poly({36.5 + look * 2, 29.5, 39.5 + look * 2, 29.5, 38 + look * 2, 31.3});
    c.Fill(kPink);
    for (int side = -1; side <= 1; side += 2) {
        c.Line(38 + side * 9, 32, 38 + side * 20, 30, kOutline, 1.0);
        c.Line(38 + side * 9, 34, 38 + side * 20, 35, kOutline, 1.0);
    }
    c.Restore();
}

// Bean{coat} alone gives the default hair and no prop.
struct Bean {
    Colour coat;
    Colour hair = Hex(0x2e2a2a);
    int prop = 0; // 0 none, 1 broom, 2 key, 3 watering can, 4 towel, 5 star stick
};

// Komame and the five bean spirits, in a 32 x 56 box.
void BeanSpirit(Canvas& c, const Bean& b, double look) {
    constexpr Colour collar = Hex(0xf7f1e3);
    constexpr Colour sandal = Hex(0xb98a5a);
    // Props are drawn at different depths: the broom and the star stick here, behind the body, the
    // key and the can after the hands, and the towel in place of the hair.
    if (b.prop == 1) {
        c.Line(27, 24, 29, 50, kBrown, 2.2);
        c.Poly({25, 48, 33, 48, 35, 55, 23, 55});
        c.FillOutline(kYellow, kThin);
    } else if (b.prop == 5) {
        c.Line(28, 20, 28, 48, kBrown, 2.0);
        c.StarPath(28, 17, 6, 2.6);
        c.FillOutline(Hex(0xffd23f), kThin);
    }
    c.Rect(11, 45, 4, 5);
    c.FillOutline(kSkin, 1.0);
    c.Rect(17, 45, 4, 5);
    c.FillOutline(kSkin, 1.0);
    Blob(c, 12.5, 52, 4, 2, sandal, 1.2);
    Blob(c, 19.5, 52, 4, 2, sandal, 1.2);
    c.RoundRect(7, 28, 18, 19, 5);
    c.FillOutline(b.coat);
    c.Poly({13, 28, 19, 28, 17.5, 47, 14.5, 47});
    c.Fill(collar);
    c.Line(13, 28, 15, 46, kOutline, 1.0);
    c.Line(19, 28, 17, 46, kOutline, 1.0);
    Limb(c, 8, 32, 5, 39, 2.2, b.coat);
    Limb(c, 24, 32, 27, 38, 2.2, b.coat);
    Blob(c, 5, 41, 2, 2, kSkin, 1.0);
    Blob(c, 27, 40, 2, 2, kSkin, 1.0);
    // These hang from the right hand at (27, 40), so they move with it: the key's ring is centred
    // 4 below.
    if (b.prop == 2) {
        c.Circle(27, 44, 3);
        c.Stroke(Hex(0xd4a73c), 2.4);
        c.Line(27, 47, 27, 54, Hex(0xd4a73c), 2.4);
        c.Line(27, 52, 30, 52, Hex(0xd4a73c), 2.0);
    } else if (b.prop == 3) {
        c.RoundRect(23, 38, 9, 8, 2);
        c.FillOutline(kBlue, kThin);
        c.Line(31, 40, 34, 36, kOutline, 1.6);
    }
    // Bean-shaped head with a bowl cut.
    c.NewPath();
    c.MoveTo(16, 5);
    c.CurveTo(30, 4, 30, 16, 27, 22);
    c.CurveTo(24, 29, 9, 29, 5.5, 22);
    c.CurveTo(2, 15, 4, 5, 16, 5);
    c.ClosePath();
    c.FillOutline(kSkin);
    // The towel takes the place of the bowl cut, so the hair colour has no effect with this prop.
    if (b.prop == 4) {
        c.NewPath();
        c.MoveTo(4, 15);
        c.CurveTo(3, 2, 29, 2, 28, 15);
        c.LineTo(4, 15);
        c.ClosePath();
        c.FillOutline(kWhite, kThin);
        c.Line(8, 12, 24, 12, kBlue, 1.2);
        c.Circle(16, 3.5, 3);
        c.FillOutline(kWhite, kThin);
    } else {
        c.NewPath();
        c.MoveTo(4, 16);
        c.CurveTo(2, 3, 30, 3, 28, 16);
        c.LineTo(4, 16);
        c.ClosePath();
        c.FillOutline(b.hair);
    }
    FaceAt(c, 16, 19.5, 8, 3.2, Face{Eyes::Open, Mouth::Tiny}, look);
}

void Sota(Canvas& c, double look) {
    constexpr Colour tan = Hex(0xc98e5e);
    constexpr Colour straw = Hex(0xe8c872);
    constexpr Colour shorts = Hex(0x5ba55b);
    c.Rect(19, 54, 6, 5);
    c.FillOutline(tan, kThin);
    c.Rect(28, 54, 6, 5);
    c.FillOutline(tan, kThin);
    Blob(c, 21.5, 60.5, 5, 2.6, kWhite, kThin);
    Blob(c, 31, 60.5, 5, 2.6, kWhite, kThin);
    c.Poly({15, 46, 38, 46, 39, 55, 27, 55, 26.5, 52, 26, 55, 14, 55});
    c.FillOutline(shorts, kThin);
    c.RoundRect(15, 33, 23, 15, 4);
    c.FillOutline(kWhite);
    Limb(c, 15, 36, 11, 46, 3, tan);
    // The watermelon, held on the right.
    Blob(c, 44, 44, 10.5, 9.5, Hex(0x3e8e41));
    for (double dx : {-5.0, 0.0, 5.0}) {
        c.NewPath();
        // The side stripes bulge outwards to follow the round fruit: dx = 5 starts at x = 49 and
        // is pulled towards 52. The middle one, with dx = 0, stays straight.
        c.MoveTo(44 + dx, 35);
        c.CurveTo(44 + dx * 1.6, 40, 44 + dx * 1.6, 48, 44 + dx, 53);
        c.Stroke(Hex(0x1f5e2a), 2.0);
    }
    // This arm is drawn after the melon so that it holds it from the front; the other arm went on
    // earlier and hangs free.
    Limb(c, 37, 36, 38, 43, 3, tan);
    Blob(c, 38, 45, 2.6, 2.6, tan, kThin);
    // Head under a wide straw hat.
    Blob(c, 26, 24, 12.5, 11.5, tan);
    FaceAt(c, 26, 26, 10, 3.8, Face{Eyes::Open, Mouth::Laugh}, look);
    // The hat follows the face so that its brim covers the top of the head. The brim ends at y =
    // 21.5, just above the eyes' upper edge at about 23.7.
    c.Ellipse(26, 16, 23, 5.5);
    c.FillOutline(straw);
    c.NewPath();
    c.MoveTo(15, 16);
    c.CurveTo(15, 3, 37, 3, 37, 16);
    c.ClosePath();
    c.FillOutline(straw);
    c.Rect(15.5, 11.5, 21, 3.5);
    c.FillOutline(Hex(0xc8443a), 1.2);
}

void Hanada(Canvas& c, double look) {
    constexpr Colour hair = Hex(0xbfbfc4);
    constexpr Colour cardigan = Hex(0x7e5a9b);
    constexpr Colour apron = Hex(0xc8b4dc);
    Blob(c, 21, 64, 5.5, 2.8, kBrown, kThin);
    Blob(c, 33, 64, 5.5, 2.8, kBrown, kThin);
    c.NewPath();
    c.MoveTo(18, 35);
    c.CurveTo(11, 38, 11, 50, 12, 62);
    c.LineTo(42, 62);
    c.CurveTo(43, 50, 41, 38, 34, 35);
    c.ClosePath();
    c.FillOutline(cardigan);
    c.RoundRect(17, 42, 20, 20, 4);
    c.FillOutline(apron, kThin);
    // Tray of moon-viewing dumplings held in front.
    Limb(c, 14, 39, 17, 47, 3, cardigan);
    Limb(c, 40, 39, 37, 47, 3, cardigan);
    c.Ellipse(27, 49, 17, 3.5);
    c.FillOutline(kBrown, kThin);
    // Listed from the bottom row up, three, two and one, so that each row overlaps the one under
    // it. Only the first entry names std::pair; the others take their type from it.
    for (auto [x, y] :
         {std::pair{20.0, 45.0}, {27.0, 45.0}, {34.0, 45.0}, {23.5, 40.5}, {30.5, 40.5}, {27.0, 36.0}}) {
        Blob(c, x, y, 3.6, 3.3, kWhite, 1.2);
    }
    // Head, grey bun with a hairpin, round glasses.
    Blob(c, 27, 8, 7, 6, hair);
    c.Line(31, 3, 37, 7, kOutline, 1.4);
    Blob(c, 37.5, 7.5, 1.8, 1.8, kRed, 1.0);
    Blob(c, 26, 22, 12.5, 12, kSkin);
    c.NewPath();
    c.MoveTo(13.5, 22);
    c.CurveTo(12, 8, 40, 8, 38.5, 22);
    c.CurveTo(34, 15, 20, 15, 13.5, 22);
    c.ClosePath();
    c.FillOutline(hair);
    FaceAt(c, 26, 24, 10, 2.6, Face{Eyes::Happy, Mouth::Smile}, look);
    // The glasses have to follow the face: FaceAt shifts it by look * 2.6 * 0.35 = 0.91, matched
    // here by 0.9, and the 5 to each side is half the eye gap of 10.
    for (int side = -1; side <= 1; side += 2) {
        c.Circle(26 + look * 0.9 + side * 5, 24, 3.8);
        c.Stroke(kOutline, 1.2);
    }
    // The bridge spans the gap between the lenses, whose inner edges are 5 - 3.8 = 1.2 from the
    // middle.
    c.Line(26 + look * 0.9 - 1.2, 24, 26 + look * 0.9 + 1.2, 24, kOutline, 1.2);
}

// Draws a leaf around (x, y) with its tip r away, pointing up before it is turned by turn radians.
// The outline is stored for r = 1 and only for the right half.
void MapleLeaf(Canvas& c, double x, double y, double r, double turn, Colour fill) {
    // Five pointed lobes, the middle one longest; the right half mirrored for the left.
    static constexpr std::array<std::array<double, 2>, 10> kHalf = {{{0.16, -0.62},
                                                                     {0.42, -0.8},
                                                                     {0.36, -0.38},
                                                                     {0.92, -0.5},
                                                                     {0.68, -0.16},
                                                                     {0.84, -0.02},
                                                                     {0.42, 0.1},
                                                                     {0.5, 0.38},
                                                                     {0.14, 0.26},
                                                                     {0.0, 0.34}}};
    c.Save();
    c.Translate(x, y);
    c.Rotate(turn);
    c.NewPath();
    c.MoveTo(0, -r);
    for (const auto& p : kHalf)
        c.LineTo(p[0] * r, p[1] * r);
    // Walks back up the left side. It starts one before the last point, which is on the middle
    // line with x = 0 and would otherwise be added twice.
    for (int i = static_cast<int>(kHalf.size()) - 2; i >= 0; --i)
        c.LineTo(-kHalf[i][0] * r, kHalf[i][1] * r);
    c.ClosePath();
    c.FillOutline(fill, kThin);
    c.Line(0, r * 0.3, 0, r * 0.7, kOutline, kThin);
    c.Restore();
}

// Momiji and Yukimaru share one silhouette: a round puff with twig arms and little feet.
void Puff(Canvas& c, double w, double h, bool snow, double look, double spread) {
    constexpr Colour twig = Hex(0x7a4b2a);
    const double cx = w / 2;
    // The puff takes what the width leaves after the spread, or 0.44 of the height if that is
    // less. In the 120 x 112 room box rx is min(56, 49.28) = 49.28, ry is 44.8 and the centre is
    // at y = 59.2.
    const double rx = std::min(w / 2 - 4 - spread, h * 0.44);
    // Tied to rx as well, so that in a narrow box the puff shrinks as a whole and does not become
    // taller than wide.
    const double ry = std::min(h * 0.4, rx * 0.95);
    const double cy = h - 8 - ry;
    // Feet and arms first, behind the puff.
    Blob(c, cx - rx * 0.3, h - 5, rx * 0.13, 3.5, twig, kThin);
    Blob(c, cx + rx * 0.3, h - 5, rx * 0.13, 3.5, twig, kThin);
    for (int side = -1; side <= 1; side += 2) {
        const double ax = cx + side * rx * 0.8;
        // Spread lengthens the arms and raises the hands. With 0 the reach is 12 and the hands are
        // near the middle; the talk rectangle of 240 x 143 has a spread of about 44.9, so a reach
        // of about 48 and hands at nearly half the puff's upper height.
        const double reach = 12 + spread * 0.8;
        const double ex = cx + side * (rx + reach);
        const double ey = cy - ry * (spread > 0 ? 0.45 : 0.1);
        c.Line(ax, cy + 4, ex, ey, twig, 3.4);
        c.Line(ex - side * reach * 0.3, ey + (cy + 4 - ey) * 0.3, ex - side * reach * 0.15, ey - 8, twig,
               2.6);
        c.Line(ex, ey, ex + side * 4, ey - 5, twig, 2.4);
        c.Line(ex, ey, ex + side * 6, ey + 2, twig, 2.4);
        if (!snow && spread > 0) MapleLeaf(c, ex + side * 4, ey - 8, 7, side * 0.5, Hex(0xf6c343));
    }
    if (snow) {
        // Fluffy rim of snow, icy shadow underneath.
        for (int i = 0; i < 14; ++i) {
            // Fourteen outlined circles on the rim reach out to 1.1 of the radius. The plain
            // ellipse after them covers their inner outlines up to 0.92, which leaves only the
            // outer bumps.
            const double a = i * 2 * M_PI / 14;
            c.Circle(cx + std::cos(a) * rx * 0.88, cy + std::sin(a) * ry * 0.88, rx * 0.22);
            c.FillOutline(Hex(0xf7fbff));
        }
        c.Ellipse(cx, cy, rx * 0.92, ry * 0.92);
        c.Fill(Hex(0xf7fbff));
        c.Ellipse(cx, cy + ry * 0.45, rx * 0.8, ry * 0.42);
        c.Fill(Hex(0xa9d3f0, 0.55));
        // Knitted mint scarf, a tiny cap with a pom-pom.
        c.RoundRect(cx - rx * 0.72, cy + ry * 0.42, rx * 1.44, ry * 0.24, ry * 0.12);
        c.FillOutline(Hex(0x6cc4a1));
        c.RoundRect(cx + rx * 0.3, cy + ry * 0.5, rx * 0.2, ry * 0.45, ry * 0.08);
        c.FillOutline(Hex(0x6cc4a1));
        // The bound is 0.61 and not 0.6 because adding 0.2 repeatedly in floating point may land
        // just above 0.6 and lose the seventh stripe.
        for (double k = -0.6; k <= 0.61; k += 0.2)
            c.Line(cx + rx * k, cy + ry * 0.46, cx + rx * k, cy + ry * 0.62, Hex(0x4fa484), 1.0);
        c.NewPath();
        c.MoveTo(cx - rx * 0.28, cy - ry * 0.86);
        c.CurveTo(cx - rx * 0.25, cy - ry * 1.25, cx + rx * 0.25, cy - ry * 1.25, cx + rx * 0.28,
                  cy - ry * 0.86);
        c.ClosePath();
        c.FillOutline(Hex(0x6cc4a1));
        Blob(c, cx, cy - ry * 1.2, rx * 0.09, rx * 0.09, kWhite, kThin);
    } else {
        // Maple leaves all round the edge, red through orange with gold.
        const std::array<Colour, 3> leaf = {Hex(0xd8432e), Hex(0xf08a24), Hex(0xf6c343)};
        for (int i = 0; i < 16; ++i) {
            // A leaf points up at turn 0, so a + pi / 2 makes its tip point away from the centre.
            // The red ellipse drawn next hides the inner halves of this ring.
            const double a = i * 2 * M_PI / 16 + 0.2;
            MapleLeaf(c, cx + std::cos(a) * rx * 0.8, cy + std::sin(a) * ry * 0.8, rx * 0.32, a + M_PI / 2,
                      leaf[i % 3]);
        }
        c.Ellipse(cx, cy, rx * 0.86, ry * 0.86);
        c.Fill(Hex(0xd8432e));
        c.Ellipse(cx, cy + ry * 0.35, rx * 0.7, ry * 0.4);
        c.Fill(Hex(0xf08a24, 0.6));
        for (int i = 0; i < 3; ++i) {
            // The angles 0.9, 1.5 and 2.1 are in the lower half, as y grows downwards, so these
            // leaves decorate the belly and leave the face free.
            const double a = 0.9 + i * 0.6;
            MapleLeaf(c, cx + std::cos(a) * rx * 0.55, cy + std::sin(a) * ry * 0.6, rx * 0.16, a - 1.2,
                      leaf[(i + 1) % 3]);
        }
        // A sprig on top.
        c.Line(cx, cy - ry * 0.95, cx + 2, cy - ry * 1.15, twig, 2.2);
        MapleLeaf(c, cx + 5, cy - ry * 1.2, rx * 0.17, 0.3, Hex(0xf6c343));
    }
    // The face grows with the puff: rx = 49.28 gives eyes of about 9.9 and a gap of about 27.
    const double s = rx * 0.2;
    FaceAt(c, cx, cy - ry * 0.12, rx * 0.55, s, Face{Eyes::Open, snow ? Mouth::Tiny : Mouth::Smile}, look,
           snow ? Hex(0x222831) : Hex(0x3a2418));
}

void Mum(Canvas& c, double look) {
    constexpr Colour hair = Hex(0x6b3f25);
    constexpr Colour coat = Hex(0xc9a77c);
    constexpr Colour scarf = Hex(0x3a8c8c);
    constexpr Colour cloth = Hex(0x3c4f8c);
    c.Rect(37, 108, 7, 10);
    c.FillOutline(Hex(0x6e5a50), kThin);
    c.Rect(49, 108, 7, 10);
    c.FillOutline(Hex(0x6e5a50), kThin);
    Blob(c, 40, 120, 6.5, 3, kBrownDark, kThin);
    Blob(c, 53, 120, 6.5, 3, kBrownDark, kThin);
    c.NewPath();
    c.MoveTo(36, 42);
    c.CurveTo(26, 44, 24, 56, 23, 70);
    c.LineTo(20, 110);
    c.LineTo(72, 110);
    c.LineTo(69, 70);
    c.CurveTo(68, 56, 66, 44, 56, 42);
    c.ClosePath();
    c.FillOutline(coat);
    c.Line(46, 56, 46, 109, Hex(0xa8865e), kThin);
    for (double y : {64.0, 80.0, 96.0}) {
        c.Circle(50, y, 1.6);
        c.Fill(Hex(0x8a6a48));
    }
    // Paper bag on her right, the dotted cloth bundle in her arms.
    c.RoundRect(62, 64, 22, 30, 2);
    c.FillOutline(Hex(0xd8c3a0));
    c.Poly({62, 64, 84, 64, 82, 68, 64, 68});
    c.Fill(Hex(0xc4ad88));
    c.Circle(70, 62, 3.5);
    c.FillOutline(kWhite, 1.0);
    c.Circle(76, 61, 3.5);
    c.FillOutline(kGreen, 1.0);
    // This arm goes over the bag but before the bundle; the other one comes after the bundle and
    // wraps around it. Their order is what makes her seem to carry both.
    Limb(c, 66, 50, 70, 66, 4, coat);
    Blob(c, 30, 78, 20, 17, cloth);
    c.Save();
    c.Ellipse(30, 78, 20, 17);
    c.Clip();
    for (int i = 0; i < 12; ++i) {
        // Three rows of four dots, the middle row moved 5 to the right: i = 5 is in row 1, column
        // 1, at (30, 76). Dots near the rim are cut by the clip.
        c.Circle(14 + (i % 4) * 11 + (i / 4 % 2) * 5, 66 + (i / 4) * 10, 1.8);
        c.Fill(kWhite);
    }
    c.Restore();
    c.Poly({24, 62, 30, 56, 36, 62, 30, 66});
    c.FillOutline(cloth, kThin);
    Limb(c, 30, 48, 16, 70, 4, coat);
    // The forearm starts where the upper arm ended, at the elbow (16, 70); the round caps close
    // the bend.
    Limb(c, 16, 70, 36, 88, 4, coat);
    Blob(c, 39, 89, 3.6, 3.4, kSkin, kThin);
    // Head: the same chestnut hair as Haru, in a low bun; a teal scarf.
    Blob(c, 59, 36, 7, 6.5, hair);
    Blob(c, 46, 26, 15, 15.5, kSkin);
    c.NewPath();
    c.MoveTo(30.5, 30);
    c.CurveTo(28, 8, 64, 8, 61.5, 30);
    c.CurveTo(58, 20, 48, 18, 42, 16);
    c.CurveTo(38, 20, 34, 24, 30.5, 30);
    c.ClosePath();
    c.FillOutline(hair);
    FaceAt(c, 46, 29, 12, 3.8, Face{Eyes::Happy, Mouth::Smile}, look);
    // The scarf follows the head so that it hides the chin, which reaches y = 41.5, and the join
    // with the coat.
    c.RoundRect(33, 40, 26, 8, 4);
    c.FillOutline(scarf);
    c.RoundRect(48, 44, 7, 16, 3);
    c.FillOutline(scarf);
}

// The house has no look, as its face is its front wall. Visitor passes the 194 x 150 room box, so
// this zoom is 1 and the real scaling is done by the callers' own zoom. The shapes are centred on
// x = 97, half that width.
void Heya(Canvas& c, double w, double h) {
    c.Save();
    c.Zoom(std::min(w / 194.0, h / 150.0));
    constexpr Colour wood = Hex(0xb07a4f);
    constexpr Colour roof = Hex(0xc5553f);
    constexpr Colour glow = Hex(0xffd98a);
    // Smoke curling from the chimney.
    c.NewPath();
    c.MoveTo(138, 30);
    c.CurveTo(128, 22, 150, 16, 140, 8);
    c.CurveTo(136, 4, 146, 2, 148, 4);
    // The smoke is a curve stroked twice, wide in the outline colour and then narrower. The
    // chimney covers its start and the roof covers the chimney's foot, so the order runs from
    // smoke to roof.
    c.StrokeShape(kOutline, 7 + 2 * kLine * c.LineUnit());
    c.NewPath();
    c.MoveTo(138, 30);
    c.CurveTo(128, 22, 150, 16, 140, 8);
    c.CurveTo(136, 4, 146, 2, 148, 4);
    c.StrokeShape(Hex(0xe8e2d8), 7);
    c.RoundRect(130, 20, 16, 28, 3);
    c.FillOutline(Hex(0x9a5a40));
    Blob(c, 72, 142, 12, 5, kBrownDark, kThin);
    Blob(c, 122, 142, 12, 5, kBrownDark, kThin);
    c.RoundRect(40, 62, 114, 78, 8);
    c.FillOutline(wood);
    for (double y = 76; y < 136; y += 14)
        c.Line(42, y, 152, y, Hex(0x95623c), 1.2);
    c.NewPath();
    c.MoveTo(97, 10);
    c.CurveTo(100, 10, 170, 58, 172, 62);
    c.CurveTo(174, 68, 168, 70, 164, 70);
    c.LineTo(30, 70);
    c.CurveTo(26, 70, 20, 68, 22, 62);
    c.CurveTo(24, 58, 94, 10, 97, 10);
    c.ClosePath();
    c.FillOutline(roof);
    // Gives k = 0.3, 0.55 and 0.8. Both the depth and the half-width grow with k, so the tile
    // lines stay inside the slopes: at 0.55 the line is at y = 40.8, from 58.5 to 135.5.
    for (double k = 0.3; k < 1.0; k += 0.25)
        c.Line(97 - 70 * k, 10 + 56 * k, 97 + 70 * k, 10 + 56 * k, Hex(0xa8432f), 1.4);
    // Windows are the eyes, glowing; the door is the mouth; cheeks on the walls.
    for (double x : {60.0, 112.0}) {
        c.RoundRect(x, 80, 22, 24, 10);
        c.FillOutline(glow);
        c.Ellipse(x + 7, 88, 3, 4);
        c.Fill(kWhite);
    }
    for (double x : {56.0, 138.0}) {
        c.Ellipse(x, 112, 8, 4);
        c.Fill(kCheek);
    }
    c.NewPath();
    c.MoveTo(85, 140);
    c.LineTo(85, 120);
    c.CurveTo(85, 108, 109, 108, 109, 120);
    c.LineTo(109, 140);
    c.ClosePath();
    c.FillOutline(Hex(0x7a4b2a));
    c.Circle(103, 126, 1.8);
    c.Fill(kYellow);
    c.Restore();
}

// A room character drawn in its own room box (w, h), facing `look` (-1 left, +1 right).
void Visitor(Canvas& c, int character, double w, double h, double look) {
    // The numbers index kRoomBox as well, so the two must keep the same order. Most figures ignore
    // w and h and draw at fixed coordinates in their own box, so a caller has to pass that box's
    // size and zoom outside. An unknown number draws nothing.
    switch (character) {
    case 0:
        Rin(c, look);
        break;
    case 1:
        Mugi(c, look, w, h);
        break;
    case 2:
        BeanSpirit(c, Bean{Hex(0xd94a3d)}, look);
        break;
    case 3:
        Sota(c, look);
        break;
    case 4:
        Hanada(c, look);
        break;
    case 5:
        Puff(c, w, h, false, look, 0);
        break;
    case 6:
        Mum(c, look);
        break;
    case 7:
        Heya(c, w, h);
        break;
    case 8:
        Puff(c, w, h, true, look, 0);
        break;
    default:
        break;
    }
}

struct Box {
    double w, h;
};
// These are the sizes the figures' coordinates are written for. They match the room character
// rectangles in AtlasTable.cpp; a rectangle of another size still works, as the drawing is then
// scaled.
constexpr std::array<Box, atlas::kRoomCharCount> kRoomBox = {
    {{60, 85}, {76, 64}, {32, 56}, {56, 64}, {56, 68}, {120, 112}, {92, 124}, {194, 150}, {120, 112}}};

// Key colours behind each portrait, and the square of its room box that shows head and
// shoulders (x, y, size in room-box units).
struct Portrait {
    Colour back;
    double x, y, size;
};
// In character order, for the eight in the album; character 8 has no entry. The square may reach
// outside the box: the house is 194 wide and 150 high, so its y is -(194 - 150) / 2 = -22.
constexpr std::array<Portrait, atlas::kAlbumCharCount> kPortraits = {{
    {Hex(0xfbd9b4), 6, 2, 48},
    {Hex(0xe4ddd2), 0, 0, 76},
    {Hex(0xf7c8c0), 2, 2, 30},
    {Hex(0xcfe8c4), 2, 0, 48},
    {Hex(0xe2d6ee), 4, 0, 46},
    {Hex(0xfff1d6), 14, 4, 92},
    {Hex(0xc8e6e2), 20, 6, 56},
    {Hex(0xfde6b8), 0, -22, 194},
}};

} // namespace

// The two versions differ only in the eyes, so swapping one for the other reads as a blink with
// nothing else moving. A 64 x 96 rectangle gives zoom 1.
void DrawBody(Canvas& c, bool eyesClosed, double w, double h) {
    c.Save();
    c.Zoom(std::min(w / 64.0, h / 96.0));
    Haru(c, eyesClosed ? Face{Eyes::Blink, Mouth::Closed} : Face{Eyes::Open, Mouth::Closed}, 0, false);
    c.Restore();
}

void DrawShadow(Canvas& c, double w, double h) {
    // The rectangle's bottom is where Haru's soles are: the shadow lies under them.
    c.Ellipse(w / 2, h - 4, w / 2 - 10, 4);
    c.Fill(Hex(0x40282a, 0.26));
    c.Ellipse(w / 2, h - 4, w / 2 - 16, 2.6);
    c.Fill(Hex(0x40282a, 0.12));
}

void DrawScreenLight(Canvas& c, double w, double h) {
    // The screen's glow, seen from behind the set: a cool blue beam that is brightest where it
    // leaves the screen at the bottom edge and fades as it rises over Haru.
    cairo_t* cr = c.cr();
    // beam only builds a path and fade only fills the current one, so they have to be called in
    // pairs. Here bottomHalf and topHalf are half-widths around the middle and top is the y of the
    // upper edge.
    auto beam = [&](double bottomHalf, double topHalf, double top) {
        c.NewPath();
        c.MoveTo(w / 2 - bottomHalf, h - 18);
        c.CurveTo(w / 2 - bottomHalf - 10, h * 0.6, w / 2 - topHalf, top + 30, w / 2 - topHalf * 0.6, top);
        c.CurveTo(w / 2 - topHalf * 0.2, top - 6, w / 2 + topHalf * 0.2, top - 6, w / 2 + topHalf * 0.6, top);
        c.CurveTo(w / 2 + topHalf, top + 30, w / 2 + bottomHalf + 10, h * 0.6, w / 2 + bottomHalf, h - 18);
        c.ClosePath();
    };
    auto fade = [&](double r, double g, double b, double a) {
        // The gradient is fixed to the rectangle and not to the shape, so beams of different
        // heights fade alike: full strength at h - 16, 0.45 of it at 45% of the way up, and
        // nothing at the top.
        cairo_pattern_t* grad = cairo_pattern_create_linear(0, h - 16, 0, 0);
        cairo_pattern_add_color_stop_rgba(grad, 0.0, r, g, b, a);
        cairo_pattern_add_color_stop_rgba(grad, 0.45, r, g, b, a * 0.45);
        cairo_pattern_add_color_stop_rgba(grad, 1.0, r, g, b, 0);
        cairo_set_source(cr, grad);
        cairo_fill(cr);
        // Gives up this function's own reference; cairo keeps one for as long as the pattern is
        // its source.
        cairo_pattern_destroy(grad);
    };
    beam(34, 70, 8);
    fade(0.45, 0.68, 1.0, 0.2);
    // A narrower, lower beam over the first adds light in the middle, which makes a brighter core
    // with soft sides.
    beam(22, 44, 40);
    fade(0.62, 0.86, 1.0, 0.16);
    // The lit edge right over the screen.
    c.Ellipse(w / 2, h - 18, 38, 5);
    fade(0.75, 0.92, 1.0, 0.45);
}

void DrawTV(Canvas& c, double w, double h) {
    // A flat TV from behind on its little stand; the screen faces Haru.
    c.RoundRect(30, h - 7, w - 60, 5, 2.5);
    c.FillOutline(Hex(0x4d4c5e));
    c.Rect(w / 2 - 5, h - 12, 10, 6);
    c.FillOutline(Hex(0x5d5c6e), kThin);
    c.RoundRect(3, 3, w - 6, h - 15, 5);
    c.FillOutline(Hex(0x6f6e82));
    c.RoundRect(22, 8, w - 44, h - 25, 6);
    c.FillOutline(Hex(0x7d7c90), kThin);
    for (int i = 0; i < 5; ++i)
        c.Line(34 + i * 7, 14, 34 + i * 7, 24, Hex(0x57566a), 1.8);
    c.Line(8, 6, w / 2, 6, Hex(0xffffff, 0.25), 1.5);
    // The cable down to the floor.
    c.NewPath();
    c.MoveTo(w - 26, h - 16);
    c.CurveTo(w - 20, h - 6, w - 12, h - 8, w - 6, h - 3);
    c.Stroke(kOutline, 1.6);
    // Light spilling over the top edge from the screen on the far side.
    c.RoundRect(6, 1.5, w - 12, 3, 1.5);
    c.Fill(Hex(0xd8eeff, 0.8));
}

void DrawRoomChar(Canvas& c, int character, double w, double h) {
    // This has to come before the table is read, since such a number has no box.
    // DrawRoomCharOnFloor treats it differently and draws nothing.
    if (character < 0 || character >= atlas::kRoomCharCount) {
        // Haru herself among her visitors (the ending's photo).
        DrawBody(c, false, w, h);
        return;
    }
    const Box box = kRoomBox[character];
    c.Save();
    // The smaller ratio fits the figure in whole. It is then centred across and set on the bottom
    // edge, so spare height is above the head: Rin's 60 x 85 box in a rectangle 100 wide and 85
    // high keeps scale 1 and moves 20 to the right.
    const double s = std::min(w / box.w, h / box.h);
    c.Translate((w - box.w * s) / 2, h - box.h * s);
    c.Zoom(s);
    Visitor(c, character, box.w, box.h, 0);
    c.Restore();
}

void DrawRoomCharOnFloor(Canvas& c, int character, double w, double h) {
    // The rectangle's bottom is where the visitor stands: a contact shadow there, and the figure
    // a little smaller so that its feet rest in the shadow's middle.
    if (character < 0 || character >= atlas::kRoomCharCount) return;
    // The share of the width on each side of the middle: narrower for the two puffs, whose feet
    // are close together, and wider for the house.
    const double wide = character == 5 || character == 8 ? 0.3 : character == 7 ? 0.42 : 0.36;
    const double rx = w * wide;
    c.Ellipse(w / 2, h - 3.2, rx, 3);
    c.Fill(Hex(0x40282a, 0.24));
    c.Ellipse(w / 2, h - 3.2, rx * 0.7, 1.9);
    c.Fill(Hex(0x40282a, 0.1));
    // Shrinks the figure just enough to end 3 above the bottom, close to the shadow's centre at h
    // - 3.2. For a height of 85, k is 82 / 85, about 0.965, and the translation puts half of the
    // lost width on each side.
    const double k = (h - 3) / h;
    c.Save();
    c.Translate(w * (1 - k) / 2, 0);
    c.Zoom(k);
    DrawRoomChar(c, character, w, h);
    c.Restore();
}

void DrawCharPortrait(Canvas& c, int character, double w, double h) {
    // character must be 0 to 7, the numbers that have a portrait; unlike DrawRoomChar there is no
    // fallback here.
    const Portrait p = kPortraits[character];
    const Box box = kRoomBox[character];
    c.Circle(w / 2, h / 2, w / 2 - 2);
    c.FillOutline(p.back);
    c.Save();
    // The clip is 1 smaller than the disc, so the figure stays within the ring. The ring is
    // stroked again at the end, after Restore has lifted the clip, because the figure may have
    // covered its inner half.
    c.Circle(w / 2, h / 2, w / 2 - 3);
    c.Clip();
    // Scales the chosen square to the width less 4 on each side. At w = 128 Rin's 48 becomes 120,
    // so s = 2.5, and the origin moves to (4 - 15, 4 - 5 + 6) = (-11, 5). The house, shown whole,
    // does without the extra 6 downwards.
    const double s = (w - 8) / p.size;
    c.Translate(4 - p.x * s, 4 - p.y * s + (character == 7 ? 0 : 6));
    c.Zoom(s);
    Visitor(c, character, box.w, box.h, 0);
    c.Restore();
    c.Circle(w / 2, h / 2, w / 2 - 2);
    c.Stroke(kOutline);
}

void DrawTalkFace(Canvas& c, int face, double w, double h) {
    static constexpr std::array<Face, atlas::kMainCharFaces> kFaces = {{
        {Eyes::Open, Mouth::Closed},
        {Eyes::Open, Mouth::Smile},
        {Eyes::Wide, Mouth::SmallO, false, false, 1},
        {Eyes::Open, Mouth::Wry, true, false, -1},
        {Eyes::Happy, Mouth::Laugh},
        {Eyes::Sparkle, Mouth::Laugh},
        {Eyes::Teary, Mouth::Trembly, false, true, -1},
        {Eyes::Peaceful, Mouth::Smile},
    }};
    // Haru from the hips up, turned to the visitor on her left.
    c.Save();
    // The width alone sets the scale, and y = 80 of Haru's box is put on the bottom edge. At 120 x
    // 144 s is 1.875 and the shift is 144 - 150 = -6; the legs fall below the rectangle, where the
    // caller clips them.
    const double s = w / 64.0;
    c.Translate(0, h - 80 * s);
    c.Zoom(s);
    // Faces count from 1, so face must be 1 to 8. Face 6, the sparkling one, is the only one with
    // clasped hands.
    Haru(c, kFaces[face - 1], -1, face == 6);
    c.Restore();
}

void DrawTalkFigure(Canvas& c, int id, double w, double h) {
    // Visitors face right, towards Haru; each is their room picture, larger. Those shown whole
    // stand on a contact shadow at the rectangle's bottom.
    const bool whole = id == 3 || id == 5 || id == 7 || id >= 9;
    if (whole) {
        const double rx = id == 5 || id == 9 ? w * 0.3 : w * 0.36;
        c.Ellipse(w / 2, h - 3.5, rx, 3.2);
        c.Fill(Hex(0x40282a, 0.22));
    }
    c.Save();
    switch (id) {
    case 2:
    case 6:
    case 8:
    case 4: {
        // Talk ids are not room numbers: 2 is character 0, 4 is 3, 6 is 6 and 8 is 4.
        const int character = id == 2 ? 0 : id == 6 ? 6 : id == 8 ? 4 : 3;
        const Box box = kRoomBox[character];
        // Fills the width unless 0.58 of the figure plus 20 units would then be too tall. Id 4 in
        // 112 x 128 gets min(2, 2.24) * 0.98 = 1.96, so its 64 units become 125.4 and fit. Id 2 in
        // 120 x 140 also gets 1.96, but its 85 units become 166.6 and are cut.
        const double s = std::min(w / box.w, h / (box.h * 0.58 + 20)) * 0.98;
        const double shown = std::min(box.h * s, h);
        // Id 8 passes this test as well: 68 * 1.96 = 133.3 in a rectangle 136 high.
        if (box.h * s <= h) {
            // Short enough to be seen whole (Sota): feet on the floor, so a shadow under them.
            c.Ellipse(w / 2, h - 3.5, box.w * s * 0.4, 3.2);
            c.Fill(Hex(0x40282a, 0.22));
        }
        // A figure that fits stands on the bottom edge. For a taller one shown equals h, so the
        // shift is 0: the head is kept and the feet run out below.
        c.Translate((w - box.w * s) / 2, h - shown);
        c.Zoom(s);
        Visitor(c, character, box.w, box.h, 1);
        break;
    }
    case 3:
        Mugi(c, 1, w, h);
        break;
    case 5:
    case 9:
        // The width beyond 1.05 times the height is shared between the two arms: 240 x 143 gives
        // (240 - 150.15) / 2, about 44.9. A spread above 0 also puts leaves in the hands of the
        // maple puff.
        Puff(c, w, h, id == 9, 1, (w - h * 1.05) / 2);
        break;
    case 7:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14: {
        // Entry 0 is the one without a prop, for id 7; entries 1 to 5 carry props 1 to 5.
        static constexpr std::array<Bean, 6> kBeans = {{
            {Hex(0xd94a3d)},
            {Hex(0x8e3b2f), Hex(0x2e2a2a), 1},
            {Hex(0x2f2f38), Hex(0x2e2a2a), 2},
            {Hex(0x6baf4a), Hex(0x2e2a2a), 3},
            {Hex(0xe6c35c), Hex(0x2e2a2a), 4},
            {Hex(0xededed), Hex(0x2e2a2a), 5},
        }};
        c.Zoom(std::min(w / 32.0, h / 56.0));
        // Ids 10 to 14 map to entries 1 to 5 by taking away 9, while id 7 is picked out by hand.
        // The 64 x 112 rectangles give a zoom of 2.
        BeanSpirit(c, kBeans[id == 7 ? 0 : id - 9], 1);
        break;
    }
    default:
        break;
    }
    c.Restore();
}

} // namespace pennow::art
