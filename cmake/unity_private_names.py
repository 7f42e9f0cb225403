#!/usr/bin/env python3
"""Fails when two units of one target declare the same name with internal linkage.

A unity batch compiles several units as one, so a name that each keeps to itself (in an
unnamed namespace, or declared static at namespace scope) becomes one name twice, and the
compiler reports it in whichever unit comes second, as a redefinition that seems to have
nothing to do with the change that caused it. Which units share a batch shifts as units
are added, so any two units of the target count.

Usage: unity_private_names.py STAMP UNIT...   (writes STAMP when there is no clash)

Functions clash only with the same parameter list (other overloads are what a batch
compiles anyway), aliases only when they name different things.
"""

import re
import sys
from collections import defaultdict

TOKEN = re.compile(
    r"""(?P<skip>//[^\n]*|/\*.*?\*/|R"(?P<delimiter>[^(\s]*)\(.*?\)(?P=delimiter)"|"(?:\\.|[^"\\])*"|'(?:\\.|[^'\\])*'|^[ \t]*\#[^\n]*(?:\\\n[^\n]*)*)"""
    r"""|(?P<word>[A-Za-z_]\w*)|(?P<punct>::|[{}();=<>\[\],:*&~])|(?P<other>\S)""",
    re.S | re.M,
)
KEYWORDS = {
    "const", "constexpr", "constinit", "consteval", "inline", "static", "extern", "thread_local",
    "volatile", "mutable", "unsigned", "signed", "struct", "class", "union", "enum", "typename",
    "template", "operator", "noexcept", "override", "final", "auto", "void", "return", "decltype",
    "alignas", "requires",
}


def tokens(text):
    for m in TOKEN.finditer(text):
        if m.group("skip") is None:
            yield m.group(0)


def strip_templates(head):
    """The head without template <...> prefixes and without other angle-bracketed lists."""
    out, depth = [], 0
    for t in head:
        if t == "<":
            depth += 1
        elif t == ">" and depth > 0:
            depth -= 1
        elif depth == 0:
            out.append(t)
    while out and out[0] == "template":
        out.pop(0)
    return out


def declared(head):
    """(kind, name, signature) declared by a declaration's head, or None."""
    head = strip_templates(head)
    while head and head[0] in ("[", "]") or (head and head[0].startswith("[[")):
        head = head[1:]
    if not head:
        return None
    if head[0] in ("struct", "class", "union", "enum"):
        words = [t for t in head[1:4] if re.match(r"[A-Za-z_]\w*$", t) and t not in ("class", "struct")]
        return ("type", words[0], "") if words else None
    if head[0] in ("using", "namespace") and len(head) >= 3 and head[2] == "=":
        return ("alias", head[1], " ".join(head[3:]))
    if head[0] in ("using", "friend", "typedef", "static_assert", "return"):
        return None
    # A function: the identifier right before the first parenthesis, unless an '='
    # comes first (a variable initialised by a call).
    stop = len(head)
    for i, t in enumerate(head):
        if t in ("=", "{", "["):
            stop = i
            break
        if t == "(":
            if i > 0 and re.match(r"[A-Za-z_]\w*$", head[i - 1]) and head[i - 1] not in KEYWORDS:
                depth, j = 0, i
                for j in range(i, len(head)):
                    depth += head[j] == "("
                    depth -= head[j] == ")"
                    if depth == 0:
                        break
                return ("function", head[i - 1], " ".join(head[i : j + 1]))
            return None
    names = [t for t in head[:stop] if re.match(r"[A-Za-z_]\w*$", t) and t not in KEYWORDS]
    return ("variable", names[-1], "") if len(names) >= 2 else None


def private_names(path):
    """Yields (scope, kind, name, signature, line) for each name with internal linkage."""
    text = open(path, encoding="utf-8", errors="replace").read()
    scopes = []  # per open brace: "ns:<name>", "anon" or "other"
    head = []
    for t in tokens(text):
        top = scopes[-1] if scopes else "ns:"
        at_namespace_scope = top == "anon" or top.startswith("ns:")
        if t == "{":
            if head[:1] == ["namespace"] and (len(head) == 1 or head[1] != "="):
                scopes.append("anon" if len(head) == 1 else "ns:" + "".join(head[1:]))
            elif head[:2] == ["extern", '"C"'] or head == ["extern"]:
                scopes.append(top)
            else:
                if at_namespace_scope:
                    yield from found(scopes, top, head)
                scopes.append("other")
            head = []
        elif t == "}":
            if scopes:
                scopes.pop()
            head = []
        elif t == ";":
            if at_namespace_scope:
                yield from found(scopes, top, head)
            head = []
        else:
            head.append(t)


def found(scopes, top, head):
    internal = top == "anon" or (head[:1] == ["static"] or head[:2] == ["inline", "static"])
    if not internal or not head:
        return
    d = declared(head)
    if d:
        scope = "::".join(s[3:] for s in scopes if s.startswith("ns:"))
        yield scope, d[0], d[1], d[2]


def clash(a, b):
    """Whether two private declarations of one name in one scope cannot share a unit."""
    (kind_a, signature_a), (kind_b, signature_b) = a, b
    if kind_a == kind_b == "function":
        return signature_a == signature_b  # else overloads
    if kind_a == kind_b == "alias":
        return signature_a != signature_b  # an alias may be declared again as the same
    return True


def main():
    stamp, units = sys.argv[1], sys.argv[2:]
    declarations = defaultdict(list)  # (scope, name) -> [(unit, (kind, signature))]
    for unit in units:
        for scope, kind, name, signature in private_names(unit):
            declarations[(scope, name)].append((unit, (kind, signature)))
    clashes = defaultdict(set)
    for key, found_in in declarations.items():
        for i, (unit_a, a) in enumerate(found_in):
            for unit_b, b in found_in[i + 1 :]:
                if unit_a != unit_b and clash(a, b):
                    clashes[key] |= {unit_a, unit_b}
    for (scope, name), files in sorted(clashes.items()):
        where = (scope + "::" if scope else "") + name
        sys.stderr.write(
            "error: %s is private to each of %s; the unity batches may compile them as one unit, "
            "so rename it in one of them\n" % (where, " and ".join(sorted(files)))
        )
    if clashes:
        return 1
    open(stamp, "w").close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
