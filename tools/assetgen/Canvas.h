// Small drawing vocabulary over cairo and pango shared by all the art: one outline colour and
// weight, flat fills with one highlight, rounded shapes, outlined text in the rounded face.
// Every length is in points; the surface's scale (1 or 2) turns them into pixels.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace pennow::art {

struct Colour {
    double r, g, b, a = 1.0;
};

constexpr Colour Hex(std::uint32_t rgb, double a = 1.0) {
    return Colour{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}

// The outline every shape shares; thinner only on the smallest marks.
inline constexpr double kLine = 2.0;
inline constexpr double kThin = 1.5;

// The one rounded bold face used for text inside pictures.
// Japanese words, which Comfortaa has no letters for, come in the rounded gothic the game's
// Japanese texts use.
inline constexpr const char* kFace = "Comfortaa, MotoyaLMaru Bold";

class Canvas {
public:
    explicit Canvas(cairo_t* cr) : m_cr(cr) {}
    cairo_t* cr() const { return m_cr; }

    void Save() {
        cairo_save(m_cr);
        m_lineStack.push_back(m_lineUnit);
    }
    void Restore() {
        cairo_restore(m_cr);
        m_lineUnit = m_lineStack.back();
        m_lineStack.pop_back();
    }
    // Scales a drawing up or down while its outlines keep their weight in points.
    void Zoom(double s) {
        cairo_scale(m_cr, s, s);
        m_lineUnit /= s;
    }
    void Mirror() { cairo_scale(m_cr, -1, 1); }
    void Translate(double x, double y) { cairo_translate(m_cr, x, y); }
    void Scale(double sx, double sy) { cairo_scale(m_cr, sx, sy); }
    void Rotate(double radians) { cairo_rotate(m_cr, radians); }

    // Paths (each starts a new path).
    void RoundRect(double x, double y, double w, double h, double r);
    void Ellipse(double cx, double cy, double rx, double ry);
    void Circle(double cx, double cy, double r) { Ellipse(cx, cy, r, r); }
    void StarPath(double cx, double cy, double outer, double inner, int points = 5, double turn = 0);
    void Heart(double cx, double cy, double size);
    void Poly(std::initializer_list<double> xy, bool close = true);
    void MoveTo(double x, double y) { cairo_move_to(m_cr, x, y); }
    void LineTo(double x, double y) { cairo_line_to(m_cr, x, y); }
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
        cairo_curve_to(m_cr, x1, y1, x2, y2, x3, y3);
    }
    void NewPath() { cairo_new_path(m_cr); }
    void ClosePath() { cairo_close_path(m_cr); }

    // Painting the current path.
    void Fill(Colour c);                         // fill, keep nothing
    void FillKeep(Colour c);                     // fill, keep the path
    void Stroke(Colour c, double width = kLine); // stroke, round caps and joins
    // A stroke whose width is part of the shape (a limb, a tail): in drawing units.
    void StrokeShape(Colour c, double width) { Stroke(c, width / m_lineUnit); }
    double LineUnit() const { return m_lineUnit; }
    void FillOutline(Colour fill, double width = kLine); // the usual: flat fill, dark outline
    void Rect(double x, double y, double w, double h) {
        cairo_new_path(m_cr);
        cairo_rectangle(m_cr, x, y, w, h);
    }
    void Clip() { cairo_clip(m_cr); }
    // Clip to the current path's inside, keeping it for a later stroke.
    void ClipKeep() { cairo_clip_preserve(m_cr); }

    // Text centred on (cx, cy), in the rounded face, with an optional outline around it.
    void Text(std::string_view text, double cx, double cy, double size, Colour fill, double outline = 0,
              const char* face = kFace);
    // As Text, made smaller when needed so that it is at most maxWidth wide (a word of another
    // language may run longer than the English one its place was drawn for).
    void TextFit(std::string_view text, double cx, double cy, double size, double maxWidth, Colour fill,
                 double outline = 0) {
        const double w = TextWidth(text, size);
        Text(text, cx, cy, w > maxWidth ? size * maxWidth / w : size, fill, outline);
    }
    // Width of a text in points.
    double TextWidth(std::string_view text, double size, const char* face = kFace);

    void Line(double x1, double y1, double x2, double y2, Colour c, double width = kLine) {
        cairo_new_path(m_cr);
        cairo_move_to(m_cr, x1, y1);
        cairo_line_to(m_cr, x2, y2);
        Stroke(c, width);
    }

private:
    cairo_t* m_cr;
    double m_lineUnit = 1.0; // user units per point of outline
    std::vector<double> m_lineStack;
};

} // namespace pennow::art
