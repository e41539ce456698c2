package jp.co.quorvane.commonlib.engine;

import java.io.IOException;
import java.io.InputStream;
import java.io.ByteArrayOutputStream;
import java.net.ConnectException;
import java.net.HttpURLConnection;
import java.net.MalformedURLException;
import java.net.NoRouteToHostException;
import java.net.Proxy;
import java.net.SocketTimeoutException;
import java.net.URI;
import java.net.URL;
import java.net.UnknownHostException;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.RejectedExecutionException;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.ScheduledFuture;
import java.util.concurrent.TimeUnit;

/**
 * GET over HTTP and HTTPS with java.net.HttpURLConnection (the same API on a phone and in a JDK)
 * on worker threads, for the library's HTTP client: its connect and whole-request time-outs, its
 * body limit and redirect limit, and cancellation. Every request is answered exactly once
 * through the sink, from a worker thread, unless it was cancelled first.
 */
public final class HttpFetcher {
    /** The library's error kinds, numbered as its HttpResponse::Error. */
    public static final int NONE = 0, HTTP_STATUS = 1, UNSUPPORTED = 2, CONNECT = 3, TIMEOUT = 4, TOO_LARGE = 5,
                            TOO_MANY_REDIRECTS = 6, TRANSFER = 7;

    /** Where the answers go: status 0 when there was none, body null when none came. */
    public interface Sink {
        void done(long key, int status, byte[] body, int error, String text);
    }

    private static final int MAX_WORKERS = 4;

    private final Sink sink;
    private final ExecutorService workers = Executors.newFixedThreadPool(MAX_WORKERS, r -> {
        Thread t = new Thread(r, "pennow-http");
        t.setDaemon(true);
        return t;
    });
    private final ScheduledExecutorService deadlines = Executors.newSingleThreadScheduledExecutor(r -> {
        Thread t = new Thread(r, "pennow-http-deadline");
        t.setDaemon(true);
        return t;
    });
    private final Map<Long, Transfer> inFlight = new ConcurrentHashMap<>();

    public HttpFetcher(Sink sink) { this.sink = sink; }

    private static final class Transfer {
        final long key;
        volatile boolean cancelled, timedOut;
        volatile HttpURLConnection connection;
        ScheduledFuture<?> deadline;

        Transfer(long key) { this.key = key; }
    }

    /** Starts the request; false when the workers are shut down. */
    public boolean start(long key, String url, int connectTimeoutMs, int totalTimeoutMs, long maxBodyBytes,
                         int maxRedirects) {
        Transfer t = new Transfer(key);
        inFlight.put(key, t);
        try {
            workers.execute(() -> run(t, url, connectTimeoutMs, totalTimeoutMs, maxBodyBytes, maxRedirects));
            return true;
        } catch (RejectedExecutionException e) {
            inFlight.remove(key);
            return false;
        }
    }

    /** The request is dropped: its connection closes and no answer comes. */
    public void cancel(long key) {
        Transfer t = inFlight.remove(key);
        if (t == null) return;
        t.cancelled = true;
        HttpURLConnection c = t.connection;
        if (c != null) c.disconnect();
    }

    /** Requests started and not yet answered or cancelled. */
    public int pending() { return inFlight.size(); }

    private void answer(Transfer t, int status, byte[] body, int error, String text) {
        if (t.deadline != null) t.deadline.cancel(false);
        // A cancelled request, or one answered already, is not answered (again).
        if (inFlight.remove(t.key) == null || t.cancelled) return;
        sink.done(t.key, status, body, error, text);
    }

    private void run(Transfer t, String address, int connectMs, int totalMs, long maxBytes, int maxRedirects) {
        if (totalMs > 0) {
            // The whole request's limit: the connection is closed under a read that is still going.
            t.deadline = deadlines.schedule(() -> {
                t.timedOut = true;
                HttpURLConnection c = t.connection;
                if (c != null) c.disconnect();
            }, totalMs, TimeUnit.MILLISECONDS);
        }
        long started = System.nanoTime();
        URL url;
        try {
            url = URI.create(address).toURL();
        } catch (IllegalArgumentException | MalformedURLException e) {
            answer(t, 0, null, UNSUPPORTED, "not an address: " + address);
            return;
        }
        int status = 0;
        try {
            for (int redirects = 0;; ++redirects) {
                String scheme = url.getProtocol();
                if (!scheme.equals("http") && !scheme.equals("https")) {
                    answer(t, 0, null, UNSUPPORTED, "only http and https are fetched: " + url);
                    return;
                }
                // A local server is never reached through a proxy.
                boolean loopback = "127.0.0.1".equals(url.getHost()) || "localhost".equals(url.getHost())
                                   || "::1".equals(url.getHost()) || "[::1]".equals(url.getHost());
                HttpURLConnection c = (HttpURLConnection) (loopback ? url.openConnection(Proxy.NO_PROXY)
                                                                    : url.openConnection());
                t.connection = c;
                // The deadline may have passed before there was a connection to close: a
                // disconnect before the connect would not stop it, so stop here.
                if (t.cancelled || t.timedOut || pastDeadline(started, totalMs)) {
                    t.timedOut = !t.cancelled;
                    c.disconnect();
                    break;
                }
                c.setInstanceFollowRedirects(false);
                c.setUseCaches(false);
                c.setRequestProperty("User-Agent", "pennow");
                int left = totalMs > 0 ? Math.max(1, totalMs - (int) ((System.nanoTime() - started) / 1_000_000)) : 0;
                c.setConnectTimeout(connectMs > 0 ? (totalMs > 0 ? Math.min(connectMs, left) : connectMs) : left);
                c.setReadTimeout(left);
                status = c.getResponseCode();
                if (status >= 300 && status < 400 && status != 304 && c.getHeaderField("Location") != null) {
                    if (redirects >= maxRedirects) {
                        c.disconnect();
                        answer(t, status, null, TOO_MANY_REDIRECTS, "more than " + maxRedirects + " redirects");
                        return;
                    }
                    URL next = new URL(url, c.getHeaderField("Location"));
                    c.disconnect();
                    url = next;
                    continue;
                }
                long declared = c.getContentLengthLong();
                if (declared > maxBytes) {
                    c.disconnect();
                    answer(t, status, null, TOO_LARGE, tooLarge(maxBytes));
                    return;
                }
                InputStream in = status >= 400 ? c.getErrorStream() : c.getInputStream();
                ByteArrayOutputStream body = new ByteArrayOutputStream();
                if (in != null) {
                    try (InputStream s = in) {
                        byte[] chunk = new byte[16384];
                        for (int n; (n = s.read(chunk)) >= 0;) {
                            // A chunked answer has no length to check up front.
                            if (body.size() + (long) n > maxBytes) {
                                c.disconnect();
                                answer(t, status, null, TOO_LARGE, tooLarge(maxBytes));
                                return;
                            }
                            body.write(chunk, 0, n);
                            // A body that trickles in never lets a read time out, and a
                            // disconnect from the deadline's thread need not end a read under
                            // way: the whole request's limit is also checked between reads.
                            if (t.cancelled || t.timedOut || pastDeadline(started, totalMs)) {
                                t.timedOut = !t.cancelled;
                                c.disconnect();
                                break;
                            }
                        }
                    }
                }
                c.disconnect();
                if (t.timedOut) break;
                boolean ok = status >= 200 && status <= 299;
                answer(t, status, body.toByteArray(), ok ? NONE : HTTP_STATUS, ok ? "" : "HTTP status " + status);
                return;
            }
        } catch (SocketTimeoutException e) {
            answer(t, status, null, TIMEOUT, "timed out: " + e.getMessage());
            return;
        } catch (ConnectException | UnknownHostException | NoRouteToHostException e) {
            answer(t, 0, null, t.timedOut ? TIMEOUT : CONNECT, "cannot reach " + address + ": " + e.getMessage());
            return;
        } catch (IOException | RuntimeException e) {
            if (!t.timedOut) {
                answer(t, status, null, TRANSFER, String.valueOf(e.getMessage()));
                return;
            }
        }
        answer(t, status, null, TIMEOUT, "timed out after " + totalMs + " ms");
    }

    private static boolean pastDeadline(long startedNanos, int totalMs) {
        return totalMs > 0 && System.nanoTime() - startedNanos >= totalMs * 1_000_000L;
    }

    private static String tooLarge(long maxBytes) { return "the body is over the limit of " + maxBytes + " bytes"; }
}
