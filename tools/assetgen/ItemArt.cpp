// Items: each object is drawn once in a 64-unit square and zoomed for the floor icon (64),
// the album icon (48) and the album picture (128), so the three always match.
#include "Art.h"
#include "Palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pennow::art {
namespace {

using namespace pal;

// OpenBox and ClosedBoxShape share these three colours, so the box looks the same shut and open.
constexpr Colour kCardboard = Hex(0xc8955a);
constexpr Colour kCardboardDark = Hex(0xa97a44);
constexpr Colour kTape = Hex(0xe9d3a6);

// A filled ellipse with the thin outline instead of the usual one, for small details that a full
// outline would swamp; Cactus uses it for the pink piece on top.
void Blob(Canvas& c, double cx, double cy, double rx, double ry, Colour fill) {
    c.Ellipse(cx, cy, rx, ry);
    c.FillOutline(fill, kThin);
}

// kHighlight is partly transparent, so the shape's own colour shows through. Call this after the
// shape is filled, or the fill will cover it.
void Shine(Canvas& c, double x, double y, double rx, double ry) {
    c.Ellipse(x, y, rx, ry);
    c.Fill(kHighlight);
}

// The control points pull first left, then right, which bends the line into an S that climbs 11
// units from (x, y). CupNoodles starts one at y 12, so it ends at y 1, still inside the 64-unit
// square.
void Steam(Canvas& c, double x, double y) {
    c.NewPath();
    c.MoveTo(x, y);
    c.CurveTo(x - 4, y - 4, x + 4, y - 7, x, y - 11);
    c.Stroke(Hex(0xffffff, 0.9), 2.4);
}

// Painted from back to front: side flaps, front, paper slip, shade, tape. The front's outline is
// stroked once more at the end, because the shade and the tape are painted over it.
void OpenBox(Canvas& c) {
    c.Poly({10, 24, 2, 14, 20, 10, 24, 22});
    c.FillOutline(kCardboardDark);
    c.Poly({54, 24, 62, 14, 44, 10, 40, 22});
    c.FillOutline(kCardboardDark);
    c.RoundRect(10, 24, 44, 32, 3);
    c.FillOutline(kCardboard);
    // A paper slip sticking out.
    c.Save();
    // Moving the origin to (36, 20) first makes the slip turn about that point. Before the turn it
    // covers y 10 to 26, so its foot hangs 2 units over the front, whose top edge is at y 24.
    c.Translate(36, 20);
    c.Rotate(0.25);
    c.Rect(-7, -10, 14, 16);
    c.FillOutline(kWhite, kThin);
    c.Line(-4, -6, 4, -6, kGrey, 1.0);
    c.Line(-4, -2, 3, -2, kGrey, 1.0);
    c.Restore();
    // Half-transparent, and painted after the slip, so the same shade falls on the front and on
    // the slip's foot and ties the two together.
    c.Poly({10, 24, 54, 24, 50, 30, 14, 30});
    c.Fill(Hex(0x8a6236, 0.5));
    c.Rect(28, 24, 8, 32);
    c.Fill(kTape);
    c.RoundRect(10, 24, 44, 32, 3);
    c.Stroke(kOutline);
}

// Draws only the box itself; DrawClosedBox sets the zoom and lays the shadow. The first polygon is
// the whole silhouette, and the front and the lid then cover all of it but the right side, which
// stays dark.
void ClosedBoxShape(Canvas& c) {
    c.Poly({8, 22, 18, 12, 56, 12, 56, 50, 46, 58, 8, 58});
    c.FillOutline(kCardboardDark);
    c.RoundRect(8, 22, 38, 36, 3);
    c.FillOutline(kCardboard);
    c.Poly({8, 22, 18, 12, 56, 12, 46, 22});
    c.FillOutline(Hex(0xd9a86c));
    // The strip leans with the lid. Its lower edge, x 24 to 30 at y 22, is exactly the top of the
    // upright strip drawn next, so the tape runs unbroken over the fold.
    c.Poly({24, 22, 32, 12, 38, 12, 30, 22});
    c.Fill(kTape);
    c.Rect(24, 22, 6, 36);
    c.Fill(kTape);
    // Both tape strips cross outlines that are already drawn, so the front and the lid are stroked
    // again with the same points.
    c.RoundRect(8, 22, 38, 36, 3);
    c.Stroke(kOutline);
    c.Poly({8, 22, 18, 12, 56, 12, 46, 22});
    c.Stroke(kOutline);
    // A "this way up" mark.
    for (double x : {36.0, 41.0}) {
        c.Poly({x - 2, 36, x, 32, x + 2, 36}, false);
        c.Stroke(kBrownDark, 1.2);
        c.Line(x, 32, x, 40, kBrownDark, 1.2);
    }
}

// Drawn around (0, 0) and then placed and tilted as one piece, so the coordinates below stay
// symmetrical: the sheet runs from -18 to 18 both ways, with its lower right corner cut off.
void StickyNote(Canvas& c) {
    c.Save();
    c.Translate(32, 33);
    c.Rotate(-0.12);
    c.Poly({-18, -18, 18, -18, 18, 10, 10, 18, -18, 18});
    c.FillOutline(Hex(0xffe36e));
    // Shares the cut edge from (18, 10) to (10, 18) and has its third point inside the sheet, so
    // it reads as the missing corner folded over.
    c.Poly({18, 10, 10, 10, 10, 18});
    c.FillOutline(Hex(0xf0c84a), kThin);
    c.Rect(-18, -18, 36, 6);
    c.Fill(Hex(0xf5d45a));
    c.Heart(0, 2, 7);
    c.Stroke(kRed, 1.8);
    c.Restore();
}

void Candy(Canvas& c) {
    // The factor side mirrors one wrapper end about x 32: its inner point is at 20 for -1 and at
    // 44 for 1. Both lie under the sweet, which spans x 18 to 46 and is drawn afterwards to hide
    // them.
    for (double side : {-1.0, 1.0}) {
        c.Poly({32 + side * 12, 32, 32 + side * 27, 22, 32 + side * 24, 32, 32 + side * 27, 42});
        c.FillOutline(Hex(0xe8f4fb, 0.9), kThin);
    }
    c.Ellipse(32, 32, 14, 11);
    c.FillOutline(Hex(0xf58fb0));
    // The stripes are not clipped. Their outermost ends, (23, 24) and (41, 40), lie just inside
    // the ellipse, whose edge at those x values is near y 23.6 and 40.4, so longer or wider-set
    // stripes would need a clip.
    for (double x : {26.0, 32.0, 38.0})
        c.Line(x - 3, 24, x + 3, 40, Hex(0xffffff, 0.6), 2.0);
    Shine(c, 27, 27, 4, 2.4);
}

void CupNoodles(Canvas& c) {
    Steam(c, 24, 14);
    Steam(c, 34, 12);
    c.Poly({14, 20, 50, 20, 45, 56, 19, 56});
    c.FillOutline(kWhite);
    // The band follows the cup's taper just inside its walls: at y 30 the left wall is at 14 + 5 *
    // 10 / 36, about 15.4, and the band starts at 15.5. The cup's outline is then stroked again
    // over the band's ends.
    c.Poly({15.5, 30, 48.5, 30, 47, 40, 17, 40});
    c.Fill(Hex(0xe04b3a));
    c.Poly({14, 20, 50, 20, 45, 56, 19, 56});
    c.Stroke(kOutline);
    c.RoundRect(11, 16, 42, 6, 3);
    c.FillOutline(Hex(0xf3e2c0), kThin);
    c.Poly({42, 16, 54, 10, 55, 15, 48, 18});
    c.FillOutline(Hex(0xf3e2c0), kThin);
    c.NewPath();
    c.MoveTo(22, 35);
    // Odd steps rise to y 32.5 and even ones return to 35, giving a zigzag from (22, 35) to (42,
    // 32.5).
    for (int i = 1; i <= 5; ++i)
        c.LineTo(22 + i * 4, 35 + ((i % 2) ? -2.5 : 0));
    c.Stroke(kWhite, 1.6);
}

// One closed path of three curves, running from the top down the right side, along the bottom and
// back up the left.
void RiceBall(Canvas& c) {
    c.NewPath();
    c.MoveTo(32, 12);
    c.CurveTo(38, 12, 56, 42, 54, 50);
    c.CurveTo(52, 56, 12, 56, 10, 50);
    c.CurveTo(8, 42, 26, 12, 32, 12);
    c.ClosePath();
    c.FillOutline(kWhite);
    // Reaches y 56, a little below the rice, whose bottom curve gets no lower than 50 + 0.75 * 6 =
    // 54.5, so the dark sheet seems to wrap underneath.
    c.RoundRect(22, 38, 20, 18, 3);
    c.FillOutline(Hex(0x2f3b2f));
    Shine(c, 27, 24, 4, 2.5);
    // Only the first entry names std::pair: the list's type is deduced from it, and the bare
    // braces after it are converted to that type. The other point lists here work the same way.
    for (auto [x, y] : {std::pair{36.0, 26.0}, {42.0, 36.0}, {19.0, 38.0}}) {
        c.Ellipse(x, y, 1.6, 1.0);
        c.Fill(kGreyLight);
    }
}

// The handle is a full ring drawn before the body, which hides its left part. A dark stroke 7 wide
// under a coloured one 3.4 wide leaves a rim of 1.8 on each side, so it looks like an outlined
// tube.
void Mug(Canvas& c) {
    c.Circle(48, 36, 8);
    c.Stroke(kOutline, 7);
    c.Circle(48, 36, 8);
    c.Stroke(Hex(0x7ccfb4), 3.4);
    c.RoundRect(12, 20, 32, 36, 9);
    c.FillOutline(Hex(0x7ccfb4));
    c.Ellipse(28, 21, 15, 4);
    c.FillOutline(Hex(0x8a5a3a), kThin);
    // The tea bag's string and tag over the rim.
    c.Line(34, 21, 40, 34, kOutline, 1.0);
    // Drawn after the string, so that the string's end at (40, 34) disappears under the tag's top
    // edge.
    c.Rect(37, 33, 7, 8);
    c.FillOutline(kYellow, 1.0);
    Shine(c, 19, 30, 2.6, 6);
}

void Cushion(Canvas& c) {
    constexpr Colour plum = Hex(0xa65d8f);
    // The corner knobs come first, so that the cushion's body covers their inner parts.
    for (auto [x, y] : {std::pair{10.0, 18.0}, {54.0, 18.0}, {10.0, 52.0}, {54.0, 52.0}}) {
        c.Circle(x, y, 3);
        c.FillOutline(kYellow, 1.0);
    }
    c.NewPath();
    c.MoveTo(12, 20);
    // Each side uses the same control point twice, which makes an even bulge. The top edge rises
    // from y 20 to 0.25 * 20 + 0.75 * 14 = 15.5 at its middle.
    c.CurveTo(32, 14, 32, 14, 52, 20);
    c.CurveTo(56, 35, 56, 35, 52, 50);
    c.CurveTo(32, 56, 32, 56, 12, 50);
    c.CurveTo(8, 35, 8, 35, 12, 20);
    c.ClosePath();
    c.FillOutline(plum);
    c.Ellipse(32, 35, 14, 10);
    c.Stroke(Hex(0x8b4a77), 1.4);
    c.Circle(32, 35, 3);
    c.FillOutline(Hex(0xd89ac2), kThin);
    Shine(c, 20, 24, 5, 2);
}

// The beam of light is painted first and partly transparent, so the stand, arms and head all lie
// on top of it.
void DeskLamp(Canvas& c) {
    constexpr Colour yellow = Hex(0xf2c94c);
    c.Poly({44, 14, 60, 36, 34, 40}, true);
    c.Fill(Hex(0xfff2b0, 0.55));
    c.Ellipse(22, 54, 14, 5);
    c.FillOutline(yellow);
    c.Line(22, 52, 16, 32, kOutline, 6);
    c.Line(22, 52, 16, 32, yellow, 3);
    c.Line(16, 32, 36, 18, kOutline, 6);
    c.Line(16, 32, 36, 18, yellow, 3);
    c.Circle(16, 32, 3.4);
    c.FillOutline(yellow, kThin);
    c.Save();
    // From here to Restore the head is drawn about its own middle, so the shade and the bulb in
    // its wide edge at y 8 tilt together.
    c.Translate(42, 20);
    c.Rotate(0.6);
    c.NewPath();
    c.MoveTo(-8, -6);
    c.LineTo(8, -6);
    c.LineTo(13, 8);
    c.LineTo(-13, 8);
    c.ClosePath();
    c.FillOutline(yellow);
    c.Ellipse(0, 8, 8, 3);
    c.FillOutline(Hex(0xfff6c8), kThin);
    c.Restore();
}

void RiceCooker(Canvas& c) {
    c.RoundRect(10, 22, 44, 34, 12);
    c.FillOutline(kWhite);
    c.NewPath();
    c.MoveTo(10, 30);
    // The lid's highest point is 0.25 * 30 + 0.75 * 12 = 16.5, and the handle spans y 13 to 17, so
    // it sits on the lid without a gap. Change the two together.
    c.CurveTo(10, 12, 54, 12, 54, 30);
    c.ClosePath();
    c.FillOutline(Hex(0xf3f0ea));
    c.RoundRect(26, 13, 12, 4, 2);
    c.FillOutline(kGreyLight, kThin);
    c.RoundRect(20, 36, 24, 12, 4);
    c.FillOutline(Hex(0x5b8dd9), kThin);
    c.Circle(27, 42, 2.2);
    c.Fill(kWhite);
    c.RoundRect(32, 40, 8, 4, 2);
    c.Fill(Hex(0xa8c8f4));
    Shine(c, 18, 24, 3, 2);
}

void Bookshelf(Canvas& c) {
    constexpr Colour pine = Hex(0xc9975c);
    c.RoundRect(12, 8, 40, 50, 3);
    c.FillOutline(pine);
    c.Rect(16, 12, 32, 19);
    c.Fill(Hex(0x9a6a3e));
    c.Rect(16, 35, 32, 19);
    c.Fill(Hex(0x9a6a3e));
    // Indexed modulo 6 below. The second shelf starts two colours later, so books standing above
    // one another differ.
    const std::array<Colour, 6> spines = {kRed, kBlue, kYellow, kGreen, kPurple, kOrange};
    for (int shelf = 0; shelf < 2; ++shelf) {
        double x = 17;
        for (int i = 0; i < 5; ++i) {
            // Gives widths 4, 5, 6, 4, 5 on both shelves. With a gap of 1 after each book the row
            // runs from x 17 to 45, inside the opening that ends at 48.
            const double bw = 4 + (i * 7 + shelf * 3) % 3;
            // Heights are 14, 16 or 18, always below the opening's 19, and the shelf number shifts
            // the pattern by one book.
            const double bh = 14 + (i + shelf) % 3 * 2;
            // The openings start 23 apart and are 19 tall, so books stand on y 31 or y 54;
            // subtracting the height gives the top that Rect needs.
            c.Rect(x, 12 + shelf * 23 + 19 - bh, bw, bh);
            c.FillOutline(spines[(i + shelf * 2) % 6], 1.0);
            x += bw + 1;
        }
    }
    c.Line(14, 33, 50, 33, kOutline, kThin);
    c.RoundRect(12, 8, 40, 50, 3);
    c.Stroke(kOutline);
}

void Kotatsu(Canvas& c) {
    constexpr Colour quilt = Hex(0xc8443a);
    c.NewPath();
    c.MoveTo(8, 28);
    c.LineTo(56, 28);
    c.CurveTo(60, 40, 58, 50, 54, 56);
    c.LineTo(10, 56);
    c.CurveTo(6, 50, 4, 40, 8, 28);
    c.ClosePath();
    // Keeps the path after filling, so that Clip below can use the same quilt shape to hold the
    // check pattern in.
    c.FillKeep(quilt);
    c.Save();
    c.Clip();
    // The stripes are a quarter opaque, so where an upright one crosses a level one the white adds
    // up to 1 - 0.75 * 0.75, about 0.44, which makes the woven look.
    for (double x = 4; x < 60; x += 10) {
        c.Rect(x, 28, 4, 30);
        c.Fill(Hex(0xffffff, 0.25));
    }
    for (double y = 32; y < 58; y += 10) {
        c.Rect(4, y, 56, 4);
        c.Fill(Hex(0xffffff, 0.25));
    }
    c.Restore();
    // The clip has used up the path, so the quilt is traced again for its outline, after Restore
    // so that the clip does not cut the stroke in half. These points must match the ones above.
    c.NewPath();
    c.MoveTo(8, 28);
    c.LineTo(56, 28);
    c.CurveTo(60, 40, 58, 50, 54, 56);
    c.LineTo(10, 56);
    c.CurveTo(6, 50, 4, 40, 8, 28);
    c.ClosePath();
    c.Stroke(kOutline);
    c.Poly({6, 26, 14, 18, 50, 18, 58, 26, 58, 30, 6, 30});
    c.FillOutline(kWoodLight);
    // A mandarin on top, as it should be.
    c.Circle(36, 17, 5.5);
    c.FillOutline(kOrange, kThin);
    c.Line(36, 12, 38, 10, kGreenDark, 1.4);
}

// Laid out flat along the x axis, from the eraser at -30 to the tip at 24, and turned as a whole.
// Neighbouring parts touch or overlap: the eraser ends at -23, over the metal band that starts at
// -24.
void Pencil(Canvas& c) {
    c.Save();
    c.Translate(32, 32);
    c.Rotate(-0.7);
    c.Poly({-20, -5, 14, -5, 24, 0, 14, 5, -20, 5});
    c.FillOutline(Hex(0x5ba55b));
    c.Poly({14, -5, 24, 0, 14, 5});
    c.FillOutline(Hex(0xf3d5a8), kThin);
    // The lead continues the wood's slope: the point narrows from 5 to 0 over 10 units, so 3 units
    // from the tip the half height is 1.5.
    c.Poly({21, -1.5, 24, 0, 21, 1.5});
    c.Fill(kOutline);
    c.Rect(-24, -5, 4, 10);
    c.FillOutline(kGrey, kThin);
    c.RoundRect(-30, -5, 7, 10, 3);
    c.FillOutline(kPink, kThin);
    c.Line(-20, 0, 14, 0, Hex(0x4a8c4a), 1.0);
    c.Restore();
}

void ShirtButton(Canvas& c) {
    c.Circle(32, 33, 20);
    c.FillOutline(Hex(0x4a78c2));
    c.Circle(32, 33, 15);
    c.Stroke(Hex(0x3a62a8), 1.6);
    // The four holes sit 5 units either way from the centre (32, 33); move them with the circles.
    for (auto [x, y] : {std::pair{27.0, 28.0}, {37.0, 28.0}, {27.0, 38.0}, {37.0, 38.0}}) {
        c.Circle(x, y, 2.6);
        c.FillOutline(Hex(0x2c4c88), 1.0);
    }
    Shine(c, 24, 22, 4, 2.2);
}

void PaperCrane(Canvas& c) {
    constexpr Colour sky = Hex(0x8ec9ee);
    constexpr Colour skyDark = Hex(0x6aaed8);
    // Side view: tail up behind, neck up in front with the head folded down, wings raised.
    c.Poly({22, 42, 8, 20, 27, 38});
    c.FillOutline(skyDark);
    c.Poly({44, 42, 55, 16, 50, 41});
    c.FillOutline(skyDark);
    c.Poly({55, 16, 61, 23, 54, 21});
    c.FillOutline(skyDark, kThin);
    c.Poly({29, 37, 20, 9, 38, 35});
    c.FillOutline(skyDark);
    c.Poly({14, 42, 32, 32, 50, 42, 32, 52});
    c.FillOutline(sky);
    c.Poly({31, 38, 46, 7, 42, 39});
    c.FillOutline(sky);
    c.Line(32, 32, 32, 52, Hex(0x5a9cc8), 1.0);
}

void Cactus(Canvas& c) {
    c.Poly({18, 40, 46, 40, 42, 58, 22, 58});
    c.FillOutline(Hex(0xc5553f));
    c.RoundRect(16, 37, 32, 6, 2);
    c.FillOutline(Hex(0xd66a52), kThin);
    c.Circle(32, 26, 13);
    c.FillOutline(kGreen);
    for (double x : {26.0, 32.0, 38.0})
        c.Line(x, 16, x, 36, kGreenDark, 1.0);
    for (auto [x, y] : {std::pair{22.0, 22.0}, {42.0, 24.0}, {28.0, 32.0}, {36.0, 30.0}}) {
        c.Line(x - 1.5, y, x + 1.5, y, kWhite, 1.0);
    }
    // Centred at y 13, the very top of the ball, whose centre is 26 and radius 13.
    Blob(c, 32, 13, 4, 3.6, kPink);
    c.Circle(32, 13, 1.4);
    c.Fill(kYellow);
}

void Sock(Canvas& c) {
    c.NewPath();
    c.MoveTo(22, 8);
    c.LineTo(38, 8);
    c.LineTo(38, 38);
    c.CurveTo(38, 44, 44, 44, 50, 46);
    c.CurveTo(58, 48, 56, 60, 48, 58);
    c.LineTo(30, 56);
    c.CurveTo(22, 55, 22, 48, 22, 42);
    c.ClosePath();
    c.FillKeep(kWhite);
    c.Save();
    c.Clip();
    // The stripes are opaque and wider than the sock, so the clip alone gives them its shape. Each
    // is 5 tall in steps of 10, leaving equal white bands between them.
    for (double y = 8; y < 60; y += 10) {
        c.Rect(10, y, 50, 5);
        c.Fill(Hex(0xd9534f));
    }
    c.Restore();
    c.NewPath();
    c.MoveTo(22, 8);
    c.LineTo(38, 8);
    c.LineTo(38, 38);
    c.CurveTo(38, 44, 44, 44, 50, 46);
    c.CurveTo(58, 48, 56, 60, 48, 58);
    c.LineTo(30, 56);
    c.CurveTo(22, 55, 22, 48, 22, 42);
    c.ClosePath();
    c.Stroke(kOutline);
}

void BottleCap(Canvas& c) {
    // With 21 points and an inner radius of 18.5 close to the outer 21, the star reads as a
    // crimped rim.
    c.StarPath(32, 33, 21, 18.5, 21);
    c.FillOutline(Hex(0xb8c2cc));
    c.Circle(32, 33, 14);
    c.FillOutline(Hex(0xd3dae0), kThin);
    c.StarPath(32, 33.5, 8.5, 3.6);
    c.FillOutline(kRed, kThin);
    Shine(c, 24, 25, 4, 2.2);
}

void MilkCarton(Canvas& c) {
    c.Poly({18, 22, 32, 12, 46, 22});
    c.FillOutline(kWhite);
    c.RoundRect(28, 6, 8, 7, 1);
    c.FillOutline(kWhite, kThin);
    c.Rect(18, 22, 28, 36);
    c.FillOutline(kWhite);
    c.Rect(18, 36, 28, 22);
    c.FillOutline(Hex(0x6fa8dc));
    c.Circle(32, 30, 4.5);
    c.FillOutline(Hex(0x6fa8dc), 1.0);
    c.Circle(32, 29, 1.6);
    c.Fill(kWhite);
    c.Line(22, 46, 42, 46, kWhite, 2.0);
    c.Line(22, 51, 36, 51, kWhite, 2.0);
}

void Flyer(Canvas& c) {
    constexpr Colour paper = Hex(0xf6a04d);
    // Both pages share the fold at x 32, from y 14 to 54, while their outer edges sit 4 units
    // lower, so the sheet looks half open.
    c.Poly({10, 18, 32, 14, 32, 54, 10, 58});
    c.FillOutline(Hex(0xe88f3c));
    c.Poly({32, 14, 54, 18, 54, 58, 32, 54});
    c.FillOutline(paper);
    // A loaf of bread for the bakery, and lines of print.
    c.NewPath();
    c.MoveTo(36, 34);
    c.CurveTo(36, 22, 51, 22, 51, 34);
    c.ClosePath();
    c.FillOutline(Hex(0xf3d08a), kThin);
    for (double x : {41.0, 46.0})
        c.Line(x, 26, x - 1, 32, Hex(0xc99a50), 1.0);
    c.Line(36, 40, 50, 41, kCream, 2);
    c.Line(36, 46, 47, 47, kCream, 2);
    c.Line(14, 26, 28, 24, Hex(0xffd9a8), 2);
    c.Line(14, 34, 26, 33, Hex(0xffd9a8), 2);
}

// Centred on (cx, cy) with every measure multiplied by s, but the outline widths are not, so they
// change only with the canvas zoom. DrawObject uses it in the 64-unit square and DrawBonusFigure
// in one of 80.
void Envelope(Canvas& c, double cx, double cy, double s) {
    c.RoundRect(cx - 22 * s, cy - 14 * s, 44 * s, 30 * s, 3 * s);
    c.FillOutline(Hex(0xf7ebd3));
    c.Poly({cx - 21 * s, cy - 13 * s, cx, cy + 3 * s, cx + 21 * s, cy - 13 * s}, false);
    c.Stroke(kOutline, kThin);
    c.Circle(cx, cy + 2 * s, 7 * s);
    c.FillOutline(Hex(0xf6c343), kThin);
    c.StarPath(cx, cy + 2.4 * s, 4.5 * s, 2 * s);
    c.Fill(Hex(0xfff1c0));
}

// Maps a picture number to its drawing. -1 is the open box, which DrawAlbumPicture reaches with u
// 0. An unlisted number draws nothing here, though DrawItem has already laid its shadow.
void DrawObject(Canvas& c, int t) {
    switch (t) {
    case -1:
        OpenBox(c);
        break;
    case 0:
        StickyNote(c);
        break;
    case 1:
        Candy(c);
        break;
    case 2:
        CupNoodles(c);
        break;
    case 3:
        RiceBall(c);
        break;
    case 4:
        Mug(c);
        break;
    case 5:
        Cushion(c);
        break;
    case 6:
        DeskLamp(c);
        break;
    case 7:
        RiceCooker(c);
        break;
    case 8:
        Bookshelf(c);
        break;
    case 9:
        Kotatsu(c);
        break;
    case 10:
        Pencil(c);
        break;
    case 11:
        ShirtButton(c);
        break;
    case 12:
        PaperCrane(c);
        break;
    case 13:
        Cactus(c);
        break;
    case 14:
        Sock(c);
        break;
    case 15:
        BottleCap(c);
        break;
    case 16:
        MilkCarton(c);
        break;
    case 17:
        Flyer(c);
        break;
    case 18:
        Envelope(c, 32, 34, 1.1);
        break;
    default:
        break;
    }
}

} // namespace

// Objects are written for a 64-unit square, so size 48 zooms by 0.75 and 128 by 2. The shadow goes
// down first, centred on y 57, the floor line that DrawFloorIcon relies on.
void DrawItem(Canvas& c, int t, double size) {
    c.Save();
    c.Zoom(size / 64.0);
    c.Ellipse(32, 57, 20, 4.5);
    c.Fill(Hex(0x40282a, 0.16));
    DrawObject(c, t);
    c.Restore();
}

void DrawFloorIcon(Canvas& c, int t, double size) {
    // The free things (the item table's free rows use these pictures) lie thirty at a time on
    // the floor: smaller in their cells, standing on the same spot, so they read as scattered
    // things rather than a heap. Bought things keep the whole cell.
    static constexpr std::array<int, 8> kFreePictures = {0, 1, 10, 11, 12, 14, 15, 17};
    const bool free = std::find(kFreePictures.begin(), kFreePictures.end(), t) != kFreePictures.end();
    const double k = free ? 0.7 : 1.0;
    c.Save();
    // Keeps the shadow's centre in place while the picture shrinks. For size 64 and k 0.7 the
    // shift is (9.6, 17.1), and 9.6 + 0.7 * 32 = 32, 17.1 + 0.7 * 57 = 57. With k 1 the shift is
    // zero.
    c.Translate(size / 2 * (1 - k), size * 57.0 / 64.0 * (1 - k));
    c.Zoom(k);
    DrawItem(c, t, size);
    c.Restore();
}

// Uses the same 64-unit frame as DrawItem, but with its own wider shadow at y 58, where the box's
// lower edge lies. The closed box has no number in DrawObject.
void DrawClosedBox(Canvas& c, double size) {
    c.Save();
    c.Zoom(size / 64.0);
    c.Ellipse(32, 58, 24, 4.5);
    c.Fill(Hex(0x40282a, 0.16));
    ClosedBoxShape(c);
    c.Restore();
}

void DrawStar(Canvas& c, double w, double h) {
    // Drawn additively: a bright core in a soft halo.
    for (int i = 0; i < 6; ++i) {
        // The radius shrinks from 0.48 to 0.18 of the width, so the faint discs pile up towards
        // the middle and the halo fades outwards.
        c.Circle(w / 2, h / 2, w * (0.48 - i * 0.06));
        c.Fill(Hex(0xffe27a, 0.12));
    }
    c.StarPath(w / 2, h / 2 + 1, w * 0.36, w * 0.16);
    c.FillKeep(Hex(0xffe46a));
    c.Stroke(Hex(0xffb13a), 2.0);
    c.StarPath(w / 2, h / 2 + 1, w * 0.18, w * 0.08);
    c.Fill(Hex(0xfffbe0));
}

void DrawBonusFigure(Canvas& c, double w, double h) {
    // The month's surprise envelope, glittering, waiting to be tapped.
    c.Save();
    // Laid out in an 80-unit square; taking the smaller side keeps it in proportion and inside the
    // area.
    c.Zoom(std::min(w, h) / 80.0);
    c.Circle(40, 42, 30);
    c.Fill(Hex(0xffe9a0, 0.6));
    Envelope(c, 40, 44, 1.25);
    // Each entry holds a centre and an outer radius. The inner radius is 0.32 of it, which gives
    // thin four-pointed sparkles.
    for (auto [x, y, s] :
         {std::array{14.0, 18.0, 7.0}, {66.0, 20.0, 6.0}, {68.0, 62.0, 5.0}, {12.0, 62.0, 4.0}}) {
        c.StarPath(x, y, s, s * 0.32, 4);
        c.FillOutline(kYellow, kThin);
    }
    c.Restore();
}

// u is one higher than the number DrawItem takes, so 0 shows the open box and 1 the first item. In
// a 128 square the item is 116 wide with 6 free on the left and right.
void DrawAlbumPicture(Canvas& c, int u, double w, double h) {
    c.Circle(w / 2, h / 2 + 4, w * 0.42);
    c.Fill(Hex(0xfbe3c4));
    c.Save();
    c.Translate(6, 4);
    DrawItem(c, u - 1, std::min(w, h) - 12);
    c.Restore();
}

} // namespace pennow::art
