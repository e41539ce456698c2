#include "Pictures.h"

#include "Art.h"
#include "Canvas.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pennow::art {
namespace {

using atlas::Art;

bool IsStretchedTexel(Art art) {
    switch (art) {
    case Art::CoverTexel:
    case Art::TintTexel:
    case Art::LetterDimTexel:
    case Art::BandTexel:
    case Art::ButtonStripTexel:
    case Art::MenuBackdropTexel:
    case Art::PointBar:
        return true;
    default:
        return false;
    }
}

// The point bar is one column stretched sideways: its rows carry the shading, and the
// columns beside it repeat it so that filtering at the stretched ends finds the same colours.
void DrawPointBarColumn(Canvas& c, const atlas::Rect& r) {
    const Colour coral = TexelColour(Art::BandTexel);
    for (int row = -1; row <= r.h; ++row) {
        const int y = std::clamp(row, 0, r.h - 1);
        Colour col = coral;
        if (y < 3)
            col = Hex(0xff9e8e);
        else if (y >= r.h - 3)
            col = Hex(0xcc5248);
        c.Rect(r.x - 1, r.y + row, 3, 1);
        c.Fill(col);
    }
}

// Stretched texels sample their neighbours when filtered, so each sits in a 3 x 3 patch
// of its own colour.
void DrawTexelPatch(Canvas& c, const atlas::Rect& r) {
    if (r.art == Art::PointBar) {
        DrawPointBarColumn(c, r);
        return;
    }
    c.Rect(r.x - 1, r.y - 1, 3, 3);
    c.Fill(TexelColour(r.art));
}

} // namespace

cairo_surface_t* RenderPicture(const atlas::Picture& picture, int scale) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width * scale, picture.height * scale);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    Canvas c(cr);
    for (const auto& r : atlas::Rects()) {
        if (r.picture != picture.name || IsStretchedTexel(r.art)) continue;
        if (r.art == Art::BorderTile) {
            // Repeated side by side: filtering at a tile's edge finds its ground colour.
            c.Rect(r.x - 1, r.y - 1, r.w + 2, r.h + 2);
            c.Fill(BorderTileGround());
        }
        c.Save();
        c.Rect(r.x, r.y, r.w, r.h);
        c.Clip();
        c.Translate(r.x, r.y);
        DrawRect(c, r);
        c.Restore();
    }
    for (const auto& r : atlas::Rects()) {
        if (r.picture == picture.name && IsStretchedTexel(r.art)) DrawTexelPatch(c, r);
    }
    cairo_destroy(cr);
    return surface;
}

bool WritePng(cairo_surface_t* surface, const std::string& path, std::string& error) {
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

cairo_surface_t* RenderContactSheet() {
    constexpr int kMargin = 24;
    constexpr int kCaption = 28;
    // Atlases in one row, the small pictures in a second row.
    std::vector<const atlas::Picture*> big;
    std::vector<const atlas::Picture*> small;
    for (const auto& p : atlas::Pictures())
        (p.width >= 512 ? big : small).push_back(&p);
    int width = kMargin;
    int bigHeight = 0;
    for (auto* p : big) {
        width += p->width + kMargin;
        bigHeight = std::max(bigHeight, p->height);
    }
    int smallWidth = kMargin;
    int smallHeight = 0;
    for (auto* p : small) {
        const int zoom = p->width < 100 ? 4 : 1;
        smallWidth += p->width * zoom + kMargin;
        smallHeight = std::max(smallHeight, p->height * zoom);
    }
    width = std::max(width, smallWidth);
    const int height = kMargin + kCaption + bigHeight + kMargin + kCaption + smallHeight + kMargin;

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    Canvas c(cr);
    c.Rect(0, 0, width, height);
    c.Fill(Hex(0x2a2a30));

    auto place = [&](const atlas::Picture& p, int x, int y, int zoom) {
        c.Text(std::string(p.name) + "  " + std::to_string(p.width) + " x " + std::to_string(p.height),
               x + 160, y - kCaption / 2.0, 14, Hex(0xffffff));
        // A checkerboard shows what is transparent.
        c.Save();
        c.Rect(x, y, p.width * zoom, p.height * zoom);
        c.Clip();
        for (int cy = 0; cy < p.height * zoom; cy += 16)
            for (int cx = 0; cx < p.width * zoom; cx += 16) {
                c.Rect(x + cx, y + cy, 16, 16);
                c.Fill(((cx + cy) / 16) % 2 ? Hex(0x8a8a90) : Hex(0x9a9aa0));
            }
        c.Restore();
        cairo_surface_t* pic = RenderPicture(p, 1);
        c.Save();
        c.Translate(x, y);
        c.Scale(zoom, zoom);
        cairo_set_source_surface(cr, pic, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        c.Restore();
        cairo_surface_destroy(pic);
        for (const auto& r : atlas::Rects()) {
            if (r.picture != p.name) continue;
            const bool tiny = r.w * r.h <= 16;
            c.Rect(x + r.x * zoom + 0.5, y + r.y * zoom + 0.5, std::max(r.w * zoom - 1, 1),
                   std::max(r.h * zoom - 1, 1));
            c.Stroke(tiny ? Hex(0xffff00) : Hex(0x00e5ff, 0.9), tiny ? 2.0 : 1.0);
            std::string label(r.what);
            if (r.index != 0 || r.art == Art::FloorIcon || r.art == Art::AlbumIcon ||
                r.art == Art::CharIcon || r.art == Art::RoomChar || r.art == Art::CharPopupPicture ||
                r.art == Art::MoneyDigit || r.art == Art::MonthDigit || r.art == Art::EndingIcon)
                label += " " + std::to_string(r.index);
            if (r.art == Art::MonthDigit) continue; // inside the money digits; their labels say it
            const double size = std::clamp(r.w / 14.0, 6.0, 10.0);
            const double tw = c.TextWidth(label, size, "Liberation Sans");
            const double lx = x + r.x * zoom + 2;
            const double ly = y + r.y * zoom + 2;
            c.Rect(lx, ly, std::min(tw + 3, std::max(r.w * zoom - 3.0, tw + 3)), size + 3);
            c.Fill(Hex(0x000000, 0.6));
            c.Text(label, lx + 1.5 + tw / 2, ly + (size + 3) / 2, size, Hex(0xffffff), 0, "Liberation Sans");
        }
    };

    int x = kMargin;
    const int bigY = kMargin + kCaption;
    for (auto* p : big) {
        place(*p, x, bigY, 1);
        x += p->width + kMargin;
    }
    x = kMargin;
    const int smallY = bigY + bigHeight + kMargin + kCaption;
    for (auto* p : small) {
        const int zoom = p->width < 100 ? 4 : 1;
        place(*p, x, smallY, zoom);
        x += p->width * zoom + kMargin;
    }
    cairo_destroy(cr);
    return sheet;
}

} // namespace pennow::art
