package jp.co.quorvane.commonlib;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import java.io.File;

/** Links and sharing through intents: the browser for an address, the share sheet for the room's picture. */
final class AndroidIntents {
    private AndroidIntents() {}

    static void open(Activity activity, String url) {
        try {
            activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
        } catch (ActivityNotFoundException e) {
            // No browser: the link simply does not open.
        }
    }

    static void share(Activity activity, String text, String imagePath) {
        Intent send = new Intent(Intent.ACTION_SEND);
        if (text != null) send.putExtra(Intent.EXTRA_TEXT, text);
        if (imagePath != null && new File(imagePath).isFile()) {
            send.setType("image/png");
            send.putExtra(Intent.EXTRA_STREAM, SharedPictures.uriOf(new File(imagePath).getName()));
            send.addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
        } else {
            send.setType("text/plain");
        }
        activity.startActivity(new Intent(activity, TweetScreen.class).putExtra(TweetScreen.EXTRA_SHARE, send));
    }
}
