// Items: one drawing per texture index, scaled to the floor icon, album icon and picture.
#include "Art.h"
#include "Palette.h"

#include <string>

namespace pennow::art {

using namespace pal;

void DrawItem(Canvas& c, int t, double size) {
  c.Circle(size / 2, size / 2, size * 0.4);
  c.FillOutline(kYellow);
  c.Text(std::to_string(t), size / 2, size / 2, size * 0.3, kOutline);
}

void DrawClosedBox(Canvas& c, double size) {
  c.RoundRect(size * 0.15, size * 0.3, size * 0.7, size * 0.55, 4);
  c.FillOutline(kOrange);
}

void DrawStar(Canvas& c, double w, double h) {
  c.StarPath(w / 2, h / 2, w * 0.4, w * 0.18);
  c.Fill(kYellow);
}

void DrawBonusFigure(Canvas& c, double w, double h) { DrawClosedBox(c, std::min(w, h)); }

void DrawAlbumPicture(Canvas& c, int u, double w, double) {
  c.Save();
  c.Translate(8, 8);
  DrawItem(c, u - 1, w - 16);
  c.Restore();
}

}  // namespace pennow::art
