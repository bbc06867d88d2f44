#!/usr/bin/env python3
"""The cleaning benchmarks' rounds, run by scripts/bench under Wine's environment.

Lays out every tree from the Unix side (plain files and folders, which is
what they are: filling a folder of 100,000 entries through Wine grows with
the square of its size, here it takes seconds), and has cleaning_bench.exe
take one measurement per start. Each runner gets a fresh, identical tree;
the rounds are taken in turn, every runner once per round, so that a change
in the machine's load meets all of them, and each figure is the median of
its rounds. With --before, an older ORVCleanC.exe is measured in the same
rounds beside the current one.

A tree that needed read-only files would lay them out without the owner's
write permission, and hidden or system files with Wine's "user.DOSATTRIB"
extended attribute; these trees need neither.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys


def windows_path(unix_path, drive_c):
    """The path Wine's programs see: C: for the prefix's drive_c, else Z:."""
    unix_path = os.path.abspath(unix_path)
    if unix_path.startswith(drive_c + os.sep):
        return "C:\\" + unix_path[len(drive_c) + 1 :].replace("/", "\\")
    return "Z:" + unix_path.replace("/", "\\")


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def lay_out_tree(data, files, register):
    """A realistic mix: account files of listed and unlisted accounts, stale
    and foreign files, empty files, text files, subfolders of four files,
    and a BACKUP holding a tenth of the files."""
    os.makedirs(os.path.join(data, "BACKUP"))
    write(os.path.join(data, "ORVW.AVS"), register)
    made = 0
    i = 0
    while made < files:
        folder = os.path.join(data, "BACKUP") if i % 10 == 9 else data
        kind = i % 8
        if kind == 0:
            name = "C%07d.DBF" % (i % 10000)  # listed account
        elif kind == 1:
            name = "5%07d.DAT" % (i % 10000)  # listed account
        elif kind == 2:
            name = "C%07d.DBF" % (5000000 + i)  # unlisted
        elif kind == 3:
            name = "scan%06d.jpg" % i  # foreign
        elif kind == 4:
            name = "NOTE%06d.TXT" % i  # text, kept
        elif kind == 5:
            name = "%08d.LOG" % (20000000 + i)  # unlisted
        elif kind == 6:
            name = "ABCD%04d.IMO" % (i % 10000)  # not digits, kept
        else:
            name = "old%06d.v6" % i  # stale
        if i % 97 == 0:
            write(os.path.join(folder, name), b"")
            made += 1
        elif i % 50 == 7:
            # Every fiftieth entry is a subfolder with a few files of its own.
            sub = os.path.join(folder, "sub%06d" % i)
            k = 0
            while k < 4 and made < files:
                if k == 0:
                    os.mkdir(sub)
                write(os.path.join(sub, "f%d.dat" % k), b"x")
                k += 1
                made += 1
        else:
            write(os.path.join(folder, name), b"x")
            made += 1
        i += 1


def lay_out_chain(data, levels, register):
    """A chain of nested folders below data's subfolder "chain", each level
    holding one file; made through the folder above, so that no path grows."""
    os.makedirs(data)
    write(os.path.join(data, "ORVW.AVS"), register)
    os.mkdir(os.path.join(data, "chain"))
    level = os.open(os.path.join(data, "chain"), os.O_RDONLY | os.O_DIRECTORY)
    for _ in range(levels):
        f = os.open("f.dat", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644, dir_fd=level)
        os.write(f, b"x")
        os.close(f)
        os.mkdir("d", dir_fd=level)
        below = os.open("d", os.O_RDONLY | os.O_DIRECTORY, dir_fd=level)
        os.close(level)
        level = below
    os.close(level)


def left(path):
    """What a run left of a tree: every path below it, sorted."""
    paths = []
    for folder, folders, files in os.walk(path):
        for name in folders + files:
            paths.append(os.path.relpath(os.path.join(folder, name), path))
    return sorted(paths)


# How long "rd /s /q" may take before it is stopped.
RD_LIMIT_SECONDS = 120


def remove(path):
    # rm, not shutil: a chain of 1,000 levels is deeper than Python recurses.
    subprocess.run(["rm", "-rf", "--", path], check=True)


class Bench:
    def __init__(self, args):
        self.work = os.path.abspath(args.work)
        self.drive_c = os.path.abspath(args.drive_c)
        self.bench_exe = args.bench_exe
        self.rounds = args.rounds
        self.programs = [("now", args.current)]
        if args.before:
            self.programs.insert(0, ("before", args.before))
        self.left = {}
        remove(self.work)
        os.makedirs(self.work)
        register_file = os.path.join(self.work, "ORVW.AVS")
        self.measure("register", register_file)
        with open(register_file, "rb") as f:
            self.register = f.read()

    def win(self, path):
        return windows_path(path, self.drive_c)

    def measure(self, what, path):
        """One start of cleaning_bench.exe; its "name value" lines."""
        done = subprocess.run(
            ["wine", self.bench_exe, what, self.win(path) if what != "run" else path],
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            check=False,
        )
        figures = {}
        for line in done.stdout.decode("utf-8", "replace").splitlines():
            parts = line.split()
            if len(parts) == 2:
                figures[parts[0]] = float(parts[1])
        # rd stopped at its limit is a figure; any other failure is not.
        timed_out = what == "rd" and figures.get("seconds", 0) < 0
        if not timed_out and (done.returncode != 0 or figures.get("seconds", 0) < 0):
            sys.exit("FAILED: cleaning_bench %s %s ended with status %d" % (what, path, done.returncode))
        return figures

    def console(self, program, data, *options):
        command = '"%s" --data-folder "%s" %s' % (self.win(program), self.win(data), " ".join(options))
        figures = self.measure("run", command)
        if figures["status"] != 0:
            sys.exit("FAILED: %s ended with status %d" % (command, figures["status"]))
        return figures["seconds"]

    def peak_kib(self, program, data, *options):
        """The peak resident memory of one run, as Linux counts the Wine
        process that runs it (Wine's own share is the same for every run)."""
        process = subprocess.Popen(
            ["wine", program, "--data-folder", self.win(data)] + list(options),
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
        if process.returncode != 0:
            sys.exit("FAILED: %s %s ended with status %d" % (program, options, process.returncode))
        return usage.ru_maxrss

    def same_left(self, runner, tree, lay_out, size):
        """Fails unless every runner left the same of the same tree."""
        seen = left(tree)
        key = (lay_out, size)
        if self.left.setdefault(key, (runner, seen))[1] != seen:
            sys.exit("FAILED: %s left other entries of the tree than %s" % (runner, self.left[key][0]))

    def fresh(self, name, lay_out, size):
        path = os.path.join(self.work, name)
        remove(path)
        lay_out(path, size, self.register)
        return path

    def rounds_of(self, runners):
        """Each runner once per round, in turn; the median of each."""
        times = {name: [] for name, _ in runners}
        for _ in range(self.rounds):
            for name, run in runners:
                times[name].append(run())
        return {name: statistics.median(values) for name, values in times.items()}

    def preview(self, entries):
        tree = self.fresh("preview", lay_out_tree, entries)
        runners = [("listing", lambda: self.measure("listing", tree)["seconds"])]
        for name, program in self.programs:
            runners.append((name, lambda p=program: self.console(p, tree, "--summary")))
        medians = self.rounds_of(runners)
        floor = medians["listing"]
        print("preview (--summary), %d entries: listing floor %.2f s (a listing of every folder, "
              "an attribute lookup per file)" % (entries, floor))
        for name, _ in self.programs:
            print("  %-6s %7.2f s; ratio to the listing floor %5.2f (target <= 2)"
                  % (name, medians[name], medians[name] / floor))
        for name, program in self.programs:
            text = self.peak_kib(program, tree)
            json = self.peak_kib(program, tree, "--json")
            print("  %-6s peak memory: text preview %7.1f MiB, --json %7.1f MiB (%+.1f MiB)"
                  % (name, text / 1024, json / 1024, (json - text) / 1024))
        remove(tree)

    def clean(self, entries, window, rd):
        def tree_run(name, run):
            def go():
                tree = self.fresh("clean", lay_out_tree, entries)
                seconds = run(tree)
                self.same_left(name, tree, lay_out_tree, entries)
                remove(tree)
                return seconds
            return go

        runners = [
            ("described", tree_run("the described work", lambda t: self.measure("described", t)["seconds"])),
            ("bare", tree_run("the bare work", lambda t: self.measure("bare", t)["seconds"])),
        ]
        for name, program in self.programs:
            runners.append((name, tree_run(name, lambda t, p=program: self.console(p, t, "--clean", "--yes"))))
        peaks = []
        if window:
            def window_run(tree):
                figures = self.measure("window", tree)
                peaks.append(figures["peak_kib"])
                return figures["seconds"]
            runners.append(("window", tree_run("the window's run", window_run)))
        medians = self.rounds_of(runners)
        described, bare = medians["described"], medians["bare"]
        print("clean --yes, %d entries: described work %.2f s (listing, size lookup per file, "
              "attribute clear and deletion per entry that goes), bare work %.2f s (listing, "
              "deletion)" % (entries, described, bare))
        for name, _ in self.programs:
            print("  %-6s %7.2f s; ratio to the described work %5.2f (target <= 1.0), "
                  "to the bare work %5.2f (target <= 1.5)"
                  % (name, medians[name], medians[name] / described, medians[name] / bare))
        if window:
            print("  the window's run after its Yes (now): %.2f s; ratio to the described work "
                  "%.2f; peak memory %.1f MiB" % (medians["window"], medians["window"] / described,
                                                  max(peaks) / 1024))
        if rd:
            # rd takes the data folder too: nothing is left to compare.
            tree = self.fresh("clean", lay_out_tree, entries)
            seconds = self.measure("rd", tree)["seconds"]
            remove(tree)
            if seconds < 0:
                print("  rd /s /q over the whole tree (one round): did not end within %d s"
                      % RD_LIMIT_SECONDS)
            else:
                print("  rd /s /q over the whole tree (one round): %.2f s" % seconds)

    def depth(self, levels_list):
        for levels in levels_list:
            def chain_run(name, run):
                def go():
                    data = self.fresh("chain", lay_out_chain, levels)
                    seconds = run(data)
                    self.same_left(name, data, lay_out_chain, levels)
                    remove(data)
                    return seconds
                return go

            runners = [("least", chain_run("the least work", lambda d: self.measure("chain", d)["seconds"]))]
            for name, program in self.programs:
                runners.append((name, chain_run(
                    name, lambda d, p=program: self.console(p, d, "--clean", "--yes"))))
            medians = self.rounds_of(runners)
            least = medians["least"]
            print("depth, %d levels (a folder and a file each): least work %.2f s" % (levels, least))
            for name, _ in self.programs:
                print("  %-6s ORVCleanC --clean --yes %7.2f s; ratio to the least work %5.2f "
                      "(target <= 1.2)" % (name, medians[name], medians[name] / least))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bench-exe", required=True, help="cleaning_bench.exe (a Unix path)")
    parser.add_argument("--current", required=True, help="the ORVCleanC.exe measured")
    parser.add_argument("--before", help="an older ORVCleanC.exe measured beside it")
    parser.add_argument("--work", required=True, help="a folder for the trees, made anew")
    parser.add_argument("--drive-c", required=True, help="the Unix folder of the prefix's C:")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--only", choices=["preview", "clean", "depth"])
    args = parser.parse_args()
    bench = Bench(args)
    print("the median of %d rounds taken in turn; each runner on a fresh tree laid out from Linux"
          % args.rounds)
    try:
        if args.only in (None, "preview"):
            bench.preview(100000)
        if args.only in (None, "clean"):
            # rd only on the smaller tree: under Wine it took 24 minutes over
            # 100,000 entries.
            bench.clean(20000, window=True, rd=True)
            bench.clean(100000, window=True, rd=False)
        if args.only in (None, "depth"):
            bench.depth([250, 1000])
    finally:
        remove(bench.work)


if __name__ == "__main__":
    main()
