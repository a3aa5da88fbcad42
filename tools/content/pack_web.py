#!/usr/bin/env python3
"""Packs the content folder into the browser build's one content file.

    tools/content/pack_web.py CONTENT_DIR MOUNT OUT

The browser build has no file system: the page fetches OUT and the game reads its files from memory
(src/platform/core/file_pack.h reads the format). Each file is kept under MOUNT + its path inside
CONTENT_DIR. JSON files lose the white space between their tokens, which the game's reader skips anyway;
every other byte, numbers and strings included, stays as written.
"""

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


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    content, mount, out = argv[1], argv[2].rstrip("/"), argv[3]
    pack = bytearray(b"runtoss-pack 1\n")
    for root, dirs, files in os.walk(content):
        dirs.sort()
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
            pack += f"{len(body)} {where}\n".encode("utf-8") + body
    with open(out, "wb") as f:
        f.write(pack)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
