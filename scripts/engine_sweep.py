#!/usr/bin/env python3
"""Asks M.U.G.E.N 1.0 what it does with single changes to the sample character,
and records its answers in the verdict tables of tests/interface/data/engine/.

A developer's tool, run by hand: the suite never runs the engine, it reads the
tables. Each table row is one change to a copy of the sample character:

| file | from | old | new | mark | engine | words | checker |

  file     the file of the sample character that is changed (kfm.cns, kfm.def...)
  from     the change looks from the first line whose text, blanks trimmed,
           begins with this (empty: the start of the file)
  old      the first line from there that begins with this is replaced; several
           consecutive lines are written with "\\n" between them; empty: the
           new lines are inserted right after the "from" line
  new      the lines that take its place, "\\n" between them; "(none)" deletes
  mark     where the checker's mark belongs: the first line from "from" on, in
           the changed file, that begins with this (empty: the first new line,
           or the "from" line when the change deletes)
  engine   loads | refuses | crashes | quits | stops  (filled in by this tool)
  words    what the engine's error box says, its lines joined by " / "
  checker  the mark the checker must show: error | warning | none

In a cell "\\|" is a "|" and "{U+3000}" any character by its code. A row
whose engine cell is empty is asked; the others are kept as they are.

    scripts/engine_sweep.py run TABLE.md [--batch N]   # asks the engine the empty rows
    scripts/engine_sweep.py verify TABLE.md            # asks again about the rows that load
    scripts/engine_sweep.py check TABLE.md             # every row applies to the sample
    scripts/engine_sweep.py make TABLE.md ROW FOLDER   # writes the copy of one row (1-based)

Rows whose changes lie in different sections and lines are asked together: a
copy that loads answers for all of them; a refusal names its state or file in
the box, which picks out the row, else the candidates are halved until each
answer belongs to one row. Changes in one file are assumed independent, as
they are when they touch separate controllers.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLE = os.path.join(ROOT, "..", "shared", "testdata", "mugen", "chars", "kfm")
ENGINE_CHECK = os.path.join(ROOT, "..", "shared", "tools", "engine-check")
COLUMNS = ["file", "from", "old", "new", "mark", "engine", "words", "checker"]
VERDICTS = {"loads", "refuses", "crashes", "quits", "stops"}


# ------------------------------------------------------------------ cells

def unescape(cell):
    cell = cell.replace("\\|", "|")
    return re.sub(r"\{U\+([0-9A-Fa-f]{4,6})\}", lambda m: chr(int(m.group(1), 16)), cell)


def escape(text):
    out = []
    for c in text.replace("|", "\\|"):
        out.append(c if c == "\t" or (0x20 <= ord(c) < 0x7F) or c.isalpha() else "{U+%04X}" % ord(c))
    return "".join(out)


def split_row(line):
    cells, cell, i = [], "", 1
    body = line.strip()
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body) and body[i + 1] == "|":
            cell += "\\|"
            i += 2
            continue
        if c == "|":
            cells.append(cell.strip())
            cell = ""
        else:
            cell += c
        i += 1
    return cells


class Table:
    def __init__(self, path):
        self.path = path
        self.head, self.rows, self.tail = [], [], []
        seen_header = False
        for line in open(path, encoding="utf-8").read().split("\n"):
            if line.startswith("|") and not seen_header:
                cells = split_row(line)
                if [c.lower() for c in cells] == COLUMNS:
                    seen_header = True
                    self.head.append(line)
                    continue
            if seen_header and line.startswith("|"):
                if re.match(r"^\|[-| ]+\|$", line.strip()):
                    self.head.append(line)
                    continue
                cells = split_row(line)
                if len(cells) != len(COLUMNS):
                    sys.exit("%s: a row of %d cells: %s" % (path, len(cells), line))
                self.rows.append(dict(zip(COLUMNS, cells)))
            elif seen_header and self.rows:
                self.tail.append(line)
            else:
                self.head.append(line)
        if not seen_header:
            sys.exit("%s: no table with the columns %s" % (path, " | ".join(COLUMNS)))
        self.lock = threading.Lock()

    def save(self):
        with self.lock:
            lines = list(self.head)
            for row in self.rows:
                lines.append("| " + " | ".join(row[c] for c in COLUMNS) + " |")
            lines += self.tail
            folder = os.path.dirname(os.path.abspath(self.path))
            fd, temp = tempfile.mkstemp(dir=folder, prefix=".sweep-")
            with os.fdopen(fd, "w", encoding="utf-8") as out:
                out.write("\n".join(lines))
                out.flush()
                os.fsync(out.fileno())
            os.replace(temp, self.path)


# ------------------------------------------------------------------ changes

class SampleFile:
    """One text file of the sample: its lines, line ending and byte-order mark."""

    def __init__(self, path):
        raw = open(path, "rb").read()
        self.bom = raw.startswith(b"\xef\xbb\xbf")
        if self.bom:
            raw = raw[3:]
        self.ending = "\r\n" if b"\r\n" in raw else "\n"
        self.lines = raw.decode("utf-8", errors="surrogateescape").split(self.ending)

    def bytes_of(self, lines):
        out = self.ending.join(lines).encode("utf-8", errors="surrogateescape")
        return (b"\xef\xbb\xbf" + out) if self.bom else out


def begins(line, text):
    return line.strip().startswith(text)


class Change:
    """A row resolved against the unchanged file: lines [at, at + count) become new."""

    def __init__(self, row, sample):
        self.row = row
        self.file = unescape(row["file"])
        lines = sample.lines
        anchor = unescape(row["from"])
        start = 0
        if anchor:
            while start < len(lines) and not begins(lines[start], anchor):
                start += 1
            if start == len(lines):
                raise ValueError("no line begins with %r" % anchor)
        old = unescape(row["old"])
        new = unescape(row["new"])
        self.new = [] if new == "(none)" else new.split("\\n")
        if old:
            parts = old.split("\\n")
            at = start
            while at < len(lines) and not all(at + i < len(lines) and begins(lines[at + i], p)
                                             for i, p in enumerate(parts)):
                at += 1
            if at == len(lines):
                raise ValueError("no line from %r on begins with %r" % (anchor, old))
            if anchor.startswith("["):
                for line in lines[start + 1:at]:
                    if line.lstrip().startswith("["):
                        raise ValueError("%r lies beyond the section %r" % (old, anchor))
            self.at, self.count = at, len(parts)
        else:
            if not anchor:
                raise ValueError("an insertion needs a line to follow")
            self.at, self.count = start + 1, 0
        # The section the change lies in: the nearest header line above it.
        header = self.at - 1 if self.count == 0 else self.at
        while header >= 0 and not lines[header].lstrip().startswith("["):
            header -= 1
        self.header = lines[header].strip().split(";")[0].strip() if header >= 0 else ""
        self.header_line = header
        # The headers a refusal may name: the section's, and any the change adds.
        self.headers = [self.header] if self.header else []
        self.headers += [l.strip().split(";")[0].strip() for l in self.new if l.lstrip().startswith("[")]
        # A change that removes or alters a header moves lines between
        # sections: it is asked alone. Adding whole sections is not.
        self.structural = any(l.lstrip().startswith("[") and l not in self.new
                              for l in lines[self.at:self.at + self.count])

    def key(self):
        return (self.file.lower(), self.header_line)


def apply(changes, folder):
    """Writes the sample with every change into folder (a fresh copy)."""
    shutil.copytree(SAMPLE, folder)
    for path in os.listdir(folder):
        os.chmod(os.path.join(folder, path), 0o644)
    by_file = {}
    for change in changes:
        by_file.setdefault(change.file, []).append(change)
    for name, group in by_file.items():
        sample = SampleFile(os.path.join(SAMPLE, name))
        lines = list(sample.lines)
        for change in sorted(group, key=lambda c: c.at, reverse=True):
            lines[change.at:change.at + change.count] = change.new
        with open(os.path.join(folder, name), "wb") as out:
            out.write(sample.bytes_of(lines))


def resolve(table):
    samples, changes = {}, []
    for index, row in enumerate(table.rows):
        name = unescape(row["file"])
        if name not in samples:
            samples[name] = SampleFile(os.path.join(SAMPLE, name))
        try:
            changes.append(Change(row, samples[name]))
        except ValueError as error:
            sys.exit("%s row %d: %s" % (table.path, index + 1, error))
    return changes


# ------------------------------------------------------------------ the engine

# How long a copy has to show its error box before it counts as loading. The
# engine takes a few seconds on a quiet machine; a busy one needs the margin.
SECONDS = 20


def ask(changes, work):
    """Runs the engine on one copy holding every change; returns (verdict, words)."""
    folder = tempfile.mkdtemp(dir=work)
    copy = os.path.join(folder, "kfm")
    apply(changes, copy)
    result = subprocess.run([ENGINE_CHECK, "--seconds", str(SECONDS), os.path.join(copy, "kfm.def")],
                            capture_output=True, text=True)
    shutil.rmtree(folder, ignore_errors=True)
    out = result.stdout
    verdict = re.search(r"^engine: (.*)$", out, re.M)
    if not verdict:
        raise RuntimeError("engine-check said nothing: " + (result.stderr or out)[-400:])
    said = verdict.group(1)
    words = []
    for line in re.findall(r"^box: (.*)$", out, re.M):
        line = re.sub(r"^Error message:\s*", "", line.strip())
        if line and not re.match(r"^Error loading (chars/|p[1l]\b)", line):
            words.append(line)
    if said.startswith("loads"):
        kind = "loads"
    elif said.startswith("refuses"):
        kind = "refuses"
    elif said.startswith("crashes"):
        kind = "crashes"
    elif "quit" in said:
        kind = "quits"
    elif said.startswith("stops"):
        kind = "stops"
    else:
        raise RuntimeError("engine-check could not run the engine: " + out[-400:])
    return kind, " / ".join(words)


def normal(text):
    return re.sub(r"\s+", "", text.lower())


def candidates(batch, words):
    said = normal(words)
    named = [c for c in batch if any(normal(h) in said for h in c.headers)]
    if named:
        return named
    files = [c for c in batch if normal(c.file) in said]
    return files or list(batch)


def record(change, kind, words):
    row = change.row
    row["engine"] = kind
    row["words"] = escape(words)
    if kind != "loads":
        row["checker"] = "error"
    elif row["checker"] not in ("warning", "none"):
        row["checker"] = "none"


def batches_of(changes, size):
    """Structural changes go alone; the others one to a section."""
    batches = [[c] for c in changes if c.structural]
    rest = [c for c in changes if not c.structural]
    while rest:
        batch, keys, kept = [], set(), []
        for c in rest:
            if len(batch) < size and c.key() not in keys:
                batch.append(c)
                keys.add(c.key())
            else:
                kept.append(c)
        batches.append(batch)
        rest = kept
    return batches


def sweep(table, changes, size, work):
    pending = [c for c in changes if c.row["engine"] not in VERDICTS]
    print("%s: %d rows to ask" % (table.path, len(pending)))
    queue = batches_of(pending, size)
    done = [0]
    cond = threading.Condition()
    running = [0]

    def settle(batch):
        kind, words = ask(batch, work)
        more = []
        if kind == "loads":
            for c in batch:
                record(c, kind, words)
        elif len(batch) == 1:
            record(batch[0], kind, words)
        else:
            found = candidates(batch, words) if kind == "refuses" else list(batch)
            if len(found) == 1:
                record(found[0], kind, words)
                more.append([c for c in batch if c is not found[0]])
            else:
                half = found[:len(found) // 2]
                more.append(half)
                more.append([c for c in batch if c not in half])
        table.save()
        return [b for b in more if b]

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        futures = set()
        while queue or futures:
            while queue and len(futures) < 4:
                futures.add(pool.submit(settle, queue.pop(0)))
            finished, futures = concurrent.futures.wait(futures, return_when=concurrent.futures.FIRST_COMPLETED)
            for f in finished:
                queue += f.result()
            left = sum(1 for c in changes if c.row["engine"] not in VERDICTS)
            print("  %d rows left" % left, flush=True)
    return table


def verify(table, changes, size, work):
    """Asks again about the rows recorded as loading, many to a copy, and
    prints every row whose answer is not what the table says."""
    loads = [c for c in changes if c.row["engine"] == "loads"]
    print("%s: %d loading rows to ask again" % (table.path, len(loads)))
    wrong = []
    lock = threading.Lock()

    def settle(batch):
        kind, words = ask(batch, work)
        if kind == "loads":
            return []
        if len(batch) == 1:
            with lock:
                wrong.append((batch[0], kind, words))
            return []
        found = candidates(batch, words) if kind == "refuses" else list(batch)
        if len(found) == 1:
            with lock:
                wrong.append((found[0], kind, words))
            return [[c for c in batch if c is not found[0]]]
        half = found[:len(found) // 2]
        return [half, [c for c in batch if c not in half]]

    queue = batches_of(loads, size)
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        futures = set()
        while queue or futures:
            while queue and len(futures) < 4:
                futures.add(pool.submit(settle, queue.pop(0)))
            finished, futures = concurrent.futures.wait(futures, return_when=concurrent.futures.FIRST_COMPLETED)
            for f in finished:
                queue += [b for b in f.result() if b]
    for change, kind, words in wrong:
        print("row %d: recorded loads, now %s: %s" % (table.rows.index(change.row) + 1, kind, words))
    print("%d rows answer otherwise" % len(wrong))
    return not wrong


def main():
    global SECONDS
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    run = sub.add_parser("run")
    run.add_argument("table")
    run.add_argument("--batch", type=int, default=40)
    run.add_argument("--seconds", type=int, default=SECONDS)
    again = sub.add_parser("verify")
    again.add_argument("table")
    again.add_argument("--batch", type=int, default=40)
    again.add_argument("--seconds", type=int, default=SECONDS)
    check = sub.add_parser("check")
    check.add_argument("table")
    make = sub.add_parser("make")
    make.add_argument("table")
    make.add_argument("row", type=int)
    make.add_argument("folder")
    args = parser.parse_args()
    if not os.path.isdir(SAMPLE):
        sys.exit("no sample character at " + SAMPLE)
    table = Table(args.table)
    changes = resolve(table)
    if args.command == "check":
        print("%s: %d rows apply" % (args.table, len(changes)))
    elif args.command == "make":
        apply([changes[args.row - 1]], args.folder)
        print(os.path.join(args.folder, "kfm.def"))
    else:
        SECONDS = args.seconds
        work = os.path.join(ROOT, "build", "engine-sweeps")
        os.makedirs(work, exist_ok=True)
        if args.command == "verify":
            sys.exit(0 if verify(table, changes, args.batch, work) else 1)
        sweep(table, changes, args.batch, work)


if __name__ == "__main__":
    main()
