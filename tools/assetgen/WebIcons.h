// The web page's own icons (its manifest, the browser tab, a phone's home screen): the room's
// window with a heart, in the game's palette. The maskable one fills its square to the edges and
// keeps the motif inside the middle circle a phone's mask never cuts.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace pennow::art {

struct WebIcon {
    std::string file; // icon-192.png, icon-512.png, icon-maskable-512.png, favicon.png
    int size;
    bool maskable;
};

const std::vector<WebIcon>& WebIcons();
// One icon, `size` pixels square. The caller destroys the surface.
cairo_surface_t* RenderWebIcon(int size, bool maskable);

} // namespace pennow::art
