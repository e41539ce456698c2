/*
 * Turns shapes and text into cairo paths and paints them. A shape method replaces the current
 * path; Fill and Stroke then use it up, while FillKeep leaves it for a stroke or clip that
 * follows. Text takes the same route, with pango supplying glyph outlines as a path. What the
 * methods share is the cairo context and the line unit, which keeps outlines at a steady weight
 * under Zoom.
 */
#include "Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace pennow::art {
namespace {

constexpr Colour kOutline = Hex(0x40282a);

void SetColour(cairo_t* cr, Colour c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Layouts without hinting, so that 1x and hd are the same shapes at two scales.
PangoLayout* MakeLayout(cairo_t* cr, std::string_view text, double size, const char* face) {
    // The caller owns the returned layout and must release it with g_object_unref.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    PangoContext* context = pango_layout_get_context(layout);
    pango_cairo_context_set_font_options(context, options);
    // The font options were changed behind the layout's back, so it has to be told to drop what it
    // worked out from the old ones.
    pango_layout_context_changed(layout);
    cairo_font_options_destroy(options);
    PangoFontDescription* desc = pango_font_description_from_string(face);
    // An absolute size is in drawing units, so the font map's resolution does not alter it.
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    return layout;
}

} // namespace

void Canvas::RoundRect(double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, or the corner arcs would overlap: a 10-wide box
    // asked for radius 8 gets 5.
    r = std::min({r, w / 2, h / 2});
    cairo_new_path(m_cr);
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(m_cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(m_cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(m_cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(m_cr);
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry) {
    cairo_new_path(m_cr);
    cairo_save(m_cr);
    cairo_translate(m_cr, cx, cy);
    cairo_scale(m_cr, rx, ry);
    cairo_arc(m_cr, 0, 0, 1, 0, 2 * M_PI);
    // Undoes the stretch before anything is stroked. The path keeps its oval shape, while the pen
    // stays round and even.
    cairo_restore(m_cr);
    cairo_close_path(m_cr);
}

void Canvas::StarPath(double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_path(m_cr);
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up, since y grows downwards, and alternates tips and notches: five
        // points give ten corners 36 degrees apart.
        const double a = turn - M_PI / 2 + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(m_cr, x, y);
        else
            cairo_line_to(m_cr, x, y);
    }
    cairo_close_path(m_cr);
}

void Canvas::Heart(double cx, double cy, double s) {
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, cx, cy + s * 0.9);
    cairo_curve_to(m_cr, cx - s * 1.4, cy - s * 0.1, cx - s * 0.7, cy - s * 1.1, cx, cy - s * 0.45);
    cairo_curve_to(m_cr, cx + s * 0.7, cy - s * 1.1, cx + s * 1.4, cy - s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(m_cr);
}

void Canvas::Poly(std::initializer_list<double> xy, bool close) {
    cairo_new_path(m_cr);
    const double* p = xy.begin();
    // Reads the list as x, y pairs; a lone last value is ignored.
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
        if (i == 0)
            cairo_move_to(m_cr, p[i], p[i + 1]);
        else
            cairo_line_to(m_cr, p[i], p[i + 1]);
    }
    if (close) cairo_close_path(m_cr);
}

void Canvas::Fill(Colour c) {
    SetColour(m_cr, c);
    cairo_fill(m_cr);
}

void Canvas::FillKeep(Colour c) {
    SetColour(m_cr, c);
    cairo_fill_preserve(m_cr);
}

void Canvas::Stroke(Colour c, double width) {
    SetColour(m_cr, c);
    // The line unit cancels the zoom: after Zoom(2) it is 0.5, so width 2 becomes 1 unit, drawn as
    // 2 points.
    cairo_set_line_width(m_cr, width * m_lineUnit);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(m_cr);
}

void Canvas::FillOutline(Colour fill, double width) {
    FillKeep(fill);
    Stroke(kOutline, width);
}

void Canvas::Text(std::string_view text, double cx, double cy, double size, Colour fill, double outline,
                  const char* face) {
    PangoLayout* layout = MakeLayout(m_cr, text, size, face);
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_extents(layout, &ink, &logical);
    // Centre on the ink box, so that glyphs sit visually in the middle whatever their metrics.
    const double x = cx - (ink.x + ink.width / 2.0) / PANGO_SCALE;
    const double y = cy - (ink.y + ink.height / 2.0) / PANGO_SCALE;
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, x, y);
    pango_cairo_layout_path(m_cr, layout);
    if (outline > 0) {
        SetColour(m_cr, kOutline);
        // The stroke straddles the glyph edge and the fill then covers its inner half, so the
        // width is doubled to leave the full outline outside.
        cairo_set_line_width(m_cr, outline * 2 * m_lineUnit);
        cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(m_cr);
    }
    SetColour(m_cr, fill);
    cairo_fill(m_cr);
    g_object_unref(layout);
}

double Canvas::TextWidth(std::string_view text, double size, const char* face) {
    PangoLayout* layout = MakeLayout(m_cr, text, size, face);
    PangoRectangle ink;
    // Measures the ink, as Text does when it centres, and not the advance width.
    pango_layout_get_extents(layout, &ink, nullptr);
    g_object_unref(layout);
    return ink.width / static_cast<double>(PANGO_SCALE);
}

} // namespace pennow::art
