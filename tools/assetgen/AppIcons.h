// The icons of the sample apps the content server lists (the maker's other apps in the room's
// icon-ad row): 57 x 57 pixels each, one per app index.
#pragma once

#include <cairo.h>

#include <string_view>
#include <vector>

namespace pennow::art {

inline constexpr int kAppIconSize = 57;

// The indices of the sample apps, as the content's lists name them.
const std::vector<std::string_view>& AppIconIndices();
// The icon of one sample app; null for an unknown index. The caller destroys the surface.
cairo_surface_t* RenderAppIcon(std::string_view index);

} // namespace pennow::art
