#!/usr/bin/env python3
"""Every message number a plug-in's code asks for has a text in the message
file the plug-in ships (the copy the build installs, which the plug-in reads).

The code is read, not run: for each plug-in the numbers are followed from
the calls of its lookup functions back to where they are written (literals,
constants, tables, the returns of functions, loop ranges, and the callers of
functions and lambdas that pass a parameter on as the number). A number
argument the scan cannot follow is a failure too, naming where it stands, so
that no text goes unchecked unseen.

Each missing text is one line: plug-in, number, file. Exit status 1 when
any is missing or a plug-in is not described here.

--drop PLUGIN:N,N,... checks as if the shipped file lacked those numbers;
with --expect-dropped the run passes only when exactly those are named
missing (the test of the scan itself).
"""

import argparse
import re
import sys
from pathlib import Path

# One row per plug-in (a folder of ARX/ with a module): its sources, its
# lookup functions (name: index of the number argument), its message file
# as installed, and the file's kind. The folder `sources` lists further
# files outside the plug-in's folder that are compiled into it and look
# numbers up.
PLUGINS = {
    "civ_lanes": dict(lookups={"GetMsg": 1}, file="modules/CIV_LANES.txt", kind="numbered"),
    "CIV_Widening": dict(lookups={"GetWideningMsg": 1}, kind="contexts",
                         contexts={"kWideningContext": "modules/civ_widening.txt",
                                   "kBusStopContext": "modules/c3d_busstop.txt"}),
    # least_result: the builds return step codes below their messages'
    # numbers, and the failure report shows a result only above them.
    "CIV_Islands": dict(lookups={"GetIslandMsg": 0}, file="modules/C3D_ISLANDS.txt", kind="numbered",
                        least_result=45000),
    "CIV_HatchPoly": dict(lookups={"GetMsg": 1}, file="modules/CIV_HATCHPOLY.txt", kind="numbered"),
    "CIV_Report": dict(lookups={"GetMsg": 1}, file="modules/CIV_REPORT.txt", kind="numbered"),
    # by_hand: number arguments the scan cannot follow, with the numbers the
    # code around them allows (refuse(20 - made) runs for made -1 to -5).
    "CIV_VOLUME": dict(lookups={"GetMsg": 0}, file="modules/CIV_VOLUME.txt", kind="numbered",
                       by_hand={"20 - made": range(21, 26)}),
    "Tractrix": dict(lookups={"GetTrMsg": 1}, file="modules/C3D_TR_MSG.txt", kind="numbered"),
    "legend": dict(lookups={"GetMsg": 0}, file="modules/c3d_brix_legendenmanager.txt", kind="numbered"),
    "civ_isybau": dict(lookups={"GetMsg": 0}, file="modules/civ_isybau.txt", kind="numbered",
                       sources=["ARX/common/isybau_messages.cpp"]),
    "CIV_REB66": dict(lookups={"GetMessageText": 0}, file="modules/CIV_REB_OKSTRA_MSG.txt", kind="lines"),
    "CIV_REB": dict(lookups={"GetMessageText": 0}, file="bin/CIV_REBRes.rc", kind="stringtable"),
    # Plug-ins that show no numbered texts.
    "DTMMeshTools": None,
    "KELUloader": None,
}

INT = re.compile(r"^\d+[uU]?$")
DECLARATION = re.compile(r"^(const\s+)?(unsigned\s+)?(int|UINT|long|short)\s+\w+$")
IDENT = re.compile(r"^[A-Za-z_][\w:]*$")
KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "catch", "static_cast", "const_cast",
            "reinterpret_cast", "decltype", "alignof", "noexcept", "defined"}


class Unresolved(Exception):
    pass


def strip_code(text):
    """Comments and string literals blanked (lengths kept, so offsets and
    line numbers stay); character literals become 0."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            body = text[i:j + 1]
            out.append(("0" + " " * (len(body) - 1)) if c == "'" else '"' + " " * (len(body) - 2) + '"')
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def closing(text, at, open_char, close_char):
    """Index of the bracket closing the one at `at`."""
    depth = 0
    for i in range(at, len(text)):
        if text[i] == open_char:
            depth += 1
        elif text[i] == close_char:
            depth -= 1
            if depth == 0:
                return i
    return len(text)


def split_top(text, sep=","):
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c in "([{<" and not (c == "<" and not re.match(r"\w", text[i - 1:i] or " ")):
            depth += 1
        elif c in ")]}>" and depth > 0 and not (c == ">" and text[i - 1:i] == "-"):
            depth -= 1
        elif c == sep and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    parts.append(text[start:])
    parts = [p.strip() for p in parts]
    # A trailing comma of a braced list ends no item.
    if len(parts) > 1 and not parts[-1]:
        parts.pop()
    return parts


def ternary_branches(expr):
    """The two values of `c ? a : b` at the top level, else None."""
    depth, question, nested = 0, -1, 0
    for i, c in enumerate(expr):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif depth == 0 and c == "?":
            if question < 0:
                question = i
            else:
                nested += 1
        elif depth == 0 and c == ":" and question >= 0 and expr[i - 1:i] != ":" and expr[i + 1:i + 2] != ":":
            if nested == 0:
                return expr[question + 1:i], expr[i + 1:]
            nested -= 1
    return None


class Source:
    def __init__(self, path, root):
        self.path = path
        self.name = str(path.relative_to(root))
        self.code = strip_code(path.read_text(encoding="utf-8", errors="replace"))

    def line(self, at):
        return self.code.count("\n", 0, at) + 1


class Function:
    """A function or lambda body with its parameter names."""

    def __init__(self, name, params, start, end, source):
        self.name, self.params, self.start, self.end, self.source = name, params, start, end, source


def parameter_names(params):
    names = []
    for p in split_top(params):
        p = p.split("=")[0].strip()
        m = re.search(r"(\w+)\s*(\[\s*\d*\s*\])?$", p)
        names.append(m.group(1) if m and p and p != "void" else None)
    return names


FUNCTION_HEAD = re.compile(r"([~\w:]+)\s*\(")
LAMBDA_HEAD = re.compile(r"(?:auto\s+(\w+)\s*=\s*)?\[[^\]\[]*\]\s*\(")


def find_functions(source):
    """Function and lambda definitions of a file: name, parameters, body."""
    code, found = source.code, []
    for head in (FUNCTION_HEAD, LAMBDA_HEAD):
        for m in head.finditer(code):
            name = m.group(1) or ""
            if head is FUNCTION_HEAD and name.split("::")[-1] in KEYWORDS:
                continue
            open_paren = m.end() - 1
            close_paren = closing(code, open_paren, "(", ")")
            after = code[close_paren + 1:close_paren + 200]
            tail = re.match(r"\s*(const\s*)?(noexcept\s*)?(override\s*)?(final\s*)?(->\s*[\w:<>\s]+)?"
                            r"(:[^{;]*)?\{", after)
            if not tail:
                continue
            body_open = close_paren + 1 + tail.end() - 1
            body_close = closing(code, body_open, "{", "}")
            found.append(Function(name.split("::")[-1], parameter_names(code[open_paren + 1:close_paren]),
                                  body_open, body_close, source))
    return found


class Plugin:
    def __init__(self, name, described, root):
        self.name, self.described, self.root = name, described, root
        paths = sorted(p for p in (root / "ARX" / name).rglob("*") if p.suffix in (".cpp", ".h"))
        paths += [root / extra for extra in described.get("sources", [])]
        self.sources = [Source(p, root) for p in paths]
        self.functions = [f for s in self.sources for f in find_functions(s)]
        self.all_code = "\n".join(s.code for s in self.sources)
        self.uses = {}  # (context or None, number) -> set of "file:line"
        self.wrapper_contexts = {}  # (file, wrapper) -> the context it asks in
        self.unresolved = []

    # ---- what the code asks for

    def enclosing(self, source, at):
        best = None
        for f in self.functions:
            if f.source is source and f.start <= at <= f.end and (best is None or f.start > best.start):
                best = f
        return best

    def enclosing_all(self, source, at):
        return sorted((f for f in self.functions if f.source is source and f.start <= at <= f.end),
                      key=lambda f: -f.start)

    def lookups(self):
        """(name, argument index) of every lookup: the plug-in's own, and
        each function or lambda that hands one of its parameters on as the
        number."""
        known = {name: {index} for name, index in self.described["lookups"].items()}
        changed = True
        while changed:
            changed = False
            for source, at, args, index in self.calls(known):
                if index >= len(args):
                    continue
                arg = args[index]
                for f in self.enclosing_all(source, at):
                    if arg in f.params and f.name:
                        # A wrapper of one context: its calls in its file are of it.
                        contexts = self.described.get("contexts", {})
                        if args[0] in contexts:
                            self.wrapper_contexts[(source.name, f.name)] = args[0]
                        place = f.params.index(arg)
                        if place not in known.setdefault(f.name, set()):
                            known[f.name].add(place)
                            changed = True
                        break
        return known

    def calls(self, lookups):
        pattern = re.compile(r"(?<![\w.>:])(?:[\w]+::)*(" + "|".join(map(re.escape, lookups)) + r")\s*\(")
        for source in self.sources:
            for m in pattern.finditer(source.code):
                open_paren = m.end() - 1
                close_paren = closing(source.code, open_paren, "(", ")")
                after = source.code[close_paren + 1:close_paren + 40]
                f = self.enclosing(source, m.start())
                # The definition or declaration of the lookup itself.
                if re.match(r"\s*(const\s*)?[{;]", after) and re.search(r"\b(CString|void|int)\s*$",
                                                                           source.code[:m.start()]):
                    continue
                args = split_top(source.code[open_paren + 1:close_paren])
                for index in sorted(lookups[m.group(1)]):
                    yield source, m.start(), args, index

    def collect(self):
        lookups = self.lookups()
        self.text_call = re.compile(r"\b(" + "|".join(map(re.escape, lookups)) + r")\s*\(")
        for source, at, args, index in self.calls(lookups):
            if index >= len(args):
                continue
            f = self.enclosing(source, at)
            arg = args[index]
            # A parameter handed on: its callers give the numbers.
            if any(arg in g.params and g.name in lookups for g in self.enclosing_all(source, at)):
                continue
            # A declaration, or a text rather than a number (an overload of
            # a function that also takes numbers).
            if DECLARATION.match(arg) or '"' in arg or self.text_call.search(arg):
                continue
            where = f"{source.name}:{source.line(at)}"
            context = None
            if self.described["kind"] == "contexts":
                # A context the caller hands in: any of the plug-in's files.
                context = args[0] if args[0] in self.described["contexts"] else None
                name = re.match(r"\w+", source.code[at:]).group(0)
                context = self.wrapper_contexts.get((source.name, name), context)
            try:
                by_hand = self.described.get("by_hand", {})
                numbers = set(by_hand[arg]) if arg in by_hand else self.resolve(arg, source, at, f, depth=0)
            except Unresolved as e:
                self.unresolved.append(f"{where}: cannot tell which numbers `{arg}` gives ({e})")
                continue
            # 0 stands for no message wherever it is written.
            for n in numbers - {0}:
                self.uses.setdefault((context, n), set()).add(where)

    def resolve(self, expr, source, at, f, depth):
        if depth > 8:
            raise Unresolved("too deep")
        expr = expr.strip()
        while expr.startswith("(") and closing(expr, 0, "(", ")") == len(expr) - 1:
            expr = expr[1:-1].strip()
        cast = re.match(r"^static_cast<[^>]*>\((.*)\)$", expr, re.S)
        if cast:
            return self.resolve(cast.group(1), source, at, f, depth + 1)
        if INT.match(expr):
            return {int(expr.rstrip("uU"))}
        branches = ternary_branches(expr)
        if branches:
            return (self.resolve(branches[0], source, at, f, depth + 1)
                    | self.resolve(branches[1], source, at, f, depth + 1))
        for sign in "+-":
            terms = split_top(expr, sign)
            if len(terms) == 2 and terms[0]:
                a = self.resolve(terms[0], source, at, f, depth + 1)
                b = self.resolve(terms[1], source, at, f, depth + 1)
                return {x + y if sign == "+" else x - y for x in a for y in b}
        member = re.match(r"^([\w]+)(?:\.|->)(\w+)$", expr)
        if member:
            return self.field_values(member.group(1), member.group(2), source, f)
        subscript = re.match(r"^([\w.]+)\[(.+)\]$", expr)
        if subscript:
            return self.subscript_values(subscript.group(1), subscript.group(2), source, f)
        call = re.match(r"^([\w]+)\s*\((.*)\)$", expr, re.S)
        if call:
            return self.returns_of(call.group(1), depth + 1)
        if IDENT.match(expr):
            return self.identifier_values(expr, source, at, f, depth)
        raise Unresolved("an expression the scan does not read")

    def identifier_values(self, name, source, at, f, depth):
        short = name.split("::")[-1]
        # A loop's counter: its range.
        body = source.code[f.start:at] if f else source.code[:at]
        loop = None
        for m in re.finditer(r"for\s*\(\s*(?:const\s+)?(?:unsigned\s+int|int|auto|size_t)\s+" + short +
                             r"\s*=\s*(\d+)\s*;\s*" + short + r"\s*(<=?)\s*(\d+)", body):
            loop = m
        if loop:
            low, high = int(loop.group(1)), int(loop.group(3)) + (1 if loop.group(2) == "<=" else 0)
            return set(range(low, high))
        # The variable of a range-for: the table's values (or its column).
        walked = self.range_for(short, source, f)
        if walked:
            rows, _ = self.table(walked[0], source)
            return self.column_values(rows, walked[1], source)
        # A parameter of a function that is no lookup: its callers' values.
        if f and short in f.params:
            return self.argument_values(f, f.params.index(short), depth)
        # A local of the function, or of one it stands in: what it is given.
        for outer in self.enclosing_all(source, at):
            values, assigned = set(), False
            code = source.code[outer.start:outer.end]
            for m in re.finditer(r"(?<![\w.])" + short + r"\s*(?:=(?!=)|\{)", code):
                value = split_top(code[m.end():] + ";", ";")[0]
                if m.group(0).endswith("{"):
                    value = code[m.end():closing(code, m.end() - 1, "{", "}")]
                values |= self.resolve(value, source, at, outer, depth + 1)
                assigned = True
            if assigned:
                return values
        # A constant: in its namespace where it is named with one, else in the
        # same file first, then anywhere in the plug-in.
        constant = r"(?<![\w.])" + short + r"\s*(?:=|\{)\s*(\d+)[uU]?\s*[,;}]"
        scopes = [source.code, self.all_code]
        if "::" in name:
            scope = name.split("::")[-2]
            scopes = []
            for m in re.finditer(r"\b(?:namespace|struct|class|enum(?:\s+class)?)\s+" + scope + r"\b[^{;]*\{",
                                 self.all_code):
                scopes.append(self.all_code[m.end():closing(self.all_code, m.end() - 1, "{", "}")])
            scopes = ["\n".join(scopes)]
        for scope in scopes:
            values = {int(m.group(1)) for m in re.finditer(constant, scope)}
            if values:
                return values
        raise Unresolved(f"no value of {short} found")

    def argument_values(self, f, index, depth):
        values = set()
        pattern = re.compile(r"(?<![\w])" + re.escape(f.name) + r"\s*\(")
        found = False
        for source in self.sources:
            for m in pattern.finditer(source.code):
                if f.source is source and m.start() < f.start and source.code.rfind("\n", 0, f.start) < m.start():
                    continue  # the definition's own head
                open_paren = m.end() - 1
                close_paren = closing(source.code, open_paren, "(", ")")
                if re.match(r"\s*(const\s*)?(override\s*)?[{;]", source.code[close_paren + 1:]) and \
                        re.search(r"\b(CString|void|int|bool|auto)\s*$", source.code[:m.start()]):
                    continue  # a declaration
                args = split_top(source.code[open_paren + 1:close_paren])
                if index >= len(args) or not args[index]:
                    continue
                found = True
                caller = self.enclosing(source, m.start())
                values |= self.resolve(args[index], source, m.start(), caller, depth + 1)
        if not found:
            raise Unresolved(f"no call of {f.name} found")
        return values

    def returns_of(self, name, depth):
        values = set()
        for f in self.functions:
            if f.name == name:
                # A return that hands on another function's result is left
                # to that function's own numbers where the scan finds them.
                for m in re.finditer(r"\breturn\s+([^;]+);", f.source.code[f.start:f.end]):
                    try:
                        values |= self.resolve(m.group(1), f.source, f.start + m.start(), f, depth + 1)
                    except Unresolved:
                        pass
        if not any(f.name == name for f in self.functions):
            raise Unresolved(f"no function {name} found")
        return {v for v in values if v >= self.described.get("least_result", 0)}
        return values

    def initializer(self, name, near=None):
        """The braced initializer of an array or object named `name`, in the
        file `near` first."""
        for source in ([near] if near else []) + self.sources:
            m = re.search(r"\b" + re.escape(name) + r"\s*(?:\[[^\]]*\]\s*)*(?:=\s*)?\{", source.code)
            if m:
                open_brace = m.end() - 1
                return source, source.code[open_brace + 1:closing(source.code, open_brace, "{", "}")]
        return None, None

    def literal_values(self, items, source):
        values = set()
        for item in items:
            item = item.strip()
            if item.startswith("{"):
                values |= self.literal_values(split_top(item[1:-1]), source)
            elif item:
                values |= self.resolve(item, source, 0, None, 1)
        return values

    def subscript_values(self, array, index, source, f):
        # A row of a range-for over a table of rows: that column of each row.
        if INT.match(index) and f:
            loop = re.search(r"for\s*\(\s*(?:const\s+)?(?:auto|int|[\w:]+)\s*&?\s*" + array +
                             r"\s*:\s*([\w:]+)\s*\)", source.code[f.start:f.end])
            if loop:
                _, text = self.initializer(loop.group(1), source)
                if text is None:
                    raise Unresolved(f"no table {loop.group(1)} found")
                rows = [r for r in split_top(text) if r.startswith("{")]
                return self.literal_values([split_top(r[1:-1])[int(index)] for r in rows], source)
        member = re.match(r"^(\w+)(?:\.|->)(\w+)$", array)
        if member:
            column = int(index) if INT.match(index) else None
            return self.field_values(member.group(1), member.group(2), source, f, column)
        where, text = self.initializer(array.split(".")[-1], source)
        if text is None:
            raise Unresolved(f"no table {array} found")
        return self.literal_values(split_top(text), where)

    def range_for(self, name, source, f):
        """(table, column) when name is the variable, or one of the bound
        names, of a range-for in the function: column is the bound name's
        place, None for a plain variable."""
        code = source.code[f.start:f.end] if f else source.code
        for m in re.finditer(r"for\s*\(\s*(?:const\s+)?[\w:<>]+\s*&?\s*(\[[^\]]*\]|\w+)\s*:\s*", code):
            open_at = m.end()
            end = closing(code, code.rfind("(", 0, m.end()), "(", ")")
            table = code[open_at:end].strip()
            bound = m.group(1)
            if bound.startswith("["):
                names = [n.strip() for n in bound[1:-1].split(",")]
                if name in names:
                    return table, names.index(name)
            elif bound == name:
                return table, None
        return None

    def table(self, table, source):
        """A table's rows (item texts) and, where it is declared with one, its
        struct's members."""
        if table.startswith("{"):
            return split_top(table[1:-1]), None
        call = re.match(r"^(\w+)\s*\(\s*\)$", table)
        if call:
            rows, members = [], None
            for f in self.functions:
                if f.name != call.group(1):
                    continue
                body = f.source.code[f.start:f.end]
                for r in re.finditer(r"return\s*\{", body):
                    rows += split_top(body[r.end():closing(body, r.end() - 1, "{", "}")])
                head = f.source.code[:f.start]
                returned = re.search(r"std::vector<\s*([\w:]+)\s*>[^<>;{}]*$", head)
                for name, found in self.structs():
                    if returned and name == returned.group(1).split("::")[-1]:
                        members = found
            if rows:
                return rows, members
        for user in [source] + self.sources:
            m = re.search(r"\b" + re.escape(table) + r"\s*(?:\[[^\]]*\]\s*)+(?:=\s*)?\{", user.code)
            if not m:
                continue
            open_brace = m.end() - 1
            rows = split_top(user.code[open_brace + 1:closing(user.code, open_brace, "{", "}")])
            before = user.code[:m.start()].rstrip()
            before = re.sub(r"\bconst\s*$", "", before).rstrip()
            members = None
            if before.endswith("}"):
                open_struct = before.rfind("struct")
                members = self.members_of(before[before.find("{", open_struct) + 1:-1])
            else:
                type_name = re.search(r"([\w:]+)\s*$", before)
                for name, found in self.structs():
                    if type_name and name == type_name.group(1).split("::")[-1]:
                        members = found
            return rows, members
        raise Unresolved(f"no table {table} found")

    def column_values(self, rows, column, source):
        values = set()
        for row in rows:
            items = split_top(row[1:-1]) if row.startswith("{") else [row]
            if column is None:
                values |= self.literal_values(items, source)
            elif column < len(items):
                values |= self.literal_values([items[column]], source)
        return values

    def members_of(self, body):
        body = re.sub(r"\([^()]*\)[^;{}]*\{[^{}]*\}", "();", body)
        members = []
        for decl in body.split(";"):
            decl = re.sub(r"\s+", " ", decl).strip()
            decl = re.sub(r"^((public|private|protected)\s*:\s*)+", "", decl)
            if not decl or "(" in decl or decl.startswith(("using", "enum", "static", "friend", "typedef")):
                continue
            for d in split_top(decl):
                named = re.search(r"(\w+)\s*(?:\[[^\]]*\]\s*)?(?:=.*|\{.*\})?$", d)
                if named:
                    members.append(named.group(1))
        return members

    def structs(self):
        """Every struct or class of the plug-in: name, data members in order."""
        if hasattr(self, "_structs"):
            return self._structs
        self._structs = []
        for source in self.sources:
            for m in re.finditer(r"\b(?:struct|class)\s+(\w+)\s*(?::[^{;]*)?\{", source.code):
                body_open = m.end() - 1
                body = source.code[body_open + 1:closing(source.code, body_open, "{", "}")]
                members = self.members_of(body)
                self._structs.append((m.group(1), members))
        return self._structs

    def object_type(self, obj, source, f):
        """The struct an object is declared as, where the function or its
        file declares it."""
        for text in ([source.code[f.start:f.end]] if f else []) + [source.code]:
            m = re.search(r"([\w:]+)\s*[&*]?\s*(?:const\s*)?[&*]?\s*\b" + obj + r"\b\s*[:;,)=\[{]", text)
            if m:
                return m.group(1).split("::")[-1]
        return None

    def rows_of(self, struct):
        """The braced rows (their insides) that initialize objects of a
        struct: single objects, arrays and returned vectors of it."""
        for user in self.sources:
            code = user.code
            for m in re.finditer(r"\b" + struct + r"\b\s*>?\s*(?:\w+\s*)?(\[[^\]]*\]\s*)?(?:=\s*)?\{", code):
                open_brace = m.end() - 1
                inside = code[open_brace + 1:closing(code, open_brace, "{", "}")]
                items = split_top(inside)
                if m.group(1) or ">" in m.group(0) or all(i.startswith("{") for i in items if i):
                    for item in items:
                        if item.startswith("{"):
                            yield user, item[1:-1]
                else:
                    yield user, inside
            # A function returning a vector of the struct: its braced returns.
            for m in re.finditer(r"std::vector<\s*" + struct + r"\s*>\s*[\w:]+\s*\(", code):
                body_open = code.find("{", m.end())
                body = code[body_open:closing(code, body_open, "{", "}")]
                for r in re.finditer(r"return\s*\{", body):
                    inside = body[r.end():closing(body, r.end() - 1, "{", "}")]
                    for item in split_top(inside):
                        if item.startswith("{"):
                            yield user, item[1:-1]

    def field_values(self, obj, field, source, f, column_index=None):
        """The values a member gets: designated initializers and the
        member's column of every braced row of its struct (a column that is
        itself a braced list gives each of its numbers, or the one at
        column_index)."""
        walked = self.range_for(obj, source, f)
        if walked:
            rows, members = self.table(walked[0], source)
            if members and field in members:
                values = self.column_values(rows, members.index(field), source)
                if column_index is not None:
                    values = set()
                    for row in rows:
                        item = split_top(split_top(row[1:-1])[members.index(field)][1:-1])
                        values |= self.literal_values([item[column_index]], source)
                return values
        values = set()
        for m in re.finditer(r"(?:\.|->)" + field + r"\s*=\s*(\d+)\s*[;,}]", self.all_code):
            values.add(int(m.group(1)))
        wanted = self.object_type(obj, source, f)
        candidates = [(n, m) for n, m in self.structs() if field in m]
        if any(n == wanted for n, _ in candidates):
            candidates = [(n, m) for n, m in candidates if n == wanted]
        for struct, members in candidates:
            column, count = members.index(field), len(members)
            for user, row in self.rows_of(struct):
                items = split_top(row)
                if len(items) != count:
                    continue
                item = items[column]
                try:
                    if item.startswith("{"):
                        inner = split_top(item[1:-1])
                        if column_index is not None:
                            inner = [inner[column_index]] if column_index < len(inner) else []
                        values |= self.literal_values(inner, user)
                    elif column_index is None:
                        values |= self.resolve(item, user, 0, None, 1)
                except Unresolved:
                    pass
        if not values:
            raise Unresolved(f"no value of the member {field} found")
        return values


# ---- the shipped files


def numbered_texts(path):
    texts = {}
    for raw in path.read_bytes().split(b"\n"):
        m = re.match(rb"^[ \t\r\v\f]*(\d+)[ \t\r\v\f]*(.*?)[\r\n]*$", raw)
        if m and int(m.group(1)) != 0:
            texts.setdefault(int(m.group(1)), m.group(2))
    return {n: t for n, t in texts.items()}


def line_texts(path):
    texts = {}
    for n, raw in enumerate(path.read_bytes().split(b"\n")):
        text = raw.rstrip(b"\r")[1:].split(b'"')[0]
        if text:
            texts[n] = text
    return texts


def string_table_texts(path):
    texts = {}
    inside = False
    for raw in path.read_text(encoding="cp1252").splitlines():
        if raw.strip() == "STRINGTABLE":
            inside = True
        elif inside and raw.strip() == "END":
            inside = False
        elif inside:
            m = re.match(r'^\s*(\d+)\s+"(.*)"\s*$', raw)
            if m and m.group(2):
                texts[int(m.group(1))] = m.group(2)
    return texts


READERS = {"numbered": numbered_texts, "contexts": numbered_texts, "lines": line_texts,
           "stringtable": string_table_texts}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, type=Path)
    parser.add_argument("--build", required=True, type=Path)
    parser.add_argument("--drop", action="append", default=[])
    parser.add_argument("--expect-dropped", action="store_true")
    parser.add_argument("--list", action="store_true", help="print every number found and where")
    options = parser.parse_args()
    drops = {}
    for d in options.drop:
        plugin, numbers = d.split(":")
        drops.setdefault(plugin, set()).update(int(n) for n in numbers.split(","))

    faults = []
    modules = sorted(p.parent.name for p in (options.source / "ARX").glob("*/CMakeLists.txt")
                     if "vantor_module(" in p.read_text())
    for name in modules:
        if name not in PLUGINS:
            faults.append(f"{name}: a plug-in this check does not know; describe its message file in {__file__}")
            continue
        described = PLUGINS[name]
        if described is None:
            continue
        plugin = Plugin(name, described, options.source)
        plugin.collect()
        faults += [f"{name}: {u}" for u in plugin.unresolved]
        files = described["contexts"] if described["kind"] == "contexts" else {None: described["file"]}
        texts = {}
        for context, relative in files.items():
            path = options.build / relative
            if not path.is_file():
                faults.append(f"{name}: message file {path} is not installed")
                continue
            texts[context] = (path, READERS[described["kind"]](path))
            for n in drops.get(name, ()):
                texts[context][1].pop(n, None)
        for (context, number), where in sorted(plugin.uses.items(), key=lambda u: (str(u[0][0]), u[0][1])):
            # A context the code hands on from its callers: any file will do.
            candidates = [texts[context]] if context in texts else list(texts.values())
            if options.list:
                print(f"{name} {' or '.join(p.name for p, _ in candidates)} {number} {sorted(where)[0]}")
            if candidates and not any(number in t for _, t in candidates):
                faults.append(f"{name}: message {number} has no text in "
                              f"{' or '.join(p.name for p, _ in candidates)} "
                              f"({', '.join(str(p) for p, _ in candidates)}; asked for at {', '.join(sorted(where))})")
    for fault in faults:
        print(fault)
    if options.expect_dropped:
        named = {(m.group(1), int(m.group(2))) for m in
                 (re.match(r"^(\w+): message (\d+) has no text in ", f) for f in faults) if m}
        dropped = {(plugin, n) for plugin, numbers in drops.items() for n in numbers}
        if named == dropped and len(faults) == len(dropped):
            print("the texts taken out are named, and nothing else")
            return 0
        print(f"expected exactly {sorted(dropped)} named missing")
        return 1
    if faults:
        print(f"{len(faults)} message number(s) without text or not followed")
        return 1
    print("every message number the plug-ins ask for has its text")
    return 0


if __name__ == "__main__":
    sys.exit(main())
