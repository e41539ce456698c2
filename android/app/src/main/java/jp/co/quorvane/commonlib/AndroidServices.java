package jp.co.quorvane.commonlib;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.Context;
import android.content.pm.PackageManager;
import android.content.res.Configuration;
import android.net.ConnectivityManager;
import android.net.NetworkInfo;
import android.opengl.GLSurfaceView;
import android.util.Log;
import java.io.File;
import java.util.Locale;
import jp.co.quorvane.pennow.R;
import jp.co.quorvane.commonlib.engine.HostServices;

/**
 * The host's services on a phone: texts from the app's string resources (the game's strings.xml,
 * copied in by the build), the network state, installed apps, the quit question; links and
 * sharing go to AndroidIntents, reminders to AndroidNotices.
 */
final class AndroidServices implements HostServices {
    private static volatile AndroidServices current;
    private final Activity activity;
    private final Context english, japanese;
    private volatile GLSurfaceView surface;

    AndroidServices(Activity activity) {
        this.activity = activity;
        english = localised(activity, Locale.ENGLISH);
        japanese = localised(activity, Locale.JAPANESE);
        current = this;
    }

    static AndroidServices current() { return current; }

    void setSurface(GLSurfaceView view) { surface = view; }

    /** Runs on the GL thread, where every call into the library belongs. */
    void onGlThread(Runnable r) {
        GLSurfaceView v = surface;
        if (v != null) v.queueEvent(r);
    }

    private static Context localised(Context base, Locale locale) {
        Configuration c = new Configuration(base.getResources().getConfiguration());
        c.setLocale(locale);
        return base.createConfigurationContext(c);
    }

    @Override
    public String text(String key, int language) {
        Context c = language == 0 ? japanese : english;
        int id = c.getResources().getIdentifier(key, "string", c.getPackageName());
        return id == 0 ? null : c.getString(id);
    }

    @Override
    public int playerLanguage() {
        return activity.getResources().getConfiguration().getLocales().get(0).getLanguage().equals("ja") ? 0 : 1;
    }

    @Override
    public boolean online() {
        ConnectivityManager cm = (ConnectivityManager) activity.getSystemService(Context.CONNECTIVITY_SERVICE);
        NetworkInfo info = cm == null ? null : cm.getActiveNetworkInfo();
        return info != null && info.isConnected();
    }

    @Override
    public void openLink(String url) { activity.runOnUiThread(() -> AndroidIntents.open(activity, url)); }

    @Override
    public void share(String text, String imagePath) {
        activity.runOnUiThread(() -> AndroidIntents.share(activity, text, imagePath));
    }

    @Override
    public void scheduleNotice(int seconds, String text) { AndroidNotices.schedule(activity, seconds, text); }

    @Override
    public void cancelNotice() { AndroidNotices.cancel(activity); }

    @Override
    public void askQuit() {
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                                         .setMessage(R.string.quit_question)
                                         .setPositiveButton(R.string.quit_yes,
                                                            (d, w) -> onGlThread(ActivityBase::NativeCallExit))
                                         .setNegativeButton(R.string.quit_no, null)
                                         .show());
    }

    @Override
    public boolean isInstalled(String packageName) {
        try {
            activity.getPackageManager().getPackageInfo(packageName, 0);
            return true;
        } catch (PackageManager.NameNotFoundException e) {
            return false;
        }
    }

    @Override
    public String contentServer() {
        int id = activity.getResources().getIdentifier("pennow_content_server", "string", activity.getPackageName());
        return id == 0 ? null : activity.getString(id);
    }

    @Override
    public String cachesPath() { return activity.getCacheDir().getPath(); }

    @Override
    public String externalSavePath() {
        File dir = activity.getExternalFilesDir(null);
        return dir == null ? null : dir.getPath();
    }

    @Override
    public void adCall(String what) { Log.i("pennow", what); }
}
