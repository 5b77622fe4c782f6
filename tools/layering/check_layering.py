#!/usr/bin/env python3
"""Fails when a source file includes a header from a folder above its own.

The libraries stack as engine <- framework <- game <- app, and inside each library the
folders stack as listed in LAYERS below (lowest first): a file may include headers from its
own folder and from folders listed before it, never from one listed after. A folder is the
first path component below the library (game/car/player/X.h belongs to game/car). The same
order is written down in the README's layout section; change both together.

Usage: check_layering.py [SOURCE_ROOT]   (default: the repository this script sits in)
Exit status 0 when every include keeps the order, 1 with one line per offending include.
"""
import os
import re
import sys

# Libraries, lowest first; a library may include only itself and the ones before it.
LIBRARIES = ["engine", "framework", "game"]

# Folder order inside each library, lowest first.
LAYERS = {
    "engine": ["math", "core", "scene", "async", "tween", "routine", "loop", "platform",
               "audio", "assets", "animation", "physics", "particles", "ui", "render",
               "content"],
    "framework": ["core", "utility", "event", "resource", "procedure", "entity", "scene",
                  "sound", "ui"],
    "game": ["kernel", "events", "procedure", "utility", "entity", "data", "variant",
             "sound", "quality", "report", "advertisement", "road", "car", "camera", "ui",
             "level", "boot"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def folder_of(path):
    """(library, folder) of a repository-relative path, or None outside the libraries."""
    parts = path.split("/")
    if len(parts) < 2 or parts[0] not in LIBRARIES:
        return None
    library = parts[0]
    folder = parts[1] if len(parts) > 2 else "."
    return library, folder


def check(root):
    problems = []
    for library in LIBRARIES:
        order = LAYERS[library]
        for directory, _, files in os.walk(os.path.join(root, library)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(directory, name)
                path = os.path.relpath(full, root).replace(os.sep, "/")
                _, folder = folder_of(path)
                if folder != "." and folder not in order:
                    problems.append(f"{path}: folder {library}/{folder} is not in the layer "
                                    f"order of {library}; add it to LAYERS and the README")
                    continue
                with open(full, encoding="utf-8") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = folder_of(match.group(1))
                        if target is None:
                            continue
                        problem = judge(library, folder, target)
                        if problem:
                            problems.append(f"{path}:{number}: includes {match.group(1)}: "
                                            f"{problem}")
    return problems


def judge(library, folder, target):
    target_library, target_folder = target
    if LIBRARIES.index(target_library) > LIBRARIES.index(library):
        return f"{library} may not include {target_library}"
    if target_library != library or target_folder == folder:
        return None
    order = LAYERS[library]
    if folder == "." or target_folder == ".":
        return None
    if target_folder not in order:
        return f"{library}/{target_folder} is not in the layer order"
    if order.index(target_folder) > order.index(folder):
        return (f"{library}/{folder} sits below {library}/{target_folder} "
                f"(order: {' < '.join(order)})")
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(
        os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"layering: {len(problems)} include(s) against the folder order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
