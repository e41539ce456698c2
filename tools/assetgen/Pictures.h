// Renders whole pictures from the rectangle table, writes them as PNG, and draws the
// review sheet of every atlas with its rectangles outlined and labelled.
#pragma once

#include "AtlasTable.h"

#include <cairo.h>

#include <string>

namespace pennow::art {

// A picture at 1x (scale 1) or hd (scale 2): vector drawing at that scale, never resampled.
// The caller destroys the surface.
cairo_surface_t* RenderPicture(const atlas::Picture& picture, int scale);

// Writes the surface; false with a message on failure.
bool WritePng(cairo_surface_t* surface, const std::string& path, std::string& error);

// The review sheet: every picture at 1x, rectangles outlined and named.
cairo_surface_t* RenderContactSheet();

} // namespace pennow::art
