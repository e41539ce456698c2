package jp.co.quorvane.commonlib.engine;

import java.io.IOException;
import java.io.InputStream;

/** The app's packaged files by name ("hd/main.png"): AssetManager on a phone, a folder in the test host. */
public interface AssetSource {
    /** The file's bytes; null when it is missing or larger than {@code maxBytes}. */
    byte[] read(String name, long maxBytes);

    boolean exists(String name);

    /** The names in a folder (no paths); empty when there is none. */
    String[] list(String folder);

    /** Reads at most {@code maxBytes} (and one more, to see the end); null when there is more. */
    static byte[] readLimited(InputStream in, long maxBytes) throws IOException {
        java.io.ByteArrayOutputStream out = new java.io.ByteArrayOutputStream();
        byte[] chunk = new byte[65536];
        for (int n; (n = in.read(chunk)) >= 0;) {
            if (out.size() + (long) n > maxBytes) return null;
            out.write(chunk, 0, n);
        }
        return out.toByteArray();
    }

    /** A name that stays inside the packaged files: relative, no "..", no empty parts. */
    static boolean isSafeName(String name) {
        if (name == null || name.isEmpty() || name.startsWith("/") || name.endsWith("/")) return false;
        for (String part : name.split("/", -1))
            if (part.isEmpty() || part.equals("..") || part.equals(".")) return false;
        return true;
    }
}
