#!/usr/bin/env python3
"""Checks that a library's variables are written only by that library: every `extern`
variable a header under src/<library>/ declares may be assigned (=, a compound
assignment, ++ or --) only in src/<library>/ or in src/app (start-up and reset compose
the others). Another library changes it by calling an owner function of its library.
Prints each write from elsewhere.

The check is lexical: it strips comments and literals, keeps a scope per brace with the
names declared in it (parameters, locals, members), and counts a write to `name`,
`name[...]`, `name.field` or `name->field` unless `name` is a member (`x.name`,
`p->name`, `Class::name`) or a declared name of an enclosing scope shadows it. A variable
declared inside its library's namespace is written as `lib::name`, or as `name` in a file
that says `using namespace lib;`."""
import os
import re
import sys

from breaches import report

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
src = os.path.join(root, "src")

# The bead store is the shared working memory of the program: every layer moves, adds
# and removes beads and components, so its arrays, counts and component records are
# written everywhere by design (the store's own functions grow and free them).
BEAD_STORE = {
    "bead_count", "component_count", "bead_positions", "bead_velocities", "bead_forces",
    "bead_scratch_vectors", "bead_rmass", "bead_prev", "bead_next", "bead_marks",
    "bead_flags", "component_table", "cluster_count",
}

# The named parameters (namespace prm, core's parameter table) are the program's own
# settings, which every command may set through the table as the command language's
# `name=value` does: they belong to no one library, and the other libraries write
# about fifty of them in some four hundred places, so their writes are not counted.
EXEMPT_NAMESPACES = {"prm"}

# The top layer composes the others (start-up, reset, the registration list).
COMPOSER = "app"

KEYWORDS = set("""alignas alignof and asm auto bool break case catch char char8_t char16_t
char32_t class const consteval constexpr constinit const_cast continue co_await co_return
co_yield decltype default delete do double dynamic_cast else enum explicit export extern
false float for friend goto if inline int long mutable namespace new noexcept not nullptr
operator or private protected public register reinterpret_cast requires return short signed
sizeof static static_assert static_cast struct switch template this thread_local throw true
try typedef typeid typename union unsigned using virtual void volatile wchar_t while""".split())
TYPE_WORDS = {"auto", "bool", "char", "const", "double", "float", "int", "long", "short",
              "signed", "unsigned", "void", "volatile", "static", "constexpr", "thread_local",
              "register", "mutable", "struct", "class", "enum"}
NOT_TYPE = KEYWORDS - TYPE_WORDS

ASSIGN = {"=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>="}
STEP = {"++", "--"}

TOKEN = re.compile(r"""
    (?P<id>[A-Za-z_]\w*)
  | (?P<num>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<op><<=|>>=|->\*|->|\+\+|--|::|<<|>>|<=|>=|==|!=|&&|\|\||[-+*/%&|^!=<>]=|[^\s\w])
""", re.X)


LEXEMES = re.compile(r"""
    //[^\n]*
  | /\*.*?(?:\*/|\Z)
  | R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"
  | "(?:\\.|[^"\\\n])*"
  | (?<!\w)'(?:\\.|[^'\\\n])*'
  | ^[ \t]*\#(?:[^\n]*\\\n)*[^\n]*
""", re.S | re.M | re.X)
_stripped = {}


def strip(text):
    """Comments, string and character literals and preprocessor lines become blanks
    (new lines kept, so line numbers stay)."""
    if text not in _stripped:
        _stripped[text] = LEXEMES.sub(lambda m: re.sub(r"[^\n]", " ", m.group()), text)
    return _stripped[text]


def tokens(text):
    line = 1
    pos = 0
    for m in TOKEN.finditer(text):
        line += text.count("\n", pos, m.start())
        pos = m.start()
        yield m.group(), m.lastgroup, line


def extern_declarations(text):
    """(open namespaces, line, tokens) of each `extern` declaration of the text (without
    `extern` and `;`), an `extern "C"` block left out (its string is blanked by strip)."""
    toks = list(tokens(strip(text)))
    spaces = []  # namespace name (or None for another brace) per open brace
    pending_ns = None
    i = 0
    while i < len(toks):
        t = toks[i][0]
        if t == "namespace" and i + 1 < len(toks) and toks[i + 1][1] == "id":
            pending_ns = toks[i + 1][0]
        elif t == "{":
            spaces.append(pending_ns)
            pending_ns = None
        elif t == "}":
            if spaces:
                spaces.pop()
        elif t == "extern" and i + 1 < len(toks) and toks[i + 1][0] != "{":
            j = i + 1
            while j < len(toks) and toks[j][0] != ";":
                j += 1
            yield [s for s in spaces if s], toks[i][2], [x[0] for x in toks[i + 1:j]]
            i = j
        i += 1


def declared_externs(text):
    """(namespace, name, is_slot) of each variable an `extern` declaration names."""
    found = []
    for spaces, _, decl in extern_declarations(text):
        found.extend(("::".join(spaces), name, slot) for name, slot in declarators(decl))
    return found


def declarators(decl):
    """Names of the variables of one declaration (without `extern` and `;`); functions
    yield nothing. A function pointer (or a variable of a slot type) is a slot."""
    parts, depth, cur = [], 0, []
    for t in decl:
        if t in "([{<":
            depth += 1
        elif t in ")]}>":
            depth -= 1
        if t == "," and depth == 0:
            parts.append(cur)
            cur = []
        else:
            cur.append(t)
    parts.append(cur)
    kind = parts[0]
    slot_type = any(t in SLOT_TYPES for t in kind[:3]) or "function" in kind
    names = []
    for k, part in enumerate(parts):
        if "(" in part:
            p = part.index("(")
            if p + 2 < len(part) and part[p + 1] == "*" and re.match(r"[A-Za-z_]", part[p + 2]):
                names.append((part[p + 2], True))  # a function pointer
            continue  # a function
        cut = len(part)
        for stop in ("=", "[", "{"):
            if stop in part:
                cut = min(cut, part.index(stop))
        ids = [t for t in part[:cut] if re.match(r"[A-Za-z_]\w*$", t) and t not in KEYWORDS]
        if ids:
            names.append((ids[-1], slot_type))
    return names


SLOT_TYPES = set()


def find_slot_types(texts):
    """Aliases of function-pointer and std::function types: variables of them are slots."""
    for text in texts:
        for m in re.finditer(r"using\s+(\w+)\s*=\s*[^;]*(\(\s*\*\s*\)|std::function)", text):
            SLOT_TYPES.add(m.group(1))
        for m in re.finditer(r"typedef[^;]*\(\s*\*\s*(\w+)\s*\)", text):
            SLOT_TYPES.add(m.group(1))
    # a struct whose members are all function pointers is a table of slots
    for text in texts:
        for m in re.finditer(r"\bstruct\s+(\w+)\s*\{", text):
            depth, j = 1, m.end()
            while j < len(text) and depth:
                depth += text[j] == "{"
                depth -= text[j] == "}"
                j += 1
            body = text[m.end():j - 1]
            members = [d for d in body.split(";") if d.strip()]
            if members and all(re.search(r"\(\s*\*\s*\w+\s*\)", d) for d in members):
                SLOT_TYPES.add(m.group(1))


def writes(text, owners, lib):
    """(line, name, owner) of each write in `text` to a variable another library owns."""
    toks = list(tokens(strip(text)))
    used = set(re.findall(r"\busing\s+namespace\s+(\w+)\s*;", strip(text)))
    scopes = [set()]
    pending = set()  # names declared in parentheses: they belong to the brace that follows
    paren = 0
    found = []

    def shadowed(name):
        return any(name in s for s in scopes) or name in pending

    def is_declaration(i):
        """toks[i] is a name being declared: a type (or `*`, `&`, `>`) stands before it and
        a declarator ending after it."""
        prev = toks[i - 1][0] if i > 0 else ""
        nxt = toks[i + 1][0] if i + 1 < len(toks) else ""
        if nxt not in ("=", ";", ",", "(", "[", "{", ")", ":"):
            return False
        if prev in ("*", "&", "&&"):
            j = i - 1
            while j > 0 and toks[j][0] in ("*", "&", "&&", "const"):
                j -= 1
            return toks[j][1] == "id" and toks[j][0] not in NOT_TYPE or toks[j][0] in (">", "::")
        if prev == ">":
            return True
        return toks[i - 1][1] == "id" and prev not in NOT_TYPE if i > 0 else False

    decl_paren = None  # paren depth of the declaration the statement is, if it is one
    i = 0
    while i < len(toks):
        t, kind, line = toks[i]
        if kind == "id" and decl_paren is None and is_declaration(i):
            decl_paren = paren
        if t == "(":
            paren += 1
        elif t == ")":
            paren = max(0, paren - 1)
            if decl_paren is not None and paren < decl_paren:
                decl_paren = None
        elif t == "{":
            scopes.append(pending)
            pending = set()
            decl_paren = None
        elif t == "}":
            if len(scopes) > 1:
                scopes.pop()
            decl_paren = None
        elif t == ";":
            decl_paren = None
            if paren == 0:
                pending = set()
        elif kind == "id" and t in owners:
            prev = toks[i - 1][0] if i > 0 else ""
            if prev in (".", "->"):
                i += 1
                continue
            # the libraries whose variable the name can be: `lib::name` names the one of
            # that namespace, `::name` a global one, a bare name a global one or one whose
            # namespace the file uses
            if prev == "::":
                qual = toks[i - 2][0] if i > 1 and toks[i - 2][1] == "id" else ""
                meant = {o for ns, o in owners[t] if ns.split("::")[-1] == qual}
            else:
                meant = {o for ns, o in owners[t] if not ns or ns.split("::")[-1] in used}
            if not meant:
                i += 1
                continue
            if is_declaration(i) or prev == "," and decl_paren == paren:
                (pending if paren else scopes[-1]).add(t)
                i += 1
                continue
            if shadowed(t):
                i += 1
                continue
            # skip subscripts and member selections after the name
            j = i + 1
            while j < len(toks):
                if toks[j][0] == "[":
                    depth = 0
                    while j < len(toks):
                        depth += toks[j][0] == "["
                        depth -= toks[j][0] == "]"
                        j += 1
                        if depth == 0:
                            break
                elif toks[j][0] in (".", "->") and j + 1 < len(toks) and toks[j + 1][1] == "id":
                    j += 2
                else:
                    break
            after = toks[j][0] if j < len(toks) else ""
            before = prev
            if i > 1 and prev == "::":
                before = toks[i - 3][0] if i > 2 else ""
            if after in ASSIGN or after in STEP or before in STEP:
                libs = sorted(meant)
                if lib not in libs:
                    found.append((line, t, "/".join(libs)))
        i += 1
    return found


def main():
    libs = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
    texts = {}
    for sub in libs:
        for name in sorted(os.listdir(os.path.join(src, sub))):
            if name.endswith((".h", ".cpp")):
                with open(os.path.join(src, sub, name), errors="replace") as f:
                    texts[(sub, name)] = f.read()
    find_slot_types([strip(t) for (s, n), t in texts.items() if n.endswith(".h")])

    owners = {}  # name -> {(namespace, library)}
    for (sub, name), text in texts.items():
        if not name.endswith(".h"):
            continue
        for ns, var, slot in declared_externs(text):
            if slot or ns in EXEMPT_NAMESPACES or var in BEAD_STORE and sub == "model":
                continue
            owners.setdefault(var, set()).add((ns, sub))

    breaches = []
    for (sub, name), text in sorted(texts.items()):
        if sub == COMPOSER:
            continue
        for line, var, owner in writes(text, owners, sub):
            breaches.append("src/%s/%s:%d writes %s of %s" % (sub, name, line, var, owner))

    report(breaches, "write(s) to another library's variable: call an owner function of that library",
           "every library's variables are written only by its own functions")


if __name__ == "__main__":
    main()
