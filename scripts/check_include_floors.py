#!/usr/bin/env python3
"""Fails, naming the file and the line, when a library includes a header from a
folder above its own in the floor order below. Tests, benchmarks and fuzz
targets may include anything; every other source folder must be in a floor.

    python3 scripts/check_include_floors.py [SOURCE_ROOT]

The order is the one the libraries link in (CMakeLists.txt): a folder may
include from its own floor and from the floors before it. The floors of one
top folder stand together, so no two top folders can include each other.
"""
import os
import re
import sys

# Bottom to top; one line per library (two folders on a line form one library).
FLOORS = [
    ["scaling"],
    ["core/base"],
    ["core/shared"],
    ["sprites"],
    ["media/animations", "media/sounds"],
    ["media/render", "media/widgets"],
    ["syntax/colorsets"],
    ["syntax"],
    ["texteditor/document"],
    ["texteditor/editor", "texteditor/sctrls", "texteditor/snippets"],
    ["project"],
    ["scripting"],
    ["interface"],
    ["interface/find"],
    ["services"],
    ["imageeditor"],
    ["editors/scripts"],
    # The image editor window runs the advanced palette editor.
    ["editors/sprites/paleditor"],
    ["editors/sprites/imagewindow"],
    ["editors"],
    ["app"],
]
FREE = ("tests/", "bench/")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def floor_of(path):
    """The floor index of a repository path, or None when no floor holds it.
    The longest matching folder wins, so editors/scripts is not taken for editors."""
    best, index = "", None
    for i, folders in enumerate(FLOORS):
        for folder in folders:
            if (path.startswith(folder + "/")) and len(folder) > len(best):
                best, index = folder, i
    return index


def sources(root):
    for top, dirs, files in os.walk(root):
        rel = os.path.relpath(top, root).replace(os.sep, "/")
        if rel == ".":
            dirs[:] = [d for d in dirs if not d.startswith(".") and not d.startswith("build")]
            continue
        for name in files:
            if name.endswith((".h", ".cpp")):
                yield rel + "/" + name


def split_top_folders():
    """Top folders whose floors another top folder's floors interrupt."""
    seen, last, split = set(), None, []
    for folders in FLOORS:
        for top in sorted({f.split("/")[0] for f in folders}):
            if top != last and top in seen:
                split.append(top)
            seen.add(top)
            last = top
    return split


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    problems = ["%s: its floors are not together in FLOORS, so it could use a top folder "
                "that uses it" % top for top in split_top_folders()]
    for path in sorted(sources(root)):
        if path.startswith(FREE):
            continue
        own = floor_of(path)
        if own is None:
            problems.append("%s: its folder is in no floor; add it to FLOORS in %s"
                            % (path, os.path.basename(__file__)))
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if not os.path.isfile(os.path.join(root, target)):
                    continue  # generated (ui_*.h, *.moc) or a sibling by plain name
                theirs = floor_of(target)
                if theirs is None and not target.startswith(FREE):
                    continue  # a file at the root, outside every library
                if theirs is None or theirs > own:
                    problems.append("%s:%d: includes %s from a floor above %s"
                                    % (path, number, target, "/".join(FLOORS[own])))
    for p in problems:
        print(p)
    if problems:
        sys.exit(1)
    print("every include reaches only its own floor or those below")


if __name__ == "__main__":
    main()
