/*
 * Draws small app icons with cairo and hands each out by its index string. A table pairs every
 * index with a drawing function; one public function lists the indices, the other finds the
 * matching row and draws into a new surface. Each drawing starts with the shared tile and paints
 * its shapes over it, so the order of the calls decides what lies on top.
 */
#include "AppIcons.h"

#include "Canvas.h"
#include "Palette.h"

namespace pennow::art {
namespace {

// A rounded tile with a soft highlight along its top, as app icons are drawn.
void Tile(Canvas& c, Colour fill) {
    // From 2 to 55 in a picture of 57, which leaves two pixels free on each side.
    c.RoundRect(2, 2, 53, 53, 12);
    c.FillOutline(fill);
    c.RoundRect(7, 6, 43, 12, 6);
    c.Fill(pal::kHighlight);
}

// "Tidy Room": a little house.
void DrawTidyRoom(Canvas& c) {
    Tile(c, pal::kTeal);
    c.Poly({14, 30, 28.5, 16, 43, 30});
    c.FillOutline(pal::kRed);
    c.RoundRect(17, 29, 23, 16, 2);
    c.FillOutline(pal::kCream);
    c.RoundRect(25, 35, 7, 10, 1.5);
    c.FillOutline(pal::kWood);
}

// "Tea Time": a cup with steam.
void DrawTeaTime(Canvas& c) {
    Tile(c, pal::kPink);
    c.RoundRect(15, 26, 22, 18, 6);
    c.FillOutline(pal::kCream);
    // The handle spans x 35 to 45 and so meets the cup, whose right edge is at 37. It is stroked,
    // not filled, to leave the hole open.
    c.Circle(40, 33, 5);
    c.Stroke(pal::kOutline, 3);
    c.MoveTo(22, 22);
    c.CurveTo(19, 18, 25, 15, 22, 11);
    c.Stroke(pal::kWhite, 2.5);
    c.MoveTo(30, 22);
    c.CurveTo(27, 18, 33, 15, 30, 11);
    c.Stroke(pal::kWhite, 2.5);
}

// "Starlight": a star over a night sky.
void DrawStarlight(Canvas& c) {
    Tile(c, pal::kNavy);
    c.StarPath(28.5, 31, 15, 6.5);
    c.FillOutline(pal::kYellow);
    c.Circle(13, 16, 2);
    c.Fill(pal::kCream);
    c.Circle(45, 46, 1.5);
    c.Fill(pal::kCream);
}

struct Icon {
    std::string_view index;
    void (*draw)(Canvas&);
};
// A new icon needs just its function and a row here, as both public functions read this table.
constexpr Icon kIcons[] = {{"101", DrawTidyRoom}, {"201", DrawTeaTime}, {"202", DrawStarlight}};

} // namespace

const std::vector<std::string_view>& AppIconIndices() {
    // Built on the first call and kept. The views point at string literals, so they stay valid.
    static const std::vector<std::string_view> indices = [] {
        std::vector<std::string_view> v;
        for (const Icon& i : kIcons)
            v.push_back(i.index);
        return v;
    }();
    return indices;
}

cairo_surface_t* RenderAppIcon(std::string_view index) {
    for (const Icon& icon : kIcons) {
        if (icon.index != index) continue;
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kAppIconSize, kAppIconSize);
        cairo_t* cr = cairo_create(surface);
        Canvas c(cr);
        icon.draw(c);
        // Only the context goes; the surface has its own reference, which passes to the caller.
        cairo_destroy(cr);
        return surface;
    }
    return nullptr;
}

} // namespace pennow::art
