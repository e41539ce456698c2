/*
 * Turns the rectangle table into images with cairo: single pictures, PNG files and one sheet
 * showing everything. RenderPicture goes through the table twice, first drawing ordinary
 * rectangles, each clipped to its own area, then laying the stretched texels on top as small
 * patches. RenderContactSheet calls it at scale 1 for the whole pictures and at scale 2 for the
 * tiles. The sheet's size is worked out before anything is drawn, so the measuring loops and the
 * drawing loops must follow the same rules.
 */
#include "Pictures.h"

#include "Art.h"
#include "Canvas.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pennow::art {
namespace {

using atlas::Art;

// Decides which of RenderPicture's two passes draws a rectangle. A kind left out of this list goes
// through DrawRect under a clip and gets no border of its own colour.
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
    // Runs one row past each end, and the clamp gives those rows the colour of the nearest real
    // one. With a height of 10, rows -1 to 2 are light, 3 to 6 coral and 7 to 10 dark.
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
    // The bar changes colour from row to row, so a patch of one colour will not do.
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
    // Scaling the context keeps all drawing in the table's units, whichever scale is asked for.
    cairo_scale(cr, scale, scale);
    Canvas c(cr);
    for (const auto& r : atlas::Rects()) {
        if (r.picture != picture.name || IsStretchedTexel(r.art)) continue;
        // Done before the clip is set, because the extra unit on each side lies outside the
        // rectangle.
        if (r.art == Art::BorderTile) {
            // Repeated side by side: filtering at a tile's edge finds its ground colour.
            c.Rect(r.x - 1, r.y - 1, r.w + 2, r.h + 2);
            c.Fill(BorderTileGround());
        }
        // The clip stops a drawing from spilling into its neighbours, and the shift lets DrawRect
        // work from (0, 0). Restore undoes both before the next rectangle.
        c.Save();
        c.Rect(r.x, r.y, r.w, r.h);
        c.Clip();
        c.Translate(r.x, r.y);
        DrawRect(c, r);
        c.Restore();
    }
    // Runs after all ordinary rectangles, since each patch reaches one unit beyond its texel and a
    // later drawing could cover that edge.
    for (const auto& r : atlas::Rects()) {
        if (r.picture == picture.name && IsStretchedTexel(r.art)) DrawTexelPatch(c, r);
    }
    // Releases only the drawing context; the surface has its own reference and is handed to the
    // caller.
    cairo_destroy(cr);
    return surface;
}

// error is written only on failure, so an earlier message stays in it after a success.
bool WritePng(cairo_surface_t* surface, const std::string& path, std::string& error) {
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

namespace {

// Kinds that come in numbered series show their index even when it is 0; the rest show it only
// when it is not.
std::string LabelOf(const atlas::Rect& r) {
    std::string label(r.what);
    if (r.index != 0 || r.art == Art::FloorIcon || r.art == Art::AlbumIcon || r.art == Art::CharIcon ||
        r.art == Art::RoomChar || r.art == Art::CharPopupPicture || r.art == Art::MoneyDigit ||
        r.art == Art::MonthDigit || r.art == Art::EndingIcon)
        label += " " + std::to_string(r.index);
    return label;
}

// A checkerboard shows what is transparent.
void Checker(Canvas& c, double x, double y, double w, double h, double cell) {
    c.Save();
    c.Rect(x, y, w, h);
    c.Clip();
    for (double cy = 0; cy < h; cy += cell)
        for (double cx = 0; cx < w; cx += cell) {
            c.Rect(x + cx, y + cy, cell, cell);
            // Colours alternate with the diagonal: for cells of 8, (8, 0) gives 1 and the darker
            // grey, (8, 8) gives 2 and the lighter. The clip trims cells that run past the right
            // and bottom edges.
            c.Fill(int((cx + cy) / cell) % 2 ? Hex(0x8a8a90) : Hex(0x9a9aa0));
        }
    c.Restore();
}

} // namespace

// The sheet: every picture whole with its rectangles outlined (top), then every rectangle on a
// tile of its own with its name under it, so that no label covers a picture.
cairo_surface_t* RenderContactSheet() {
    constexpr int kMargin = 24;
    constexpr int kCaption = 28;
    constexpr int kTile = 128;  // largest side of a rectangle on its tile
    constexpr int kTileW = 152; // tile with its gap
    constexpr int kLabelH = 26; // two lines of names under the picture
    constexpr int kTileH = kTile + kLabelH + 10;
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
        // The same zoom rule is used again when the small pictures are placed; if the two differ,
        // the reserved space no longer fits.
        const int zoom = p->width < 100 ? 4 : 1;
        smallWidth += p->width * zoom + kMargin;
        smallHeight = std::max(smallHeight, p->height * zoom);
    }
    width = std::max(width, smallWidth);
    // At least one column, because the row counts below divide by this.
    const int columns = std::max(1, (width - 2 * kMargin) / kTileW);
    int tileRows = 0;
    for (const auto& p : atlas::Pictures()) {
        int n = 0;
        for (const auto& r : atlas::Rects())
            if (r.picture == p.name && r.art != Art::MonthDigit) ++n;
        // Rounds up, so 13 tiles in 6 columns take 3 rows. The count skips the same rectangles as
        // the tile loop.
        tileRows += (n + columns - 1) / columns;
    }
    const int atlasesHeight = kMargin + kCaption + bigHeight + kMargin + kCaption + smallHeight + kMargin;
    const int height =
        atlasesHeight + static_cast<int>(atlas::Pictures().size()) * (kCaption + kMargin) + tileRows * kTileH;

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    Canvas c(cr);
    c.Rect(0, 0, width, height);
    c.Fill(Hex(0x2a2a30));

    auto paint = [&](cairo_surface_t* pic, double x, double y, double zoom, bool nearest) {
        c.Save();
        c.Translate(x, y);
        c.Scale(zoom, zoom);
        cairo_set_source_surface(cr, pic, 0, 0);
        // The filter belongs to the current source, so it has to be set after the source is
        // chosen.
        if (nearest) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        c.Restore();
    };
    auto caption = [&](const atlas::Picture& p, double x, double y) {
        c.Text(std::string(p.name) + "  " + std::to_string(p.width) + " x " + std::to_string(p.height),
               x + 160, y - kCaption / 2.0, 14, Hex(0xffffff));
    };

    auto place = [&](const atlas::Picture& p, int x, int y, int zoom) {
        caption(p, x, y);
        Checker(c, x, y, p.width * zoom, p.height * zoom, 16);
        cairo_surface_t* pic = RenderPicture(p, 1);
        paint(pic, x, y, zoom, true);
        cairo_surface_destroy(pic);
        for (const auto& r : atlas::Rects()) {
            if (r.picture != p.name) continue;
            const bool tiny = r.w * r.h <= 16;
            // The half-unit offset centres a one-wide stroke on whole pixels, and taking 1 off the
            // size keeps it inside the rectangle. The lower limit of 1 keeps single texels
            // visible.
            c.Rect(x + r.x * zoom + 0.5, y + r.y * zoom + 0.5, std::max(r.w * zoom - 1, 1),
                   std::max(r.h * zoom - 1, 1));
            c.Stroke(tiny ? Hex(0xffff00) : Hex(0x00e5ff, 0.9), tiny ? 2.0 : 1.0);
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

    // The tiles, picture by picture, in the table's order; each rectangle cut from the hd
    // picture and fitted into its tile, its name in two lines below.
    int y = atlasesHeight;
    for (const auto& p : atlas::Pictures()) {
        y += kCaption;
        caption(p, kMargin, y);
        cairo_surface_t* pic = RenderPicture(p, 2);
        // Counts only the tiles drawn, so skipped rectangles leave no holes. With 6 columns, tile
        // 7 lands in column 1 of row 1.
        int k = 0;
        for (const auto& r : atlas::Rects()) {
            if (r.picture != p.name || r.art == Art::MonthDigit) continue; // inside the money digits
            const double tx = kMargin + (k % columns) * kTileW;
            const double ty = y + (k / columns) * kTileH;
            ++k;
            // Fits the longer side to the tile but enlarges at most 4 times: 64 x 32 gets zoom 2
            // and becomes 128 x 64, centred with 32 free above and below.
            const double zoom = std::min(4.0, double(kTile) / std::max(r.w, r.h));
            const double pw = r.w * zoom, ph = r.h * zoom;
            const double px = tx + (kTile - pw) / 2, py = ty + (kTile - ph) / 2;
            Checker(c, px, py, pw, ph, 8);
            c.Save();
            c.Rect(px, py, pw, ph);
            c.Clip();
            // The picture was rendered at scale 2, hence half the zoom. The offset brings the
            // rectangle's corner to (px, py), and the clip hides the rest of the picture.
            paint(pic, px - r.x * zoom, py - r.y * zoom, zoom / 2, zoom >= 4);
            c.Restore();
            c.Rect(px - 0.5, py - 0.5, pw + 1, ph + 1);
            c.Stroke(Hex(0x00e5ff, 0.6), 1.0);
            // The name, cut into two lines that fit the tile.
            const std::string label = LabelOf(r) + "  (" + std::to_string(r.x) + ", " + std::to_string(r.y) +
                                      ", " + std::to_string(r.w) + ", " + std::to_string(r.h) + ")";
            const double size = 9;
            std::string first = label, second;
            // Moves the last word of the first line to the front of the second until the first
            // fits, which keeps the words in order. It stops when there is no space left to cut
            // at.
            while (c.TextWidth(first, size, "Liberation Sans") > kTileW - 8 && first.size() > 1) {
                const size_t cut = first.rfind(' ');
                if (cut == std::string::npos || cut == 0) break;
                second = first.substr(cut + 1) + (second.empty() ? "" : " " + second);
                first = first.substr(0, cut);
            }
            c.Text(first, tx + kTile / 2.0, ty + kTile + 8, size, Hex(0xffffff), 0, "Liberation Sans");
            if (!second.empty())
                c.Text(second, tx + kTile / 2.0, ty + kTile + 20, size, Hex(0xc8c8d0), 0, "Liberation Sans");
        }
        cairo_surface_destroy(pic);
        // Uses the same rounding and margin as the height sum above, so the last row ends within
        // the sheet.
        y += ((k + columns - 1) / columns) * kTileH + kMargin;
    }
    cairo_destroy(cr);
    return sheet;
}

} // namespace pennow::art
