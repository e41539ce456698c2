package jp.co.quorvane.commonlib.engine;

import java.util.ArrayList;
import java.util.List;

/**
 * Lays out and draws a text block by the desktop's rules, whatever draws the glyphs: each
 * character takes the first font that has it; a line breaks after its last space when it grows
 * past the box's width, or before its last character when there is no space or that character is
 * wide (Japanese breaks between any two characters); lines are aligned in the box by whole
 * pixels; every character sits on the first font's baseline, kerned only among its own font's.
 */
public final class TextBlockLayout {
    private TextBlockLayout() {}

    /** Horizontal and vertical alignment: 0 left or top, 1 centre, 2 right or bottom. */
    public static final int START = 0, CENTRE = 1, END = 2;

    /** The largest picture a block may become (a texture's limit). */
    public static final int MAX_SIDE = 16384;

    private static final class Glyph {
        final int cp;
        final int font;
        final int advance;

        Glyph(int cp, int font, int advance) {
            this.cp = cp;
            this.font = font;
            this.advance = advance;
        }
    }

    static boolean isWide(int cp) { return cp >= 0x2E80; }

    private static int width(List<Glyph> line) {
        int w = 0;
        for (Glyph g : line) w += g.advance;
        return w;
    }

    private static void wrapLast(List<List<Glyph>> lines, int width) {
        List<Glyph> line = lines.get(lines.size() - 1);
        if (width(line) <= width || line.size() < 2) return;
        int cut = line.size() - 1;
        for (int k = line.size() - 1; k > 0; --k) {
            if (line.get(k - 1).cp == ' ' && !isWide(line.get(line.size() - 1).cp)) {
                cut = k;
                break;
            }
        }
        List<Glyph> rest = new ArrayList<>(line.subList(cut, line.size()));
        line.subList(cut, line.size()).clear();
        while (!line.isEmpty() && line.get(line.size() - 1).cp == ' ') line.remove(line.size() - 1);
        lines.add(rest);
    }

    /**
     * The block as {width, height, pixels...} (ARGB, rows top first), or null for an empty text,
     * fonts that cannot be opened or a picture over the size limit.
     *
     * @param ascents each font's ascent in pixels at this size
     * @param lineHeight the first font's ascent to descent; @param lineSkip baseline to baseline
     * @param boxWidth 0: as wide as the text, no wrapping; @param boxHeight 0: as high as the text
     */
    public static int[] draw(Glyphs glyphs, String text, String[] fonts, int[] ascents, int pixelSize, int lineHeight,
                             int lineSkip, int boxWidth, int boxHeight, int hAlign, int vAlign, int argb) {
        if (text == null || text.isEmpty() || fonts == null || fonts.length == 0 || ascents == null
            || ascents.length != fonts.length || boxWidth < 0 || boxHeight < 0 || boxWidth > MAX_SIDE
            || boxHeight > MAX_SIDE)
            return null;
        if (!glyphs.open(fonts, Math.max(1, pixelSize))) return null;
        List<List<Glyph>> lines = new ArrayList<>();
        lines.add(new ArrayList<>());
        for (int i = 0; i < text.length();) {
            int cp = text.codePointAt(i);
            i += Character.charCount(cp);
            if (cp == '\n') {
                lines.add(new ArrayList<>());
                continue;
            }
            int font = 0;
            for (int f = 0; f < fonts.length; ++f) {
                if (glyphs.has(f, cp)) {
                    font = f;
                    break;
                }
            }
            lines.get(lines.size() - 1).add(new Glyph(cp, font, glyphs.advance(font, cp)));
            if (boxWidth > 0) wrapLast(lines, boxWidth);
        }
        int textW = 0;
        for (List<Glyph> line : lines) textW = Math.max(textW, width(line));
        int textH = lineSkip * (lines.size() - 1) + lineHeight;
        int w = Math.max(1, boxWidth > 0 ? boxWidth : textW);
        int h = Math.max(1, boxHeight > 0 ? boxHeight : textH);
        if (w > MAX_SIDE || h > MAX_SIDE || (long) w * h > (1L << 26)) return null;
        glyphs.begin(w, h, argb);
        int top = vAlign == START ? 0 : vAlign == END ? h - textH : (h - textH) / 2;
        for (int li = 0; li < lines.size(); ++li) {
            List<Glyph> line = lines.get(li);
            int lw = width(line);
            int x = hAlign == START ? 0 : hAlign == END ? w - lw : (w - lw) / 2;
            int baseline = top + li * lineSkip + ascents[0];
            // Character by character where the desktop puts them: whole-pixel advances, kerning
            // inside a run of one font only, positions rounded down. A run whose first character's
            // ink reaches left of its origin (a "j") moves right rather than being cut.
            int kern = 0; // 1/64 pixel, inside the current run
            for (int k = 0; k < line.size(); ++k) {
                Glyph g = line.get(k);
                boolean runStarts = k == 0 || line.get(k - 1).font != g.font;
                if (runStarts) {
                    kern = 0;
                    x += glyphs.leftOverhang(g.font, g.cp);
                }
                int dx = kern >= 0 ? kern / 64 : -((-kern + 63) / 64);
                glyphs.drawChar(g.font, g.cp, x + dx, baseline);
                x += g.advance;
                if (k + 1 < line.size() && line.get(k + 1).font == g.font) kern += glyphs.kerning(g.font, g.cp, line.get(k + 1).cp);
            }
        }
        int[] pixels = glyphs.pixels();
        int[] out = new int[2 + pixels.length];
        out[0] = w;
        out[1] = h;
        System.arraycopy(pixels, 0, out, 2, pixels.length);
        return out;
    }
}
