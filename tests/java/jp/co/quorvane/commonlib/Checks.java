package jp.co.quorvane.commonlib;

import java.util.Objects;

/** What the Java test hosts report with: one line per failed check, and their count at the end. */
final class Checks {
    private static int failures = 0;

    private Checks() {}

    static void check(String what, boolean ok) {
        if (!ok) fail(what);
    }

    static void expect(String what, Object want, Object got) {
        if (!Objects.equals(want, got)) fail(what + ": expected " + show(want) + ", got " + show(got));
    }

    static void fail(String message) {
        ++failures;
        System.out.println("FAIL " + message);
    }

    static int failures() { return failures; }

    /** Prints the outcome after {@code prefix}; a failed check ends the process with status 1. */
    static void finish(String prefix, String passed) {
        if (failures > 0) {
            System.out.println(prefix + failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println(prefix + passed);
    }

    static String show(Object o) { return o instanceof String ? "\"" + o + "\"" : String.valueOf(o); }

    /** A system property the run cannot do without; status 2 when it is missing. */
    static String property(String name) {
        String value = System.getProperty(name);
        if (value == null) {
            System.out.println("FAIL missing system property " + name);
            System.exit(2);
        }
        return value;
    }
}
