"""Writing a generated file, or with --check on the command line only telling
whether the file in the tree is what the generator makes now. The checks run
under CTest, so a generator changed without rerunning it fails the suite.
"""
import os
import sys

CHECK = "--check" in sys.argv
_stale = []


def emit(path, data):
    """Writes data (bytes or str, str as UTF-8) to path, or in check mode
    notes the path when its bytes differ."""
    if isinstance(data, str):
        data = data.encode("utf-8")
    if CHECK:
        try:
            with open(path, "rb") as f:
                same = f.read() == data
        except OSError:
            same = False
        if not same:
            _stale.append(path)
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def finish(script):
    """In check mode, exits with an error naming every file that is out of date."""
    if _stale:
        root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        names = ", ".join(os.path.relpath(p, root) for p in _stale)
        sys.exit("out of date: %s; run scripts/%s" % (names, script))
