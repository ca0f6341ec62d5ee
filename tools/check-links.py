#!/usr/bin/env python3
"""Follows every relative link of the Markdown files under each FOLDER and
fails when one names a file that is not there (inside that folder):

    tools/check-links.py FOLDER...

Inline links and images, [text](target) and ![text](target), and reference
definitions, [label]: target, are followed; code (fenced blocks and `spans`)
is not read. Links with a scheme (https:, mailto:) and links to a place in
the same page (#...) are left alone; the #place of a link to another file is
not checked. CR LF line ends are read as LF."""
import pathlib
import re
import sys

FENCE = re.compile(r"^ {0,3}(```|~~~)")
CODE_SPAN = re.compile(r"(`+).*?\1")
INLINE = re.compile(r"!?\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+[\"'(][^)]*)?\)")
DEFINITION = re.compile(r"^ {0,3}\[[^\]]+\]:\s*<?([^\s>]+)>?")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def targets(text):
    """(line number, target) of each link outside code."""
    fence = None
    for number, line in enumerate(text.splitlines(), 1):
        opened = FENCE.match(line)
        if fence:
            if opened and opened.group(1) == fence:
                fence = None
            continue
        if opened:
            fence = opened.group(1)
            continue
        line = CODE_SPAN.sub("", line)
        for match in [*INLINE.finditer(line), *DEFINITION.finditer(line)]:
            yield number, match.group(1)


def dead_links(root):
    root = root.resolve()
    for page in sorted(root.rglob("*.md")):
        for number, target in targets(page.read_text(encoding="utf-8")):
            if SCHEME.match(target) or target.startswith("#"):
                continue
            path = target.split("#", 1)[0]
            resolved = (page.parent / path).resolve()
            if not resolved.exists() or not resolved.is_relative_to(root):
                yield f"{page.relative_to(root)}:{number}: {target}"


def main(folders):
    dead = [f"{folder}/{link}" for folder in folders for link in dead_links(pathlib.Path(folder))]
    for link in dead:
        print(f"dead link: {link}", file=sys.stderr)
    return 1 if dead else 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))
