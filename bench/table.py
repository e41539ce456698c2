"""Reads the JSON of every benchmark program and prints the table of measures against their floors.

Each measure names its program, our case and the floor's case (medians of the repetitions), how the
ratio is taken, and the goal. A measure whose cases are missing is printed as not measured.
`table.py --cases PROGRAM` prints the benchmark filter of the cases the table reads from PROGRAM.
"""
import json
import os
import re
import sys

# (measure, program, ours, floor, kind, goal)
# kind "time": ratio = ours / floor, met when <= goal. "speed": ratio = floor / ours, met when >= goal.
# "abs": ours alone in the case's unit, met when <= goal. "speedup": game time over real time, met
# when >= goal; a goal of None is shown for comparison only. "counter": ours and floor are counters of
# one case; ratio = ours / floor; goal is a ratio unless given as a (scale, plus) pair. "anon": the
# program's own peak memory against 1.2 x the atlases + 10 MB. "memory": the resident peak, shown with
# the shared libraries' share and held to no goal.
MEASURES = [
    ("room tick, free play, 30 items, all visitors, bubble (us)", "room_frame_bench", "RoomTick", None, "abs", 2.0),
    ("engine frame, 150 sprites in 3 batches", "render_frame_bench", "EngineFrame", "SdlFloor", "time", 1.05),
    ("MD5 16 B (speed vs OpenSSL)", "md5_bench", "BM_Md5Ours/16", "BM_Md5OpenSSL/16", "speed", 0.9),
    ("MD5 1 KiB (speed vs OpenSSL)", "md5_bench", "BM_Md5Ours/1024", "BM_Md5OpenSSL/1024", "speed", 0.9),
    ("MD5 1 MiB (speed vs OpenSSL)", "md5_bench", "BM_Md5Ours/1048576", "BM_Md5OpenSSL/1048576", "speed", 1.0),
    ("CSettings::Load, 30 items", "save_bench", "BM_Load", "BM_FloorParseFile", "time", 1.5),
    ("CSettings::Save, 30 items", "save_bench", "BM_Save30Items", "BM_FloorWriteFile", "time", 1.3),
    ("start-up to the first room frame, hd", "process_bench", "StartupToRoom", "StartupFloor", "time", 1.2),
    ("peak own memory, headless year, hd (MB)", "process_bench", "PeakMemoryYear/1", None, "anon", None),
    ("peak own memory, headless year, normal (MB)", "process_bench", "PeakMemoryYear/0", None, "anon", None),
    ("peak resident, with the libraries' pages, hd (MB)", "process_bench", "PeakMemoryYear/1", None, "memory", None),
    ("peak resident, with the libraries' pages, normal (MB)", "process_bench", "PeakMemoryYear/0", None, "memory",
     None),
    ("autoplayed year, logic only, data folder in memory (game time / real time)", "process_bench",
     "PlayLogicOnly", None, "speedup", 20000),
    ("autoplayed year, data folder on disk, for comparison (game time / real time)", "process_bench",
     "PlayDataOnDisk", None, "speedup", None),
    ("room frame while both downloads trickle, against no server", "network_frame_bench", "BM_FramesTrickleServer",
     "BM_FramesOffline", "time", 1.2),
    ("property list, 64,000 keys", "plist_bench", "BM_PlistOurs", "BM_PlistPugixml", "time", 2.0),
]


def load(folder):
    runs = {}
    for name in os.listdir(folder):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(folder, name)) as f:
            try:
                data = json.load(f)
            except json.JSONDecodeError:
                continue
        prog = name[: -len(".json")]
        for b in data.get("benchmarks", []):
            base = b.get("run_name", b["name"])
            # Repetitions report a median aggregate; single runs report the run itself.
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            base = base.split("/iterations:")[0].split("/manual_time")[0]
            runs[(prog, base)] = b
    return runs


# Work done on the CPU alone is compared by CPU time, so a busy machine's preemptions do not count;
# saves (fsync) and whole runs of the program by real time.
REAL_TIME_PROGRAMS = {"save_bench", "process_bench", "network_frame_bench"}


def value(b, prog):
    return b["real_time"] if prog in REAL_TIME_PROGRAMS else b["cpu_time"]


def cases_filter(prog):
    """A --benchmark_filter for the cases of `prog` the table reads; empty when it reads none."""
    names = sorted({c for m in MEASURES if m[1] == prog for c in (m[2], m[3]) if c})
    if not names:
        return ""
    return "^(" + "|".join(re.escape(n) for n in names) + ")(/|$)"


def main():
    if sys.argv[1] == "--cases":
        print(cases_filter(sys.argv[2]))
        return
    folder, out = sys.argv[1], sys.argv[2]
    runs = load(folder)
    rows = []
    for measure, prog, ours, floor, kind, goal in MEASURES:
        o = runs.get((prog, ours))
        f = runs.get((prog, floor)) if floor else None
        row = {"measure": measure, "ours": None, "floor": None, "ratio": None, "goal": None, "met": None}
        if o is None or (floor and f is None):
            row["note"] = "not measured"
        elif kind == "abs":
            row.update(ours=value(o, prog), ratio=None, goal=f"<= {goal}", met=value(o, prog) <= goal)
        elif kind == "time":
            r = value(o, prog) / value(f, prog)
            row.update(ours=value(o, prog), floor=value(f, prog), ratio=r, goal=f"<= {goal}x", met=r <= goal)
        elif kind == "speed":
            r = value(f, prog) / value(o, prog)
            row.update(ours=value(o, prog), floor=value(f, prog), ratio=r, goal=f">= {goal}x", met=r >= goal)
        elif kind == "anon":
            peak, atlases = o.get("peak_anon_MB"), o.get("atlases_MB")
            limit = 1.2 * atlases + 10
            row.update(ours=peak, floor=atlases, ratio=peak / atlases, goal=f"<= 1.2x + 10 = {limit:.1f}",
                       met=peak <= limit)
        elif kind == "memory":
            # The resident peak also holds the shared libraries' pages, which no change to the program
            # moves: shown beside the goal's measure, not held to it.
            peak, atlases, libraries = o.get("peak_MB"), o.get("atlases_MB"), o.get("libraries_MB")
            row.update(ours=peak, floor=atlases, ratio=peak / atlases,
                       goal=f"info: libraries {libraries:.1f}" if libraries is not None else "info")
        elif kind == "speedup":
            s = o.get("game_over_real")
            row.update(ours=s, floor=1.0, ratio=s)
            if goal is not None:
                row.update(goal=f">= {goal}x", met=s >= goal)
            # Logic only leaves the disk's flush waits out; without a folder in memory it cannot.
            if o.get("data_in_memory") == 0 and goal is not None:
                row["note"] = "data folder on disk (no tmpfs): " + ("yes" if s >= goal else "NO")
        rows.append(row)

    def fmt(v):
        if v is None:
            return "-"
        if isinstance(v, bool):
            return "yes" if v else "NO"
        return f"{v:.3g}" if abs(v) < 1000 else f"{v:.0f}"

    header = ("measure", "ours", "floor", "ratio", "goal", "met?")
    table = [header] + [
        (r["measure"], fmt(r["ours"]), fmt(r["floor"]), fmt(r["ratio"]), r["goal"] or "-",
         r.get("note") or fmt(r["met"])) for r in rows]
    widths = [max(len(str(line[i])) for line in table) for i in range(len(header))]
    for line in table:
        print("  ".join(str(c).ljust(w) for c, w in zip(line, widths)).rstrip())
    print("times: medians in each case's unit (CPU time; real time for saves and whole runs); memory in MB")
    with open(out, "w") as f:
        json.dump(rows, f, indent=2)


if __name__ == "__main__":
    main()
