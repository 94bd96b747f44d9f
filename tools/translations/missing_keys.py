#!/usr/bin/env python3
"""Lists the English texts the code passes to a translate operation, by group, and the keys each
translation table under assets/Resources/Translations lacks or holds unused.

    tools/translations/missing_keys.py            # missing and unused keys per table
    tools/translations/missing_keys.py --keys     # every key found, by group
    tools/translations/missing_keys.py --check    # only the tables to mend; fails if any

Texts are found where a literal reaches TranslationControl::TranslateX directly (also through a
ternary or adjacent literals), and where a literal reaches a small helper, in the same file or in
a header it includes, whose parameter goes on to TranslateX (`T("Next")`, `set(b, "PLAY NOW")`).

Texts that reach a translate operation through a variable (a table of rows, a member set
elsewhere) are marked where they are written, on the line before the statement holding them:

    // translate-keys: shop            every literal of the next statement
    // translate-keys: shop column 2   the 2nd literal of each innermost {...} of it

Character files give the character-select keys of their "IQ" lines.
"""
import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
GROUPS = {
    "Intro": "intro", "Menu": "menu", "Persistent": "persistent",
    "CharacterSelect": "characterselect", "Instructions": "instructions", "Shop": "shop",
    "MainGame": "maingame",
}
LANGUAGES = ["french", "indonesian", "italian", "portuguese", "spanish", "vietnamese"]
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
CALL = re.compile(r"TranslationControl::Translate(" + "|".join(GROUPS) + r")\(")
MARKER = re.compile(r"//\s*translate-keys:\s*(\w+)(?:\s+column\s+(\d+))?")
DEFINITION = re.compile(r"(?:auto\s+(\w+)\s*=\s*\[[^\]]*\]\s*\(([^)]*)\)|(\w+)\s*\(([^;{}()]*)\)\s*(?:const\s*)?\{)")
INCLUDE = re.compile(r'#include\s+"([^"]+)"')


def unescape(text):
    return text.encode("utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")


def arguments(src, open_paren):
    """The text between the parenthesis at `open_paren` and its partner."""
    depth, i, in_str = 0, open_paren, False
    while i < len(src):
        c = src[i]
        if in_str:
            if c == "\\":
                i += 1
            elif c == '"':
                in_str = False
        elif c == '"':
            in_str = True
        elif c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0:
                return src[open_paren + 1:i]
        i += 1
    return ""


def top_level_literals(args):
    """Literals of the argument text outside nested calls; adjacent ones are joined."""
    out, depth, i, pending = [], 0, 0, None
    while i < len(args):
        c = args[i]
        if c == '"' and depth == 0:
            m = LITERAL.match(args, i)
            if not m:
                break
            pending = (pending or "") + unescape(m.group(1))
            i = m.end()
            continue
        if c == '"':
            m = LITERAL.match(args, i)
            i = m.end() if m else i + 1
            continue
        if not c.isspace() and pending is not None:
            out.append(pending)
            pending = None
        depth += c in "([{"
        depth -= c in ")]}"
        i += 1
    if pending is not None:
        out.append(pending)
    return out


def statement_after(src, at):
    """The source from `at` to the first ';' outside brackets and literals."""
    depth, i = 0, at
    while i < len(src):
        c = src[i]
        if c == '"':
            m = LITERAL.match(src, i)
            i = m.end() if m else i + 1
            continue
        if c == "/" and src.startswith("//", i):
            i = src.find("\n", i)
            if i < 0:
                break
            continue
        depth += c in "([{"
        depth -= c in ")]}"
        if c == ";" and depth <= 0:
            return src[at:i]
        i += 1
    return src[at:]


def literals(text):
    """The literals of `text`; adjacent ones (only white space between) are joined."""
    out, last_end = [], None
    for m in LITERAL.finditer(text):
        if last_end is not None and not text[last_end:m.start()].strip():
            out[-1] += unescape(m.group(1))
        else:
            out.append(unescape(m.group(1)))
        last_end = m.end()
    return out


def marked_keys(src, path):
    """(group, key) for every literal a translate-keys marker names."""
    out = []
    for m in MARKER.finditer(src):
        group = m.group(1)
        if group not in GROUPS.values():
            sys.exit(f"{path}: translate-keys names no group '{group}'")
        statement = statement_after(src, src.find("\n", m.end()) + 1)
        if m.group(2) is None:
            out += [(group, k) for k in literals(statement)]
            continue
        column = int(m.group(2)) - 1
        rows = re.findall(r"\{([^{}]*)\}", statement)
        for row in rows:
            found = literals(row)
            if column < len(found):
                out.append((group, found[column]))
        if not rows:
            sys.exit(f"{path}: translate-keys with a column but no {{...}} rows")
    return out


def data_file_keys():
    """The keys the game's data files pass to a translate operation."""
    keys = set()
    for path in sorted((ROOT / "assets/Resources/Characters").glob("*.txt")):
        for line in path.read_text(encoding="utf-8").splitlines():
            if line.startswith("IQ:"):
                keys.add(line[3:].strip())
    return {"characterselect": keys}


def helpers_of(src, path, marked_names):
    """The helpers `src` defines, name -> group: functions whose parameter goes on to TranslateX.

    A call of TranslateX with a bare name must be one of those or hand on a constant marked with
    translate-keys; anything else is a text the tool cannot see, and stops it."""
    helpers = {}
    for m in CALL.finditer(src):
        args = arguments(src, m.end() - 1).strip()
        if not re.fullmatch(r"\w+", args):
            continue
        defs = list(DEFINITION.finditer(src, 0, m.start()))
        d = defs[-1] if defs else None
        params = d and (d.group(2) if d.group(1) else d.group(4))
        if params is not None and re.search(r"\b" + args + r"\b", params):
            helpers[d.group(1) or d.group(3)] = GROUPS[m.group(1)]
        elif args not in marked_names:
            line = src.count("\n", 0, m.start()) + 1
            sys.exit(f"{path}:{line}: the texts `{args}` hands to Translate{m.group(1)} are not "
                     "seen; pass literals, a helper's parameter or a translate-keys constant")
    return helpers


def extract(paths):
    sources = {path: path.read_text(encoding="utf-8") for path in paths}
    keys = {group: set() for group in GROUPS.values()}
    marked_names = set()
    for path, src in sources.items():
        for group, key in marked_keys(src, path):
            keys[group].add(key)
        for m in MARKER.finditer(src):
            statement = statement_after(src, src.find("\n", m.end()) + 1)
            marked_names.update(re.findall(r"(\w+)\s*(?:\[[^\]]*\])?\s*(?:=|\{)", statement))
    helpers = {path: helpers_of(src, path, marked_names) for path, src in sources.items()}
    for path, src in sources.items():
        for m in CALL.finditer(src):
            keys[GROUPS[m.group(1)]].update(top_level_literals(arguments(src, m.end() - 1)))
        # A file calls its own helpers and those of the headers it includes.
        known = {}
        for include in INCLUDE.findall(src):
            known.update(helpers.get(ROOT / "src" / include, {}))
        known.update(helpers[path])
        for name, group in known.items():
            for m in re.finditer(r"(?<![\w:.>])" + re.escape(name) + r"\(", src):
                keys[group].update(top_level_literals(arguments(src, m.end() - 1)))
    for group, found in data_file_keys().items():
        keys[group].update(found)
    # A text without letters (a number, a price) reads the same in every language.
    for group in keys:
        keys[group] = {k.strip() for k in keys[group] if re.search(r"[^\W\d_]", k)}
    return keys


def table_keys(path):
    lines = [l.strip() for l in re.split(r"\r\n|\n", path.read_text(encoding="utf-8"))]
    lines = [l for l in lines if l]
    return set(lines[0:len(lines) - 1:2])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--keys", action="store_true", help="print every key found, by group")
    parser.add_argument("--check", action="store_true",
                        help="print only the tables lacking or holding unused keys; fail if any")
    options = parser.parse_args()
    sources = sorted((ROOT / "src").rglob("*.cpp")) + sorted((ROOT / "src").rglob("*.h"))
    keys = extract(sources)
    if options.keys:
        for group, found in keys.items():
            print(f"[{group}] {len(found)}")
            for k in sorted(found):
                print("  " + k)
        return 0
    folder = ROOT / "assets/Resources/Translations"
    missing_total = unused_total = 0
    for lang in LANGUAGES:
        for group, found in keys.items():
            table = folder / f"{lang}_{group}.txt"
            have = table_keys(table) if table.exists() else set()
            missing = sorted(found - have)
            # A key no code passes is a text that went away, or one this tool lost sight of.
            unused = sorted(have - found)
            missing_total += len(missing)
            unused_total += len(unused)
            if options.check and not missing and not unused:
                continue
            state = "no table" if not table.exists() else f"{len(found) - len(missing)}/{len(found)}"
            print(f"{lang}_{group}: {state}, {len(missing)} missing, {len(unused)} unused")
            for k in missing:
                print("    missing: " + k)
            for k in unused:
                print("    unused:  " + k)
    print(f"{missing_total} keys missing, {unused_total} unused in all")
    return 1 if options.check and (missing_total or unused_total) else 0


if __name__ == "__main__":
    sys.exit(main())
