#!/usr/bin/env python3
"""Exits 0 when the Windows executable FILE carries a version resource whose
FileVersion and ProductVersion are VERSION and which names the product, the
description and the original file name; 1 otherwise."""
import sys

path, version = sys.argv[1], sys.argv[2]
data = open(path, "rb").read()
for key in ("FileVersion", "ProductVersion"):
    entry = (key + "\0").encode("utf-16-le")
    at = data.find(entry)
    value = data[at + len(entry):at + len(entry) + 64].decode("utf-16-le", "replace")
    if at < 0 or value.lstrip("\0").split("\0")[0] != version:
        sys.exit(1)
for key in ("ProductName", "FileDescription", "OriginalFilename"):
    if (key + "\0").encode("utf-16-le") not in data:
        sys.exit(1)
