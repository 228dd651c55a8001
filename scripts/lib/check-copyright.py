#!/usr/bin/env python3
"""Checks debian/copyright against what licensecheck reads in every file of
an unpacked source package: each licence licensecheck finds in a file must
be one that the file's paragraph (the last whose Files: match it) gives.
Prints each file that fails and exits 1; a file in which licensecheck finds
no licence says nothing against its paragraph and passes.

Usage: check-copyright.py SOURCE
"""
import fnmatch
import re
import subprocess
import sys
from pathlib import Path

# Where licensecheck's name for a licence is not debian/copyright's, one row
# each: the files it holds for, licensecheck's name, debian/copyright's.
OTHER_NAMES = [
    # freeglut's licence is Expat's with X11's no-advertising clause, which
    # Debian's freeglut package calls MIT/X11; licensecheck calls it Expat.
    ("freeglut/*", "Expat", "MIT/X11"),
    # The font data's own header says the XFree86 licence and freeglut's MIT
    # one both hold; debian/copyright takes freeglut's.
    ("freeglut/src/fg_font_data.c", "XFree86", "MIT/X11"),
    # The Free Software License B 1.1 lets its recipient take any later
    # version SGI publishes, and SGI published 2.0 (debian/copyright says so).
    ("freeglut/progs/demos/smooth_opengl3/smooth_opengl3.c", "SGI-B-1.1", "SGI-B-2.0"),
]
# The record itself, which quotes every licence's text; and the page
# driver's npm lockfile, which names the licence of each npm package it pins,
# none of which the source package carries.
NOT_CHECKED = {"debian/copyright", "tools/page/package-lock.json"}


def paragraphs(text):
    """debian/copyright's paragraphs, each a dict of its fields' values."""
    found = []
    for block in re.split(r"\n\s*\n", text):
        fields, name = {}, None
        for line in block.splitlines():
            if line.startswith("#"):
                continue
            if line[:1] in (" ", "\t") and name:
                fields[name] += "\n" + line.strip()
            elif ":" in line:
                name, value = line.split(":", 1)
                fields[name] = value.strip()
        if fields:
            found.append(fields)
    return found


def licence_names(expression):
    """The licences of a License: line or a licensecheck result."""
    return {name for name in re.split(r"\s+(?:and/or|or|and)\s+|,\s*", expression.strip()) if name}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.split("Usage: ")[1].strip())
    source = Path(sys.argv[1])
    rules = []
    for fields in paragraphs((source / "debian/copyright").read_text(encoding="utf-8")):
        if "Files" in fields:
            licence = fields["License"].splitlines()[0]
            rules.append((fields["Files"].split(), licence_names(licence), licence))

    result = subprocess.run(
        ["licensecheck", "--recursive", "--machine", "--shortname-scheme=debian,spdx",
         "--check=.", "--ignore=^\\.pc/", "."],
        cwd=source, capture_output=True, text=True, check=True)
    faults = 0
    checked = 0
    for line in result.stdout.splitlines():
        path, found = line.split("\t", 1)
        path = path.removeprefix("./")
        if path in NOT_CHECKED:
            continue
        checked += 1
        given, stated = set(), "no paragraph"
        for patterns, names, licence in rules:
            if any(fnmatch.fnmatchcase(path, pattern) for pattern in patterns):
                given, stated = names, licence
        for name in licence_names(found) - {"UNKNOWN"}:
            others = {theirs for files, ours, theirs in OTHER_NAMES
                      if ours == name and fnmatch.fnmatchcase(path, files)}
            if not ({name} | others) & given:
                print(f"{path}: licensecheck finds {name}; debian/copyright gives {stated}")
                faults += 1
    if faults:
        sys.exit(1)
    print(f"check-copyright: debian/copyright gives the licence licensecheck finds"
          f" in each of {checked} files")


main()
