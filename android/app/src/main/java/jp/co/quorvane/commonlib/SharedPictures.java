package jp.co.quorvane.commonlib;

import android.content.ContentProvider;
import android.content.ContentValues;
import android.database.Cursor;
import android.net.Uri;
import android.os.ParcelFileDescriptor;
import java.io.File;
import java.io.FileNotFoundException;

/** Hands the game's screenshot (a file in its own files folder) to the share sheet, read-only. */
public final class SharedPictures extends ContentProvider {
    static final String AUTHORITY = "jp.co.quorvane.pennow.pictures";

    static Uri uriOf(String name) { return Uri.parse("content://" + AUTHORITY + "/" + Uri.encode(name)); }

    @Override
    public boolean onCreate() { return true; }

    @Override
    public ParcelFileDescriptor openFile(Uri uri, String mode) throws FileNotFoundException {
        String name = uri.getLastPathSegment();
        // Only a plain file name of the game's own folder, never a path.
        if (name == null || !mode.equals("r") || name.contains("/") || name.startsWith(".") || !name.endsWith(".png"))
            throw new FileNotFoundException(String.valueOf(uri));
        File file = new File(getContext().getFilesDir(), name);
        return ParcelFileDescriptor.open(file, ParcelFileDescriptor.MODE_READ_ONLY);
    }

    @Override
    public String getType(Uri uri) { return "image/png"; }

    @Override
    public Cursor query(Uri uri, String[] projection, String selection, String[] args, String sort) { return null; }

    @Override
    public Uri insert(Uri uri, ContentValues values) { return null; }

    @Override
    public int delete(Uri uri, String selection, String[] args) { return 0; }

    @Override
    public int update(Uri uri, ContentValues values, String selection, String[] args) { return 0; }
}
