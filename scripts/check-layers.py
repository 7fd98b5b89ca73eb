#!/usr/bin/env python3
"""Fails when an include runs up the layers of src/, naming each file that does it.

Rules: nothing below the facade (src/common, records, util, db, mail, mc) includes a header of
src/api; no page folder of src/gui includes gui/app; gui/common includes no page folder (nor
gui/app); gui/pane includes nothing of gui/playback, and the discovery panel, which the device
pages embed, nothing of gui/devices. Quoted includes of sources and headers and the custom-widget
headers named in forms (.ui) are read.

Usage: check-layers.py [SOURCE_ROOT]   (default: the folder above this script)
"""

import os
import re
import sys

BELOW_FACADE = ("common", "records", "util", "db", "mail", "mc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
FORM_HEADER = re.compile(r"<header[^>]*>\s*([^<\s]+)\s*</header>")


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as text:
        if path.endswith(".ui"):
            return FORM_HEADER.findall(text.read())
        return [m.group(1) for m in map(INCLUDE.match, text) if m]


def target(src, path, name):
    """The included file as a path below src/, or None when it is not one of ours."""
    for base in (src, os.path.dirname(path)):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate) and candidate.startswith(src + os.sep):
            return os.path.relpath(candidate, src).replace(os.sep, "/")
    return None


def area(rel):
    """('gui', 'pane') for gui/pane/x.cpp, ('mc', None) for mc/play/x.cpp."""
    parts = rel.split("/")
    return (parts[0], parts[1]) if parts[0] == "gui" and len(parts) > 2 else (parts[0], None)


def broken_rule(rel, inc):
    top, page = area(rel)
    inc_top, inc_page = area(inc)
    if top in BELOW_FACADE and inc_top == "api":
        return "includes a facade header"
    if top == "gui" and inc_top == "gui" and page != inc_page:
        if page not in ("app", "common") and inc_page == "app":
            return "a page includes the frame (gui/app)"
        if page == "common" and inc_page is not None:
            return "gui/common includes gui/%s" % inc_page
        if page == "pane" and inc_page == "playback":
            return "the pane includes gui/playback"
        if page == "discovery" and inc_page == "devices":
            return "the discovery panel includes gui/devices"
    return None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    src = os.path.join(root, "src")
    faults = []
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h", ".ui")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            for inc in includes(path):
                resolved = target(src, path, inc)
                rule = resolved and broken_rule(rel, resolved)
                if rule:
                    faults.append("src/%s: %s (%s)" % (rel, rule, inc))
    for fault in sorted(faults):
        print(fault)
    if faults:
        print("%d include(s) run up the layers" % len(faults))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
