"""Prints the folder, relative to the prefix given, where this Python finds
modules installed under that prefix (one of its site-packages or
dist-packages folders, the user's own included, whether or not it exists
yet), or nothing when it has none there. Run by `cmake --install` to place
the module hidroveri."""
import os
import site
import sys

prefix = os.path.realpath(sys.argv[1])
folders = site.getsitepackages()
if site.ENABLE_USER_SITE:
    folders.append(site.getusersitepackages())
for folder in folders:
    relative = os.path.relpath(os.path.realpath(folder), prefix)
    if relative.split(os.sep)[0] in ("lib", "lib64"):
        print(relative)
        break
