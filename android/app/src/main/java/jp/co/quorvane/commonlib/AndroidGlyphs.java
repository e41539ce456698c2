package jp.co.quorvane.commonlib;

import android.content.res.AssetManager;
import android.graphics.Bitmap;
import android.graphics.Canvas;
import android.graphics.Paint;
import android.graphics.Rect;
import android.graphics.Typeface;
import java.util.HashMap;
import java.util.Map;
import jp.co.quorvane.commonlib.engine.Glyphs;

/** Glyphs drawn by Android's Canvas and Paint from the packaged font files. */
final class AndroidGlyphs implements Glyphs {
    private final AssetManager assets;
    private final Map<String, Typeface> faces = new HashMap<>();
    private Paint[] paints = new Paint[0];
    private Bitmap bitmap;
    private Canvas canvas;
    private final Rect bounds = new Rect();

    AndroidGlyphs(AssetManager assets) { this.assets = assets; }

    @Override
    public boolean open(String[] fontFiles, int pixelSize) {
        Paint[] opened = new Paint[fontFiles.length];
        for (int i = 0; i < fontFiles.length; ++i) {
            Typeface face = faces.get(fontFiles[i]);
            if (face == null) {
                try {
                    face = Typeface.createFromAsset(assets, fontFiles[i]);
                } catch (RuntimeException e) {
                    return false;
                }
                faces.put(fontFiles[i], face);
            }
            Paint p = new Paint(Paint.ANTI_ALIAS_FLAG);
            p.setTypeface(face);
            p.setTextSize(pixelSize);
            p.setSubpixelText(false);
            opened[i] = p;
        }
        paints = opened;
        return true;
    }

    private static String text(int cp) { return new String(Character.toChars(cp)); }

    @Override
    public boolean has(int font, int codePoint) { return paints[font].hasGlyph(text(codePoint)); }

    @Override
    public int advance(int font, int codePoint) {
        float a = paints[font].measureText(text(codePoint));
        return (int) Math.floor((Math.round(a * 64) + 32) / 64.0);
    }

    @Override
    public int leftOverhang(int font, int codePoint) {
        paints[font].getTextBounds(text(codePoint), 0, Character.charCount(codePoint), bounds);
        return bounds.left < 0 ? -bounds.left : 0;
    }

    @Override
    public int kerning(int font, int first, int second) {
        Paint p = paints[font];
        String a = text(first), b = text(second);
        return Math.round((p.measureText(a + b) - p.measureText(a) - p.measureText(b)) * 64);
    }

    @Override
    public void begin(int width, int height, int argb) {
        bitmap = Bitmap.createBitmap(width, height, Bitmap.Config.ARGB_8888);
        canvas = new Canvas(bitmap);
        for (Paint p : paints) p.setColor(argb);
    }

    @Override
    public void drawChar(int font, int codePoint, int x, int baseline) {
        canvas.drawText(text(codePoint), x, baseline, paints[font]);
    }

    @Override
    public int[] pixels() {
        int w = bitmap.getWidth(), h = bitmap.getHeight();
        int[] out = new int[w * h];
        bitmap.getPixels(out, 0, w, 0, 0, w, h); // straight alpha, as the library wants
        bitmap.recycle();
        bitmap = null;
        canvas = null;
        return out;
    }
}
