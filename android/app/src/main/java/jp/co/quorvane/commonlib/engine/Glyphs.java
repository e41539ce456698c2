package jp.co.quorvane.commonlib.engine;

/**
 * What a text block needs from a platform's font drawing: one adapter per platform (Canvas and
 * Paint on a phone, the JDK's 2D drawing in the test host). Fonts are indices into the block's
 * list of font files, first choice first.
 */
public interface Glyphs {
    /** Opens the block's fonts at {@code pixelSize} pixels per em; false when none could be opened. */
    boolean open(String[] fontFiles, int pixelSize);

    /** Whether the font has a glyph for the code point. */
    boolean has(int font, int codePoint);

    /** The advance in whole pixels, rounded as FreeType rounds a hinted advance. */
    int advance(int font, int codePoint);

    /** How far the glyph's ink reaches left of its origin, in whole pixels (0 when it does not). */
    int leftOverhang(int font, int codePoint);

    /** A transparent picture to draw into. */
    void begin(int width, int height, int argb);

    /** How much closer (negative) or further the pair stands than their two advances, in 1/64 pixel. */
    int kerning(int font, int first, int second);

    /** Draws one character with its origin at ({@code x}, {@code baseline}). */
    void drawChar(int font, int codePoint, int x, int baseline);

    /** The picture's rows, top first, as straight-alpha ARGB. */
    int[] pixels();
}
