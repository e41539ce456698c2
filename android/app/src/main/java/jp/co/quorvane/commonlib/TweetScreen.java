package jp.co.quorvane.commonlib;

import android.app.Activity;
import android.content.Intent;
import android.os.Bundle;

/**
 * The share screen: opens the system's share sheet with the game's text and picture and tells the
 * library when it closed (NativeCallSendTweetEnd on the GL thread, with the layer's handle).
 */
public class TweetScreen extends Activity {
    static final String EXTRA_SHARE = "share", EXTRA_HANDLE = "handle";
    private static final int SHARE_REQUEST = 1;

    @Override
    protected void onCreate(Bundle saved) {
        super.onCreate(saved);
        Intent share = getIntent().getParcelableExtra(EXTRA_SHARE);
        if (saved == null && share != null) startActivityForResult(Intent.createChooser(share, null), SHARE_REQUEST);
        else if (share == null) finish();
    }

    @Override
    protected void onActivityResult(int request, int result, Intent data) {
        super.onActivityResult(request, result, data);
        final int handle = getIntent().getIntExtra(EXTRA_HANDLE, 0);
        final int answer = result == RESULT_OK ? 1 : 0;
        AndroidServices services = AndroidServices.current();
        if (services != null) services.onGlThread(() -> NativeCallSendTweetEnd(handle, answer));
        finish();
    }

    public static native void NativeCallSendTweetEnd(int handle, int result);
}
