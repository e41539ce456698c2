// Whole scenes and the launch pictures: the room, the talk backdrop, the opening and ending
// pictures, the splash, the pixel-art loading mark and the speech-bubble window.
#include "Art.h"
#include "Palette.h"

#include <array>
#include <cmath>
#include <string_view>

namespace pennow::art {
namespace {

using namespace pal;

constexpr Colour kBubble = Hex(0xd9625a);
constexpr Colour kNight = Hex(0x3c3f6e);

// Deterministic scatter for petals, stars and grain: a fixed sequence, the same every run.
struct Scatter {
    unsigned state;
    explicit Scatter(unsigned seed) : state(seed) {}
    double Next() {
        state = state * 1103515245u + 12345u;
        return ((state >> 8) & 0xffff) / 65535.0;
    }
};

void Cloud(Canvas& c, double x, double y, double s) {
    c.NewPath();
    cairo_t* cr = c.cr();
    cairo_new_sub_path(cr);
    cairo_arc(cr, x - s * 0.9, y, s * 0.55, M_PI * 0.5, M_PI * 1.5);
    cairo_arc(cr, x - s * 0.25, y - s * 0.45, s * 0.6, M_PI, M_PI * 1.9);
    cairo_arc(cr, x + s * 0.55, y - s * 0.2, s * 0.55, M_PI * 1.2, M_PI * 0.1 + 2 * M_PI);
    cairo_line_to(cr, x + s * 1.0, y + s * 0.55);
    cairo_close_path(cr);
    c.FillOutline(kWhite, kThin);
}

void Blossom(Canvas& c, double cx, double cy, double r, Colour petal = kPink) {
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        c.Circle(cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.55, r * 0.5);
        c.FillOutline(petal, 1.0);
    }
    c.Circle(cx, cy, r * 0.28);
    c.Fill(kYellow);
}

void Petal(Canvas& c, double x, double y, double s, double turn) {
    c.Save();
    c.Translate(x, y);
    c.Rotate(turn);
    c.Ellipse(0, 0, s, s * 0.6);
    c.Fill(kPink);
    c.Restore();
}

// A window frame with sky, used by the room, the backdrop and the ending pictures.
enum class Sky { Day, Night, Dusk };

void WallWindow(Canvas& c, double x, double y, double w, double h, Colour sky, Sky when) {
    const bool night = when == Sky::Night;
    c.RoundRect(x - 4, y - 4, w + 8, h + 8, 6);
    c.FillOutline(kCream);
    c.Rect(x, y, w, h);
    c.FillKeep(sky);
    c.Save();
    c.Clip();
    if (night) {
        Scatter s(7);
        for (int i = 0; i < 10; ++i) {
            c.StarPath(x + s.Next() * w, y + s.Next() * h * 0.8, 2.2, 0.9, 4);
            c.Fill(kYellow);
        }
        c.Circle(x + w * 0.75, y + h * 0.3, h * 0.16);
        c.Fill(Hex(0xfff2b0));
        c.Circle(x + w * 0.75 + h * 0.07, y + h * 0.27, h * 0.14);
        c.Fill(sky);
    } else if (when == Sky::Dusk) {
        // Evening: a peach glow under lavender, the town's roofs dark with lit windows. It suits
        // the talks of any hour, the night ones too.
        c.Rect(x, y + h * 0.45, w, h * 0.55);
        c.Fill(Hex(0xf6c7a4));
        c.Rect(x, y + h * 0.3, w, h * 0.2);
        c.Fill(Hex(0xe9b9b4, 0.8));
        c.StarPath(x + w * 0.22, y + h * 0.18, 2.4, 1.0, 4);
        c.Fill(Hex(0xfff2b0));
        c.StarPath(x + w * 0.7, y + h * 0.12, 1.8, 0.8, 4);
        c.Fill(Hex(0xfff2b0));
        for (int i = 0; i < 6; ++i) {
            const double bx = x + i * w / 5.5;
            const double top = y + h * 0.74 - (i % 3) * 5;
            c.Rect(bx, top, w / 6, h);
            c.Fill(Hex(0x8e7a9c));
            c.Rect(bx + w / 24, top + 4, 3, 3);
            c.Fill(Hex(0xffd98a));
        }
    } else {
        Cloud(c, x + w * 0.3, y + h * 0.4, h * 0.16);
        Cloud(c, x + w * 0.78, y + h * 0.62, h * 0.12);
        // Town roofs far off.
        for (int i = 0; i < 6; ++i) {
            const double bx = x + i * w / 5.5;
            c.Rect(bx, y + h * 0.78 - (i % 3) * 4, w / 6, h);
            c.Fill(Hex(0xc9e4ee));
        }
    }
    c.Restore();
    c.Rect(x, y, w, h);
    c.Stroke(kOutline);
    c.Line(x + w / 2, y, x + w / 2, y + h, kOutline);
    c.Line(x, y + h / 2, x + w, y + h / 2, kOutline, kThin);
    // Sill.
    c.RoundRect(x - 8, y + h + 2, w + 16, 7, 3);
    c.FillOutline(kCream);
}

void Curtain(Canvas& c, double x, double y, double w, double h, bool left) {
    const double s = left ? 1 : -1;
    c.NewPath();
    c.MoveTo(x, y);
    c.LineTo(x + s * w, y);
    c.CurveTo(x + s * w * 0.5, y + h * 0.4, x + s * w * 0.9, y + h * 0.7, x + s * w * 0.7, y + h);
    c.LineTo(x, y + h);
    c.ClosePath();
    c.FillOutline(kPink);
    c.Line(x + s * w * 0.35, y + 3, x + s * w * 0.3, y + h - 3, Hex(0xe58ea0), kThin);
}

void Planks(Canvas& c, double top, double w, double bottom) {
    c.Rect(0, top, w, bottom - top);
    c.Fill(kWood);
    int row = 0;
    for (double y = top; y < bottom; y += 24, ++row) {
        if (row % 2) {
            c.Rect(0, y, w, 24);
            c.Fill(Hex(0xdca878));
        }
        c.Line(0, y, w, y, kWoodDark, 1.0);
        const double offset = (row % 3) * 37.0;
        for (double x = offset + 20; x < w; x += 110)
            c.Line(x, y, x, y + 24, kWoodDark, 1.0);
    }
}

void Wallpaper(Canvas& c, double w, double bottom, Colour base, Colour dots) {
    c.Rect(0, 0, w, bottom);
    c.Fill(base);
    int row = 0;
    for (double y = 10; y < bottom; y += 18, ++row) {
        for (double x = (row % 2) * 12 + 6; x < w; x += 24) {
            c.Circle(x, y, 2.2);
            c.Fill(dots);
        }
    }
}

void Bunting(Canvas& c, double x0, double y0, double x1, double y1, double sag) {
    c.NewPath();
    c.MoveTo(x0, y0);
    c.CurveTo(x0 + (x1 - x0) / 3, y0 + sag, x0 + 2 * (x1 - x0) / 3, y1 + sag, x1, y1);
    c.Stroke(kOutline, kThin);
    const std::array<Colour, 4> colours = {kCoral, kYellow, kTeal, kPink};
    for (int i = 1; i < 9; ++i) {
        const double t = i / 9.0;
        const double x = x0 + (x1 - x0) * t;
        const double y = y0 + (y1 - y0) * t + sag * 0.75 * 4 * t * (1 - t);
        c.Poly({x - 6, y, x + 6, y, x, y + 12});
        c.FillOutline(colours[i % 4], kThin);
    }
}

} // namespace

void DrawRoom(Canvas& c, double w, double h) {
    // The wall shows between the status bar (y 40) and the skirting at y 96..104, so that feet
    // from y 120 down stand on the floor; the button strip covers y 360 on and its band below the
    // buttons is part of this picture. The wall's ends stay free for the share button and the
    // icon ads.
    Wallpaper(c, w, 100, kWall, kWallDark);
    WallWindow(c, 122, 46, 76, 36, kSky, Sky::Day);
    Curtain(c, 114, 41, 20, 48, true);
    Curtain(c, 206, 41, 20, 48, false);
    c.RoundRect(108, 38, 104, 5, 2.5);
    c.FillOutline(kBrown, kThin);
    // A shelf on the left with books and a small plant, a clock above it.
    c.RoundRect(60, 80, 46, 5, 2);
    c.FillOutline(kWoodLight, kThin);
    const std::array<Colour, 4> spines = {kTeal, kCoral, kYellow, kBlue};
    for (int i = 0; i < 4; ++i) {
        c.RoundRect(64 + i * 6, 64 + (i % 2) * 2, 5.5, 16 - (i % 2) * 2, 1.2);
        c.FillOutline(spines[i], 1.0);
    }
    c.RoundRect(89, 72, 12, 8, 2);
    c.FillOutline(kCoral, kThin);
    for (double a : {-0.6, 0.0, 0.6}) {
        c.Save();
        c.Translate(95, 71);
        c.Rotate(a);
        c.Ellipse(0, -5, 3, 5.5);
        c.FillOutline(kGreen, 1.0);
        c.Restore();
    }
    c.Circle(82, 53, 9);
    c.FillOutline(kCream, kThin);
    c.Circle(82, 53, 6.5);
    c.Stroke(kYellow, 1.0);
    c.Line(82, 53, 82, 48, kOutline, 1.2);
    c.Line(82, 53, 86, 54.5, kOutline, 1.2);
    // A poster taped up on the right: hills under a sun.
    c.Save();
    c.Translate(236, 64);
    c.Rotate(0.05);
    c.RoundRect(-16, -20, 32, 38, 2);
    c.FillKeep(kCream);
    c.Save();
    c.Clip();
    c.Rect(-13, -17, 26, 32);
    c.Fill(Hex(0xbfe6f6));
    c.Circle(5, -8, 5);
    c.Fill(kYellow);
    c.Ellipse(-6, 14, 16, 11);
    c.Fill(kGreen);
    c.Ellipse(9, 16, 13, 9);
    c.Fill(kGreenDark);
    c.Restore();
    c.RoundRect(-16, -20, 32, 38, 2);
    c.Stroke(kOutline, kThin);
    c.Rect(-6, -23, 12, 5);
    c.Fill(Hex(0xf5a8b8, 0.75));
    c.Restore();
    // Skirting board, floor; a soft shade where the wall meets the boards.
    Planks(c, 103, w, h);
    c.Rect(0, 103, w, 8);
    c.Fill(Hex(0x40282a, 0.07));
    c.Rect(0, 96, w, 8);
    c.FillKeep(kCream);
    c.Stroke(kOutline, kThin);
    // Light from the window on the floor.
    c.Poly({124, 106, 196, 106, 226, 164, 94, 164});
    c.Fill(Hex(0xffffff, 0.12));
    // A round rug under the main character.
    c.Ellipse(160, 282, 118, 46);
    c.FillOutline(kPinkLight);
    c.Ellipse(160, 282, 100, 36);
    c.Stroke(Hex(0xf08fa4), 2.5);
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        c.Circle(160 + std::cos(a) * 110, 282 + std::sin(a) * 41, 1.8);
        c.Fill(Hex(0xf08fa4));
    }
    // A low round table with a mug and a floor cushion in the bottom-left corner, a potted plant
    // and a stack of books in the bottom-right; low, at the floor's edges, under what lies on it.
    c.Ellipse(38, 354, 36, 5);
    c.Fill(kShade);
    c.RoundRect(10, 322, 8, 28, 3);
    c.FillOutline(kBrown, kThin);
    c.RoundRect(58, 322, 8, 28, 3);
    c.FillOutline(kBrown, kThin);
    c.Ellipse(38, 318, 36, 12);
    c.FillOutline(kWoodLight);
    c.Ellipse(38, 316, 30, 8);
    c.Stroke(Hex(0xffffff, 0.4), 1.5);
    c.RoundRect(30, 302, 12, 12, 3);
    c.FillOutline(kCream, kThin);
    c.RoundRect(41, 305, 4, 6, 2);
    c.Stroke(kOutline, 1.2);
    c.Ellipse(36, 302.5, 4.5, 1.2);
    c.Fill(Hex(0x9a6a4a, 0.8));
    // A square floor cushion seen from the front: a soft quad with a tuft in its middle.
    c.Ellipse(92, 354, 24, 4);
    c.Fill(kShade);
    c.NewPath();
    c.MoveTo(70, 350);
    c.CurveTo(80, 352, 104, 352, 114, 350);
    c.CurveTo(112, 346, 108, 340, 106, 336);
    c.CurveTo(96, 334, 88, 334, 78, 336);
    c.CurveTo(76, 340, 72, 346, 70, 350);
    c.ClosePath();
    c.FillOutline(kTeal);
    c.Line(76, 346, 108, 346, Hex(0xffffff, 0.35), 1.5);
    c.Ellipse(92, 343, 3, 1.6);
    c.Fill(Hex(0x4c9a8c));
    c.Ellipse(298, 356, 20, 5);
    c.Fill(kShade);
    for (auto [a, l] : {std::pair{-0.9, 20.0}, {-0.4, 26.0}, {0.1, 28.0}, {0.6, 24.0}, {1.0, 18.0}}) {
        c.Save();
        c.Translate(298, 330);
        c.Rotate(a);
        c.Ellipse(0, -l / 2, 6, l / 2);
        c.FillOutline(a < 0.2 && a > -0.5 ? kGreenDark : kGreen, kThin);
        c.Restore();
    }
    c.Poly({284, 328, 312, 328, 308, 356, 288, 356});
    c.FillOutline(kOrange, kThin);
    c.Rect(282, 326, 32, 5);
    c.FillOutline(Hex(0xf7b775), kThin);
    c.Ellipse(262, 357, 18, 3.5);
    c.Fill(kShade);
    for (int i = 0; i < 3; ++i) {
        c.RoundRect(248 + (i % 2) * 3, 350 - i * 6, 28 - i * 3, 6, 1.5);
        c.FillOutline(spines[(i + 1) % 4], 1.0);
    }

    // The band of the button strip: a cream shelf edge the buttons rest on, and below them a
    // quiet stitched panel.
    c.Rect(0, 352, w, 8);
    c.Fill(Hex(0x40282a, 0.1));
    c.NewPath();
    c.MoveTo(-2, h + 2);
    c.LineTo(-2, 364);
    for (double x = -2; x < w + 2; x += 20)
        c.CurveTo(x + 4, 358, x + 16, 358, x + 20, 364);
    c.LineTo(w + 2, h + 2);
    c.ClosePath();
    c.FillOutline(TexelColour(atlas::Art::MenuBackdropTexel));
    c.Rect(0, 366, w, 3);
    c.Fill(Hex(0xf5a8b8, 0.6));
    c.RoundRect(8, 428, w - 16, 44, 10);
    c.FillKeep(Hex(0xfbe6cc));
    c.Save();
    c.ClipKeep();
    Scatter s(9);
    const std::array<Colour, 4> motifs = {Hex(0xf5a8b8, 0.8), Hex(0xf8d060, 0.8), Hex(0x6cc2b2, 0.7),
                                          Hex(0x78aee2, 0.7)};
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 13 - row; ++i) {
            const double x = 20 + i * 23.3 + (row ? 11.6 : 0);
            const double y = 441 + row * 18;
            const Colour m = motifs[(i + row * 2) % 4];
            const int kind = (i + row) % 3;
            if (kind == 0) {
                c.Heart(x, y, 3.2);
                c.Fill(m);
            } else if (kind == 1) {
                c.StarPath(x, y, 4, 1.8, 5, s.Next() * 0.5);
                c.Fill(m);
            } else {
                c.Circle(x, y, 2);
                c.Fill(m);
            }
        }
    c.Restore();
    c.RoundRect(8, 428, w - 16, 44, 10);
    c.Stroke(kWallDark, 1.5);
    c.RoundRect(12, 432, w - 24, 36, 7);
    c.Save();
    const double dash[] = {3, 3};
    cairo_set_dash(c.cr(), dash, 2, 0);
    c.Stroke(Hex(0xe0b48c), 1.0);
    cairo_set_dash(c.cr(), nullptr, 0, 0);
    c.Restore();
}

void DrawTalkBackdrop(Canvas& c, double w, double h) {
    // The stage is y 64..272; figures stand with their feet near y 270.
    Wallpaper(c, w, 226, Hex(0xfbe6cc), Hex(0xf3d2b0));
    WallWindow(c, 112, 92, 96, 84, Hex(0xb9a7d3), Sky::Dusk);
    Curtain(c, 100, 84, 26, 98, true);
    Curtain(c, 220, 84, 26, 98, false);
    c.RoundRect(92, 78, 136, 7, 3);
    c.FillOutline(kBrown, kThin);
    c.Rect(0, 226, w, h - 226);
    c.Fill(Hex(0xe3b789));
    c.Rect(0, 218, w, 9);
    c.FillKeep(kCream);
    c.Stroke(kOutline, kThin);
    c.Ellipse(w / 2, 262, 150, 18);
    c.Fill(Hex(0xffffff, 0.18));
}

void DrawOpeningPicture(Canvas& c, double w, double h) {
    // Leaving home: a train along the hills on a spring evening.
    c.RoundRect(1, 1, w - 2, h - 2, 10);
    c.FillKeep(Hex(0xfbc9a0));
    c.Save();
    c.Clip();
    c.Rect(0, 0, w, 40);
    c.Fill(Hex(0xf7b38f));
    c.Circle(236, 56, 20);
    c.Fill(Hex(0xffe3a0));
    c.NewPath();
    c.MoveTo(0, 78);
    c.CurveTo(60, 50, 120, 58, 170, 74);
    c.CurveTo(220, 58, 280, 52, w, 70);
    c.LineTo(w, h);
    c.LineTo(0, h);
    c.ClosePath();
    c.FillOutline(Hex(0xa9cf8e));
    c.NewPath();
    c.MoveTo(0, 96);
    c.CurveTo(80, 84, 200, 88, w, 92);
    c.LineTo(w, h);
    c.LineTo(0, h);
    c.ClosePath();
    c.FillOutline(kGreen);
    // Track.
    c.Rect(0, 98, w, 4);
    c.FillOutline(kBrown, kThin);
    for (double x = 4; x < w; x += 12)
        c.Line(x, 102, x, 106, kBrownDark, 1.2);
    // Train: three cars, the first with a rounded nose.
    for (int i = 0; i < 3; ++i) {
        const double x = 120 + i * 60;
        auto body = [&] {
            if (i == 0) {
                c.NewPath();
                c.MoveTo(x - 10, 98);
                c.CurveTo(x - 22, 96, x - 18, 72, x + 6, 72);
                c.LineTo(x + 48, 72);
                c.CurveTo(x + 56, 72, x + 56, 72, x + 56, 80);
                c.LineTo(x + 56, 98);
                c.ClosePath();
            } else {
                c.RoundRect(x, 72, 56, 26, 8);
            }
        };
        body();
        c.FillKeep(kCream);
        c.Save();
        c.Clip();
        c.Rect(x - 30, 88, 90, 5);
        c.Fill(kCoral);
        c.Restore();
        body();
        c.Stroke(kOutline);
        for (int k = 0; k < 3; ++k) {
            c.RoundRect(x + 6 + k * 16, 77, 11, 9, 2);
            c.FillOutline(Hex(0xffe9a8), 1.2);
        }
        for (double wx : {x + 12, x + 44}) {
            c.Circle(wx, 99, 4);
            c.FillOutline(kGrey, kThin);
        }
    }
    // A cherry tree on the left, petals in the air.
    c.RoundRect(40, 54, 8, 50, 3);
    c.FillOutline(kBrown, kThin);
    for (auto [x, y, r] :
         {std::array{44.0, 36.0, 22.0}, {26.0, 48.0, 16.0}, {64.0, 46.0, 17.0}, {44.0, 58.0, 14.0}}) {
        c.Circle(x, y, r);
        c.FillOutline(kPink);
    }
    for (auto [x, y] : {std::pair{36.0, 32.0}, {54.0, 40.0}, {28.0, 50.0}, {64.0, 52.0}})
        Blossom(c, x, y, 5, kPinkLight);
    Scatter s(3);
    for (int i = 0; i < 14; ++i)
        Petal(c, 70 + s.Next() * 240, 10 + s.Next() * 70, 2.2, s.Next() * 3);
    c.Restore();
    c.RoundRect(1, 1, w - 2, h - 2, 10);
    c.Stroke(kOutline);
}

void DrawEndingPicture1(Canvas& c, double w, double h) {
    // The room on the last night, dressed for a farewell; visitors stand on its floor.
    Wallpaper(c, w, 112, Hex(0xe9c9a6), Hex(0xdcb48e));
    WallWindow(c, 124, 22, 72, 52, kNight, Sky::Night);
    Bunting(c, 0, 12, 112, 22, 20);
    Bunting(c, 208, 22, w, 12, 20);
    Planks(c, 116, w, h);
    c.Rect(0, 108, w, 9);
    c.FillKeep(kCream);
    c.Stroke(kOutline, kThin);
    c.Ellipse(w / 2, 170, 150, 34);
    c.FillOutline(kPinkLight);
    // Warm lamp light over everything.
    c.Rect(0, 0, w, h);
    c.Fill(Hex(0xffb060, 0.1));
}

void DrawEndingPicture2(Canvas& c, double w, double h) {
    // The next spring: blossoms over the road to a new start.
    c.Rect(0, 0, w, h);
    c.Fill(Hex(0xbfe6f6));
    Cloud(c, 200, 40, 16);
    Cloud(c, 70, 60, 11);
    c.NewPath();
    c.MoveTo(0, 130);
    c.CurveTo(80, 110, 220, 112, w, 126);
    c.LineTo(w, h);
    c.LineTo(0, h);
    c.ClosePath();
    c.FillOutline(Hex(0xa9d48e));
    // Road running away into the hills.
    c.Poly({150, 122, 170, 122, 250, h + 2, 70, h + 2});
    c.FillOutline(Hex(0xf1dcb8));
    for (double x : {40.0, 280.0}) {
        c.RoundRect(x - 5, 64, 10, 80, 4);
        c.FillOutline(kBrown, kThin);
    }
    for (auto [x, y, r] : {std::array{40.0, 48.0, 30.0},
                           {14.0, 70.0, 22.0},
                           {66.0, 68.0, 22.0},
                           {280.0, 48.0, 30.0},
                           {254.0, 70.0, 22.0},
                           {306.0, 68.0, 22.0}}) {
        c.Circle(x, y, r);
        c.FillOutline(kPink);
    }
    for (auto [x, y] :
         {std::pair{30.0, 40.0}, {52.0, 56.0}, {20.0, 70.0}, {270.0, 40.0}, {292.0, 58.0}, {262.0, 72.0}})
        Blossom(c, x, y, 6, kPinkLight);
    Scatter s(11);
    for (int i = 0; i < 24; ++i)
        Petal(c, s.Next() * w, s.Next() * h, 2.4, s.Next() * 3);
}

void DrawSplash(Canvas& c, double w, double h) {
    c.Rect(0, 0, w, h);
    c.Fill(kCream);
    Scatter s(5);
    for (int i = 0; i < 18; ++i)
        Petal(c, s.Next() * w, s.Next() * (h - 60), 3, s.Next() * 3);
    c.Circle(w / 2, 200, 92);
    c.Fill(kPinkLight);
    c.Circle(w / 2, 200, 92);
    c.Stroke(Hex(0xf5b8c4), 3);
    // Haru, arriving with her one bag.
    c.Save();
    c.Translate(w / 2 - 32 * 1.9, 114);
    c.Zoom(1.9);
    c.Ellipse(32, 93, 24, 4);
    c.Fill(Hex(0x40282a, 0.15));
    c.RoundRect(46, 66, 20, 22, 5);
    c.FillOutline(kTeal);
    c.RoundRect(51, 62, 10, 6, 3);
    c.Stroke(kOutline, 2);
    DrawBody(c, false, 64, 96);
    c.Restore();
    DrawTitleWord(c, w / 2, 350, 46);
    // The bottom-right corner stays plain for the loading mark.
}

void DrawLoading(Canvas& c, double w, double h) {
    // Word-free, so that both languages read it, and round like the rest of the lettering: a
    // row of dots growing towards a heart, as something on its way.
    const std::array<double, 3> radii = {1.6, 2.1, 2.6};
    for (int i = 0; i < 3; ++i) {
        c.Circle(6 + i * 8.5, h / 2, radii[size_t(i)]);
        c.Fill(kOutline);
    }
    c.Heart(w - 8, h / 2 + 0.3, 4.2);
    c.Fill(kCoral);
}

void DrawBubbleWindow(Canvas& c, double w, double h) {
    // Nine-slice: corners within 16 px, edges and middle flat so they stretch cleanly. The
    // outline lies at the very edge, 2 points at the sides and 1 point along the top, where a
    // tail overlaps the window by its own scale in points. Along the bottom it is half a point,
    // so that even a half-size tail covers it and the window opens into the tail.
    cairo_t* cr = c.cr();
    c.RoundRect(0, 0, w, h, 13);
    c.FillKeep(kOutline);
    cairo_new_path(cr);
    c.RoundRect(2, 1, w - 4, h - 1.5, 12);
    c.Fill(kBubble);
    c.RoundRect(4.5, 4.5, w - 9, h - 9, 8.5);
    c.Stroke(Hex(0xffb4a4, 0.7), 1.0);
}

void DrawEndingIcon(Canvas& c, int index, double w, double h) {
    // The four seasons of the year, in order.
    const std::array<Colour, 4> rims = {kPinkLight, Hex(0xbfe6f6), Hex(0xfbd9a8), Hex(0xe4eef8)};
    c.Circle(w / 2, h / 2, 17.5);
    c.FillOutline(rims[index]);
    const double cx = w / 2;
    const double cy = h / 2;
    switch (index) {
    case 0:
        Blossom(c, cx, cy, 12);
        break;
    case 1:
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            c.Line(cx + std::cos(a) * 9, cy + std::sin(a) * 9, cx + std::cos(a) * 13, cy + std::sin(a) * 13,
                   kOrange, 2.4);
        }
        c.Circle(cx, cy, 7.5);
        c.FillOutline(kYellow, kThin);
        break;
    case 2:
        c.StarPath(cx, cy - 1, 12, 5.5, 5);
        c.FillOutline(kOrange, kThin);
        c.Line(cx, cy + 3, cx + 2, cy + 12, kBrown, kThin);
        break;
    default:
        for (int i = 0; i < 3; ++i) {
            const double a = i * M_PI / 3;
            c.Line(cx - std::cos(a) * 11, cy - std::sin(a) * 11, cx + std::cos(a) * 11, cy + std::sin(a) * 11,
                   kBlueDark, 2.4);
        }
        c.Circle(cx, cy, 3);
        c.FillOutline(kWhite, 1.0);
        break;
    }
}

void DrawEndingPhoto(Canvas& c, double w, double h) {
    // A print of the year's photo: everyone in the room.
    c.RoundRect(2, 2, w - 4, h - 4, 4);
    c.FillOutline(kWhite);
    c.Rect(10, 10, w - 20, 134);
    c.FillKeep(Hex(0xf6d7b4));
    c.Save();
    c.Clip();
    WallWindow(c, 44, 18, 48, 30, kSky, Sky::Day);
    c.Rect(0, 92, w, 60);
    c.Fill(kWood);
    c.Line(0, 92, w, 92, kWoodDark, 1.0);
    // Everyone squeezed in, back row first; Haru (-1) in the middle.
    struct Place {
        int who;
        double x, y, w, h;
    };
    static constexpr std::array<Place, 9> kGroup = {{{5, 6, 40, 40, 40},
                                                     {0, 22, 44, 28, 56},
                                                     {6, 84, 30, 38, 66},
                                                     {4, 62, 58, 24, 40},
                                                     {-1, 44, 56, 40, 60},
                                                     {1, 10, 110, 38, 32},
                                                     {2, 48, 114, 16, 28},
                                                     {3, 64, 110, 28, 32},
                                                     {8, 92, 108, 34, 34}}};
    for (const auto& p : kGroup) {
        c.Save();
        c.Translate(p.x, p.y);
        DrawRoomChar(c, p.who, p.w, p.h);
        c.Restore();
    }
    c.Restore();
    c.Rect(10, 10, w - 20, 134);
    c.Stroke(kOutline, kThin);
    c.Text("3.31", w / 2, 166, 14, kOutline);
    c.Heart(w - 24, 166, 6);
    c.FillOutline(kRed, kThin);
}

void DrawEndTitle(Canvas& c, double w, double h) {
    // A ribbon, as the month titles have, so that the name reads bold on the last page's dark
    // cover: cream plate, dark outline, the tails folding behind it, a sparkle at each end.
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? 1 : -1;
        const double x0 = side == 0 ? 2 : w - 2;
        c.Poly({x0, 5, x0 + s * 30, 5, x0 + s * 30, h - 3, x0, h - 3, x0 + s * 8, h / 2 + 1});
        c.FillOutline(Hex(0xb8443f), kThin);
    }
    c.RoundRect(22, 1.5, w - 44, h - 3, 8);
    c.FillKeep(Hex(0xfff6e6));
    c.Stroke(Hex(0x40282a));
    c.Text("Pennow", w / 2, h / 2 + 0.5, 16, Hex(0xec685c), 2.0);
    for (double x : {40.0, w - 40}) {
        c.StarPath(x, h / 2, 5.5, 1.8, 4);
        c.FillOutline(Hex(0xf8d060), 1.0);
    }
}

void DrawGameIcon(Canvas& c, double w, double h) {
    // Haru's head and shoulders on a warm tile with a little confetti, in a cream frame that
    // lifts it off the last page's dark cover.
    c.RoundRect(1, 1, w - 2, h - 2, 15);
    c.Fill(Hex(0xfff6e6));
    c.RoundRect(5, 5, w - 10, h - 10, 11);
    c.FillKeep(kYellow);
    c.Save();
    c.Clip();
    c.Circle(w / 2, h / 2 + 6, 24);
    c.Fill(kPinkLight);
    const std::array<std::array<double, 3>, 6> confetti = {
        {{11, 12, 0}, {52, 10, 1}, {9, 34, 2}, {55, 30, 3}, {16, 22, 1}, {48, 20, 0}}};
    const std::array<Colour, 4> colours = {kCoral, kTeal, kBlue, kCream};
    for (const auto& p : confetti) {
        c.Save();
        c.Translate(p[0], p[1]);
        c.Rotate(0.5 + p[2]);
        c.RoundRect(-2.5, -1.2, 5, 2.4, 1);
        c.Fill(colours[size_t(p[2])]);
        c.Restore();
    }
    c.Translate(w / 2 - 32 * 1.15, 6 - 10 * 1.15);
    c.Zoom(1.15);
    DrawBody(c, false, 64, 96);
    c.Restore();
    c.RoundRect(5, 5, w - 10, h - 10, 11);
    c.Stroke(kOutline, kThin);
    c.RoundRect(1, 1, w - 2, h - 2, 15);
    c.Stroke(kOutline);
}

Colour BorderTileGround() {
    return Hex(0xe9c7a2);
}

void DrawBorderTile(Canvas& c, double w, double h) {
    // Deeper than the room's wall, so the screen's edge still reads; motifs keep off the edges.
    c.Rect(0, 0, w, h);
    c.Fill(BorderTileGround());
    c.Heart(w * 0.25, h * 0.27, 3.6);
    c.Fill(Hex(0xf3a9a9, 0.55));
    c.Circle(w * 0.75, h * 0.75, 2.2);
    c.Fill(Hex(0xd9b08a));
    c.Circle(w * 0.75, h * 0.25, 1.4);
    c.Fill(Hex(0xd9b08a));
    c.Circle(w * 0.25, h * 0.75, 1.4);
    c.Fill(Hex(0xd9b08a));
}

void DrawTitleWord(Canvas& c, double cx, double cy, double size) {
    c.Text("Pennow", cx, cy, size, Hex(0xf08a6c), size / 9);
}

} // namespace pennow::art
