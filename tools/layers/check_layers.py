#!/usr/bin/env python3
"""Fails when an #include under engine/ or game/ runs against the layers written in docs/layers.md.

A file in folder X may include a header of folder Y of its own tree only when Y is X or lies
below X; game/ may include engine/, engine/ never game/. Prints every such include with its file
and line and exits 1; exits 2 when the written order cannot be read.
"""
import pathlib
import re
import sys


def read_order(doc):
    text = doc.read_text()
    block = re.search(r"```layers\n(.*?)```", text, re.S)
    if not block:
        sys.exit(f"{doc}: no ```layers block")
    trees = {}
    for line in block.group(1).strip().splitlines():
        tree, _, chain = line.partition(":")
        ranks = {}
        for height, level in enumerate(chain.split("<")):
            for folder in level.split("|"):
                ranks[folder.strip()] = height
        trees[tree.strip()] = ranks
    if set(trees) != {"engine", "game"}:
        sys.exit(f"{doc}: the layers block must give engine: and game:")
    return trees


def offences(root, trees):
    owner = {f: t for t, ranks in trees.items() for f in ranks}
    include = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/')
    for tree, ranks in trees.items():
        for path in sorted((root / tree).rglob("*")):
            if path.suffix not in (".cpp", ".hpp", ".h") or not path.is_file():
                continue
            rel = path.relative_to(root / tree).parts
            here = rel[0] if len(rel) > 1 else None
            if here is not None and here not in ranks:
                yield f"{path.relative_to(root)}: folder '{here}' is in no layer of {tree}"
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                m = include.match(line)
                if not m or m.group(1) not in owner:
                    continue
                there = m.group(1)
                where = f"{path.relative_to(root)}:{number}: includes {there}/"
                if owner[there] != tree:
                    if tree == "engine":
                        yield f"{where}, but engine/ never includes game/"
                    continue
                if here is None or there == here:
                    continue
                if ranks[there] >= ranks[here]:
                    side = "beside" if ranks[there] == ranks[here] else "above"
                    yield f"{where}, a layer {side} {here}/ (docs/layers.md)"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = list(offences(root, read_order(root / "docs" / "layers.md")))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) against the layers")
        return 1
    print("layers: every include runs down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
