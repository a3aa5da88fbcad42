#!/usr/bin/env python3
"""Packs the content folder into the browser build's one content file.

    tools/content/pack_web.py CONTENT_DIR MOUNT OUT

The browser build has no file system: the page fetches OUT and the game reads its files from memory
(src/platform/core/file_pack.h reads the format). Each file is kept under MOUNT + its path inside
CONTENT_DIR. JSON files lose the white space between their tokens, which the game's reader skips anyway;
every other byte, numbers and strings included, stays as written. A JSON file after another of the
same folder is packed as its changes from that one (file_pack.h says how they are written).
"""

import difflib
import json
import os
import re
import sys

TOKEN_OR_SPACE = re.compile(r'("(?:[^"\\]|\\.)*")|[ \t\r\n]+')


def no_constants(name):
    raise ValueError(f"{name} is not JSON")


def squeeze_json(path, text):
    squeezed = TOKEN_OR_SPACE.sub(lambda m: m.group(1) or "", text)
    # The game's reader takes only strict JSON; a file that only looks like it should not pack.
    if json.loads(squeezed, parse_constant=no_constants) != json.loads(text, parse_constant=no_constants):
        raise ValueError(f"{path}: squeezing the white space changed what the file says")
    return squeezed


# The pieces changes are made of: up to and including the next bracket or comma outside a string, so
# a changed value costs its own piece and not its whole line.
PIECE = re.compile(rb'(?:"(?:[^"\\]|\\.)*"|[^",\[\]{}])*[,\[\]{}]?', re.S)


def changes(base, body):
    """The steps that make `body` from `base`."""
    old, new = PIECE.findall(base), PIECE.findall(body)
    out = bytearray()
    # No junk heuristic: the pieces that repeat most (brackets, common fields) are what lines up.
    for tag, i1, i2, j1, j2 in difflib.SequenceMatcher(None, old, new, autojunk=False).get_opcodes():
        if tag == "equal":
            out += b"=%d " % sum(map(len, old[i1:i2]))
            continue
        if i2 > i1:
            out += b"-%d " % sum(map(len, old[i1:i2]))
        if j2 > j1:
            added = b"".join(new[j1:j2])
            out += b"+%d " % len(added) + added
    return bytes(out)


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    content, mount, out = argv[1], argv[2].rstrip("/"), argv[3]
    pack = bytearray(b"runtoss-pack 1\n")
    for root, dirs, files in os.walk(content):
        dirs.sort()
        before = None
        for name in sorted(files):
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                body = f.read()
            if name.endswith(".json"):
                try:
                    body = squeeze_json(path, body.decode("utf-8")).encode("utf-8")
                except (UnicodeDecodeError, ValueError) as e:
                    print(f"pack_web: {path}: {e}", file=sys.stderr)
                    return 1
            where = mount + "/" + os.path.relpath(path, content).replace(os.sep, "/")
            if before is not None and name.endswith(".json"):
                steps = changes(before, body)
                if len(steps) < len(body):
                    pack += f"~{len(steps)} {where}\n".encode("utf-8") + steps
                    before = body
                    continue
            pack += f"{len(body)} {where}\n".encode("utf-8") + body
            before = body
    with open(out, "wb") as f:
        f.write(pack)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
