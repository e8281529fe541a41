#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Every class, struct, union, enum and type alias the program defines in src/ lives in a
# namespace, except the windows and elements that keep their designed names in the global
# namespace. Reads the sources themselves (comments, strings and preprocessor lines taken
# out, braces followed), so a header-only type or a plain struct is seen as well as a class
# with code. Lists each type defined at global scope with its file and line; exits 1 if any.
#   tests/source/check-namespaces.py SOURCE_DIR [FILE...]
import os
import re
import sys

DESIGNED = {"Form1", "frmCtl", "frmOption", "R_Degit", "ChimeiCtl_DX"}

TOKEN = re.compile(
    r"""(?P<skip>//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')"""
    r"""|(?P<pp>^[ \t]*\#(?:\\\n|[^\n])*)"""
    r"""|(?P<id>[A-Za-z_]\w*)|(?P<scope>::)|(?P<attr>\[\[.*?\]\])|(?P<nl>\n)|(?P<punct>[^\s\w])""",
    re.S | re.M,
)


def tokens(text):
    """(kind, text, line) of the code's tokens, without comments, literals and directives."""
    line = 1
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        if kind in ("id", "scope", "punct"):
            yield kind, m.group(), line
        line += m.group().count("\n")


def global_types(text):
    """(name, line) of each type defined at global scope: outside every namespace, class and
    function body; an extern "C" block is no scope of its own."""
    toks = list(tokens(text))
    found = []
    stack = []  # 'ns', 'open' (extern "C") or 'block' per open brace
    i = 0
    while i < len(toks):
        kind, word, line = toks[i]
        at_global = all(s == "open" for s in stack)
        if word == "namespace":
            j = i + 1
            while j < len(toks) and toks[j][1] not in ("{", ";", "="):
                j += 1
            if j < len(toks) and toks[j][1] == "{":
                stack.append("ns")
            i = j + 1
            continue
        if word == "extern" and i + 1 < len(toks) and toks[i + 1][1] == "{":
            stack.append("open")
            i += 2
            continue
        if word == "{":
            stack.append("block")
        elif word == "}":
            if stack:
                stack.pop()
        elif at_global and word in ("class", "struct", "union", "enum"):
            j = i + 1
            if word == "enum" and j < len(toks) and toks[j][1] in ("class", "struct"):
                j += 1
            names = []
            qualified = False
            while j < len(toks) and toks[j][0] in ("id", "scope"):
                if toks[j][0] == "scope":
                    qualified = True
                elif toks[j][1] != "final":
                    names.append(toks[j])
                j += 1
            # A definition goes on with its body or its bases; `class X;`, `class T>` and
            # `struct X *p` only name a type. `class A::B {` defines a member of A.
            if names and not qualified and j < len(toks) and toks[j][1] in ("{", ":"):
                found.append((names[-1][1], names[-1][2]))
            i = j
            continue
        elif at_global and word == "using" and i + 2 < len(toks) and toks[i + 2][1] == "=":
            found.append((toks[i + 1][1], toks[i + 1][2]))
        elif at_global and word == "typedef":
            # The name is the last word outside brackets, or the one after `(*` of a
            # function pointer.
            j = i + 1
            depth = 0
            last = None
            while j < len(toks) and not (toks[j][1] == ";" and depth == 0):
                if toks[j][1] in ("(", "{", "<", "["):
                    depth += 1
                elif toks[j][1] in (")", "}", ">", "]"):
                    depth -= 1
                elif toks[j][0] == "id" and (depth == 0 or toks[j - 1][1] == "*" and toks[j - 2][1] == "("):
                    last = toks[j]
                j += 1
            if last:
                found.append((last[1], last[2]))
            i = j
            continue
        i += 1
    return [(n, l) for n, l in found if n not in DESIGNED]


def main(argv):
    top = argv[1] if len(argv) > 1 else "."
    files = argv[2:]
    if not files:
        for folder, _, names in sorted(os.walk(os.path.join(top, "src"))):
            files += [os.path.join(folder, n) for n in sorted(names) if n.endswith((".h", ".cpp"))]
    bad = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            for name, line in global_types(f.read()):
                bad.append(f"  {os.path.relpath(path, top)}:{line}: {name}")
    if bad:
        print("types of our own at global scope (put each in its folder's namespace):")
        print("\n".join(bad))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
