package jp.co.quorvane.commonlib;

import android.app.Activity;
import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The GL thread's side of the game: nativeInit on every new surface (the first launches the game,
 * later ones follow a lost context), nativeRender every frame; when it says the program ended,
 * the activity finishes.
 */
public final class PennowRenderer implements GLSurfaceView.Renderer {
    private final Activity activity;
    private boolean surfaceIsNew = false;
    private boolean ended = false;

    PennowRenderer(Activity activity) { this.activity = activity; }

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) { surfaceIsNew = true; }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        // The library takes the size with the new surface; a size change alone needs no new context.
        if (surfaceIsNew) nativeInit(width, height);
        surfaceIsNew = false;
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        if (ended) return;
        if (!nativeRender()) {
            ended = true;
            activity.runOnUiThread(activity::finish);
        }
    }

    public static native void nativeInit(int width, int height);

    public static native boolean nativeRender();

    public static native void nativeOnPause();

    public static native void nativeOnResume();

    public static native void nativeTouchesBegin(int id, float x, float y);

    public static native void nativeTouchesEnd(int id, float x, float y);

    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    public static native boolean nativeKeyDown(int keyCode);
}
