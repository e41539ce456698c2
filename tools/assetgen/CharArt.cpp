// People: the main character, the visitors in the room, the talk figures and the TV.
#include "Art.h"
#include "Palette.h"

#include <string>

namespace pennow::art {

using namespace pal;

void DrawBody(Canvas& c, bool eyesClosed, double w, double h) {
  c.Ellipse(w / 2, h * 0.6, w * 0.4, h * 0.38);
  c.FillOutline(kCream);
  if (!eyesClosed) {
    c.Circle(w * 0.4, h * 0.45, 2);
    c.Fill(kOutline);
  }
}
void DrawShadow(Canvas& c, double w, double h) {
  c.Ellipse(w / 2, h / 2, w * 0.45, h * 0.4);
  c.Fill(Hex(0x40282a, 0.3));
}
void DrawScreenLight(Canvas& c, double w, double h) {
  c.Ellipse(w / 2, h / 2, w * 0.45, h * 0.45);
  c.Fill(Hex(0xc8e8ff, 0.3));
}
void DrawTV(Canvas& c, double w, double h) {
  c.RoundRect(2, 2, w - 4, h - 4, 6);
  c.FillOutline(kGrey);
}
void DrawRoomChar(Canvas& c, int character, double w, double h) {
  c.Ellipse(w / 2, h / 2, w * 0.45, h * 0.45);
  c.FillOutline(kBlue);
  c.Text(std::to_string(character), w / 2, h / 2, 12, kOutline);
}
void DrawCharPortrait(Canvas& c, int character, double w, double h) { DrawRoomChar(c, character, w, h); }
void DrawTalkFace(Canvas& c, int face, double w, double h) { DrawRoomChar(c, 100 + face, w, h); }
void DrawTalkFigure(Canvas& c, int id, double w, double h) { DrawRoomChar(c, 200 + id, w, h); }

}  // namespace pennow::art
