package jp.co.quorvane.commonlib.engine;

/**
 * What the host classes (ActivityBase, AdActivity) need from their platform beyond the engine's
 * adapters, one method per Android API they touch: localised texts (Resources), links and
 * sharing (Intents), notices (AlarmManager and notifications), the quit question (a dialog), the
 * network state, installed apps (PackageManager), ads and analytics. A phone implements them in
 * thin adapter classes; the test host with the JDK.
 */
public interface HostServices {
    /** The text of {@code key} in {@code language} (0 Japanese, 1 English); null when there is none. */
    String text(String key, int language);

    /** The player's language: 0 Japanese, 1 English. */
    int playerLanguage();

    boolean online();

    /** Opens an http or https address in the system's browser. */
    void openLink(String url);

    /** The share sheet with a text and a picture file (either may be null). */
    void share(String text, String imagePath);

    void scheduleNotice(int seconds, String text);

    void cancelNotice();

    /** Asks whether to quit; a yes calls ActivityBase.NativeCallExit on the GL thread. */
    void askQuit();

    boolean isInstalled(String packageName);

    /** The content server's base address (from the app's resources), or null for none. */
    String contentServer();

    /** The downloads' folder (getCacheDir on a phone). */
    String cachesPath();

    /** Where copies of the save go outside the app's own files; null when there is none. */
    String externalSavePath();

    /** Banner, icon and pop-up ads and analytics: one line each, as the app has no ad network. */
    void adCall(String what);
}
