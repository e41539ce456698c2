package jp.co.quorvane.commonlib;

import android.app.Activity;
import android.opengl.GLSurfaceView;
import android.view.KeyEvent;
import android.view.MotionEvent;

/**
 * The GL ES 2 surface, its renderer, and the input the game takes: each finger's down, move, up
 * and cancel in surface pixels with the pointer's id, and the back and menu keys, all handed to
 * the GL thread, where the library runs.
 */
final class PennowSurfaceView extends GLSurfaceView {
    PennowSurfaceView(Activity activity) {
        super(activity);
        setEGLContextClientVersion(2);
        setEGLConfigChooser(8, 8, 8, 8, 0, 0);
        setPreserveEGLContextOnPause(false);
        setRenderer(new PennowRenderer(activity));
        setFocusableInTouchMode(true);
        requestFocus();
    }

    @Override
    public boolean onTouchEvent(MotionEvent e) {
        final int action = e.getActionMasked();
        final int index = e.getActionIndex();
        // Finger ids start at 1, as the desktop's do, so they never meet the mouse's 0.
        final int id = e.getPointerId(index) + 1;
        final float x = e.getX(index), y = e.getY(index);
        switch (action) {
        case MotionEvent.ACTION_DOWN:
        case MotionEvent.ACTION_POINTER_DOWN:
            queueEvent(() -> PennowRenderer.nativeTouchesBegin(id, x, y));
            return true;
        case MotionEvent.ACTION_UP:
        case MotionEvent.ACTION_POINTER_UP:
            queueEvent(() -> PennowRenderer.nativeTouchesEnd(id, x, y));
            return true;
        case MotionEvent.ACTION_MOVE:
        case MotionEvent.ACTION_CANCEL: {
            int n = e.getPointerCount();
            final int[] ids = new int[n];
            final float[] xs = new float[n], ys = new float[n];
            for (int i = 0; i < n; ++i) {
                ids[i] = e.getPointerId(i) + 1;
                xs[i] = e.getX(i);
                ys[i] = e.getY(i);
            }
            if (action == MotionEvent.ACTION_MOVE) queueEvent(() -> PennowRenderer.nativeTouchesMove(ids, xs, ys));
            else queueEvent(() -> PennowRenderer.nativeTouchesCancel(ids, xs, ys));
            return true;
        }
        default:
            return super.onTouchEvent(e);
        }
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK && keyCode != KeyEvent.KEYCODE_MENU) return super.onKeyDown(keyCode, event);
        if (event.getRepeatCount() == 0) queueEvent(() -> PennowRenderer.nativeKeyDown(keyCode));
        return true;
    }
}
