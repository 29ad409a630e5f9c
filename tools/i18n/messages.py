#!/usr/bin/env python3
"""The game's texts and its catalogues.

    messages.py pot              write content/languages/messages.pot: every text the player sees
    messages.py missing [CODE..] list, per catalogue, the texts it lacks or leaves untranslated;
                                 exit 1 when any is missing
    messages.py update  [CODE..] add the texts a catalogue lacks to it, untranslated, for a translator

Texts come from the "text" fields of content/**/*.json (scenes, templates) and from the C++ sources:
the first string of tr(), trf(), untranslated(), drawText() and setText(), and both strings of trn(). A text
without a letter (a number, "?") is not a text to translate, nor one of ignored.txt (placeholders
the game replaces before anyone sees them).
"""
import glob
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LANGS = os.path.join(ROOT, "content", "languages")
STRING = r'"((?:[^"\\]|\\.)*)"'
SINGLE = re.compile(r'\b(?:tr|trf|untranslated)\(\s*' + STRING)
DRAWN = re.compile(r'\b(?:drawText|setText)\([^;"]*' + STRING)
PLURAL = re.compile(r'\btrn\(\s*' + STRING + r'\s*,\s*' + STRING)


def c_unescape(s):
    return s.encode("latin-1", "backslashreplace").decode("unicode_escape").encode("latin-1").decode("utf-8")


def ignored():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ignored.txt")
    with open(path, encoding="utf-8") as f:
        return {l.rstrip("\n").replace("\\n", "\n") for l in f if l.strip() and not l.startswith("#")}


def is_text(s, skip):
    return any(c.isalpha() for c in s) and s not in skip


def json_texts(found):
    def walk(x, where):
        if isinstance(x, dict):
            for k, v in x.items():
                if k == "text" and isinstance(v, str):
                    found.setdefault(v, (None, where))
                else:
                    walk(v, where)
        elif isinstance(x, list):
            for v in x:
                walk(v, where)
    for path in sorted(glob.glob(os.path.join(ROOT, "content", "**", "*.json"), recursive=True)):
        with open(path, encoding="utf-8") as f:
            walk(json.load(f), os.path.relpath(path, ROOT))


def code_texts(found):
    for folder in ("engine", "game"):
        for path in sorted(glob.glob(os.path.join(ROOT, folder, "**", "*.[ch]pp"), recursive=True)):
            with open(path, encoding="utf-8") as f:
                code = f.read()
            where = os.path.relpath(path, ROOT)
            for m in PLURAL.finditer(code):
                found[c_unescape(m.group(1))] = (c_unescape(m.group(2)), where)
            for pattern in (SINGLE, DRAWN):
                for m in pattern.finditer(code):
                    found.setdefault(c_unescape(m.group(1)), (None, where))


def texts():
    """msgid -> (msgid_plural or None, first file that has it), in a stable order."""
    found = {}
    json_texts(found)
    code_texts(found)
    skip = ignored()
    return {k: found[k] for k in sorted(found) if is_text(k, skip)}


def po_escape(s):
    return s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")


def po_unescape(s):
    out, i = [], 0
    while i < len(s):
        if s[i] == "\\" and i + 1 < len(s):
            out.append({"n": "\n", "t": "\t"}.get(s[i + 1], s[i + 1]))
            i += 2
        else:
            out.append(s[i])
            i += 1
    return "".join(out)


def read_po(path):
    """msgid -> list of msgstrs (empty strings where untranslated; fuzzy entries count as none)."""
    entries, cur, key, fuzzy = {}, None, None, False

    def flush():
        if cur is not None and cur.get("msgid"):
            entries[cur["msgid"]] = [] if fuzzy else [v for k, v in sorted(cur.items()) if k.startswith("msgstr")]
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("#"):
                if cur is not None and any(k.startswith("msgstr") for k in cur):
                    flush()
                    cur, fuzzy = None, False
                if line.startswith("#,") and "fuzzy" in line:
                    fuzzy = True
                continue
            m = re.match(r'^(msgctxt|msgid_plural|msgid|msgstr(?:\[\d\])?)\s+"(.*)"$', line)
            if m:
                if m.group(1) in ("msgid", "msgctxt") and cur is not None and any(k.startswith("msgstr") for k in cur):
                    flush()
                    cur, fuzzy = None, False
                cur = cur or {}
                key = m.group(1)
                cur[key] = po_unescape(m.group(2))
            elif line.startswith('"') and cur is not None:
                cur[key] += po_unescape(line[1:-1])
    flush()
    return entries


def entry(msgid, plural, where, forms=None):
    lines = ["#: " + where, 'msgid "%s"' % po_escape(msgid)]
    if plural is None:
        lines.append('msgstr ""')
    else:
        lines.append('msgid_plural "%s"' % po_escape(plural))
        lines += ['msgstr[%d] ""' % i for i in range(forms or 2)]
    return "\n".join(lines) + "\n"


def catalogues(codes):
    paths = sorted(glob.glob(os.path.join(LANGS, "*.po")))
    chosen = [p for p in paths if not codes or os.path.basename(p)[:-3] in codes]
    if codes and len(chosen) != len(codes):
        sys.exit("messages.py: no catalogue for some of " + ", ".join(codes))
    return chosen


def missing_in(path, wanted):
    have = read_po(path)
    return [k for k in wanted if not have.get(k) or any(s == "" for s in have[k])]


def main(argv):
    if not argv or argv[0] not in ("pot", "missing", "update"):
        sys.exit(__doc__)
    wanted = texts()
    if argv[0] == "pot":
        with open(os.path.join(LANGS, "messages.pot"), "w", encoding="utf-8") as f:
            f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n')
            f.write("\n".join(entry(k, p, w) for k, (p, w) in wanted.items()))
        print("%d texts" % len(wanted))
        return 0
    any_missing = False
    for path in catalogues(argv[1:]):
        lacking = missing_in(path, wanted)
        code = os.path.basename(path)[:-3]
        if argv[0] == "missing":
            for k in lacking:
                print("%s\t%s\t%s" % (code, wanted[k][1], json.dumps(k, ensure_ascii=False)))
        else:
            have = read_po(path)
            with open(path, encoding="utf-8") as f:
                forms = int(re.search(r"nplurals=(\d)", f.read()).group(1))
            with open(path, "a", encoding="utf-8") as f:
                for k in lacking:
                    if k not in have:
                        f.write("\n" + entry(k, wanted[k][0], wanted[k][1], forms))
        any_missing = any_missing or bool(lacking)
    return 1 if any_missing and argv[0] == "missing" else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
