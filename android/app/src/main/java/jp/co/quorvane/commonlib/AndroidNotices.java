package jp.co.quorvane.commonlib;

import android.app.AlarmManager;
import android.app.Notification;
import android.app.NotificationChannel;
import android.app.NotificationManager;
import android.app.PendingIntent;
import android.content.BroadcastReceiver;
import android.content.Context;
import android.content.Intent;
import android.os.Build;
import android.os.SystemClock;
import jp.co.quorvane.pennow.R;

/** The game's reminder: one alarm, replaced by each new one, that posts a notification opening the game. */
final class AndroidNotices {
    private AndroidNotices() {}

    private static final String CHANNEL = "reminders";
    private static final String EXTRA_TEXT = "text";

    private static PendingIntent alarm(Context c, String text) {
        Intent i = new Intent(c, Receiver.class);
        if (text != null) i.putExtra(EXTRA_TEXT, text);
        return PendingIntent.getBroadcast(c, 0, i, PendingIntent.FLAG_UPDATE_CURRENT | PendingIntent.FLAG_IMMUTABLE);
    }

    static void schedule(Context c, int seconds, String text) {
        AlarmManager am = (AlarmManager) c.getSystemService(Context.ALARM_SERVICE);
        if (am == null) return;
        am.set(AlarmManager.ELAPSED_REALTIME, SystemClock.elapsedRealtime() + seconds * 1000L, alarm(c, text));
    }

    static void cancel(Context c) {
        AlarmManager am = (AlarmManager) c.getSystemService(Context.ALARM_SERVICE);
        if (am != null) am.cancel(alarm(c, null));
    }

    /** Posts the reminder when its alarm goes off. */
    public static final class Receiver extends BroadcastReceiver {
        @Override
        public void onReceive(Context c, Intent intent) {
            NotificationManager nm = (NotificationManager) c.getSystemService(Context.NOTIFICATION_SERVICE);
            if (nm == null) return;
            Notification.Builder b;
            if (Build.VERSION.SDK_INT >= 26) {
                nm.createNotificationChannel(new NotificationChannel(CHANNEL, c.getString(R.string.notice_channel),
                                                                     NotificationManager.IMPORTANCE_DEFAULT));
                b = new Notification.Builder(c, CHANNEL);
            } else {
                b = new Notification.Builder(c);
            }
            Intent open = new Intent(c, PennowActivity.class).addFlags(Intent.FLAG_ACTIVITY_NEW_TASK);
            b.setSmallIcon(android.R.drawable.ic_dialog_info)
                .setContentTitle(c.getString(R.string.app_name))
                .setContentText(intent.getStringExtra(EXTRA_TEXT))
                .setAutoCancel(true)
                .setContentIntent(PendingIntent.getActivity(c, 0, open, PendingIntent.FLAG_IMMUTABLE));
            nm.notify(1, b.build());
        }
    }
}
