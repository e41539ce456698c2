#include "WebIcons.h"

#include "Canvas.h"
#include "Palette.h"

namespace pennow::art {

const std::vector<WebIcon>& WebIcons() {
    static const std::vector<WebIcon> icons = {
        {"icon-192.png", 192, false},
        {"icon-512.png", 512, false},
        {"icon-maskable-512.png", 512, true},
        {"favicon.png", 48, false},
    };
    return icons;
}

cairo_surface_t* RenderWebIcon(int size, bool maskable) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    Canvas c(cr);
    // Drawn on a 100-unit square: the motif fits the maskable safe circle (80 units across).
    c.Scale(size / 100.0, size / 100.0); // outlines grow with the icon
    if (maskable) {
        c.Rect(0, 0, 100, 100);
        c.Fill(Hex(0xe9c7a2)); // the wallpaper's ground around the game
    } else {
        c.RoundRect(3, 3, 94, 94, 22);
        c.FillOutline(Hex(0xe9c7a2), 3);
    }
    const double k = maskable ? 0.72 : 1.0;
    c.Save();
    c.Translate(50 * (1 - k), 50 * (1 - k));
    c.Scale(k, k);
    // The room's window: a cream pane, a wooden frame, the sky, a heart on the sill.
    c.RoundRect(18, 16, 64, 62, 10);
    c.FillOutline(pal::kWood, 3.5);
    c.RoundRect(25, 23, 50, 44, 6);
    c.FillOutline(pal::kSky, 2.5);
    c.RoundRect(29, 26, 20, 7, 3.5);
    c.Fill(pal::kHighlight);
    c.Heart(50, 50, 15);
    c.FillOutline(pal::kCoral, 3);
    c.RoundRect(12, 74, 76, 10, 5);
    c.FillOutline(pal::kWoodLight, 3);
    c.Restore();
    cairo_destroy(cr);
    return surface;
}

} // namespace pennow::art
