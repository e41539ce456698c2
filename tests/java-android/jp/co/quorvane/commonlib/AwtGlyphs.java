package jp.co.quorvane.commonlib;

import java.awt.AlphaComposite;
import java.awt.Color;
import java.awt.Font;
import java.awt.FontFormatException;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.font.FontRenderContext;
import java.awt.font.TextAttribute;
import java.awt.font.TextLayout;
import java.awt.font.GlyphVector;
import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.util.HashMap;
import java.util.Map;
import jp.co.quorvane.commonlib.engine.AssetSource;
import jp.co.quorvane.commonlib.engine.Glyphs;

/** Glyphs drawn by the JDK's own 2D text drawing (headless AWT), from the packaged font files. */
final class AwtGlyphs implements Glyphs {
    private final AssetSource assets;
    private final Map<String, Font> files = new HashMap<>();
    private final FontRenderContext frc = new FontRenderContext(null, true, false);
    // Kerning is measured unrounded, as the desktop's shaping gives it.
    private final FontRenderContext exact = new FontRenderContext(null, true, true);
    private Font[] fonts = new Font[0];
    private BufferedImage image;
    private Graphics2D g;

    AwtGlyphs(AssetSource assets) { this.assets = assets; }

    @Override
    public boolean open(String[] fontFiles, int pixelSize) {
        Font[] opened = new Font[fontFiles.length];
        for (int i = 0; i < fontFiles.length; ++i) {
            Font base = files.computeIfAbsent(fontFiles[i], this::load);
            if (base == null) return false;
            // At 72 dots an inch a point is a pixel: the size is FreeType's pixels per em. Runs are
            // kerned inside, as the desktop's are; single characters' advances are not.
            opened[i] = base.deriveFont((float) pixelSize).deriveFont(Map.of(TextAttribute.KERNING, TextAttribute.KERNING_ON));
        }
        fonts = opened;
        return true;
    }

    private Font load(String name) {
        byte[] bytes = assets.read(name, 32L << 20);
        if (bytes == null) return null;
        try {
            return Font.createFont(Font.TRUETYPE_FONT, new ByteArrayInputStream(bytes));
        } catch (FontFormatException | IOException e) {
            return null;
        }
    }

    @Override
    public boolean has(int font, int codePoint) { return fonts[font].canDisplay(codePoint); }

    private GlyphVector vector(int font, int codePoint) {
        return fonts[font].createGlyphVector(frc, new String(Character.toChars(codePoint)));
    }

    @Override
    public int advance(int font, int codePoint) {
        double a = vector(font, codePoint).getGlyphMetrics(0).getAdvanceX();
        return (int) Math.floor((Math.round(a * 64) + 32) / 64.0);
    }

    @Override
    public int leftOverhang(int font, int codePoint) {
        double left = vector(font, codePoint).getGlyphMetrics(0).getBounds2D().getMinX();
        return left < -0.01 ? (int) Math.ceil(-left - 0.01) : 0;
    }

    @Override
    public void begin(int width, int height, int argb) {
        if (g != null) g.dispose();
        image = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        g = image.createGraphics();
        g.setComposite(AlphaComposite.SrcOver);
        g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
        g.setRenderingHint(RenderingHints.KEY_FRACTIONALMETRICS, RenderingHints.VALUE_FRACTIONALMETRICS_OFF);
        g.setColor(new Color(argb, true));
    }

    @Override
    public int kerning(int font, int first, int second) {
        Font f = fonts[font];
        String a = new String(Character.toChars(first)), b = new String(Character.toChars(second));
        double pair = new TextLayout(a + b, f, exact).getAdvance();
        return (int) Math.round((pair - new TextLayout(a, f, exact).getAdvance() - new TextLayout(b, f, exact).getAdvance()) * 64);
    }

    @Override
    public void drawChar(int font, int codePoint, int x, int baseline) {
        g.setFont(fonts[font]);
        g.drawString(new String(Character.toChars(codePoint)), x, baseline);
    }

    @Override
    public int[] pixels() {
        int w = image.getWidth(), h = image.getHeight();
        return image.getRGB(0, 0, w, h, null, 0, w);
    }
}
