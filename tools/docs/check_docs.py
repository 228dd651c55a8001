#!/usr/bin/env python3
"""Checks that every name the docs give is of something in the tree.

Reads README.md, docs/*.md and every other Markdown file of the tree, and
prints, for each name that names nothing, the doc, its line and the name;
exits with 1 if there was one. What it recognises as a name, and where the
thing named must be:

- a link's target, relative to the doc, and its #anchor, a heading there;
- a path whose first folder is one of the tree's own (scripts/run,
  tools/driver/wait.h), anywhere in a line; and a backticked path, found from
  the top of the tree or from the doc's folder. A path under build/ or
  build-*/ or one git ignores is a build's output; an absolute path must lie
  in the system's folders (SYSTEM_FOLDERS), never on one machine. In a path,
  *, <placeholder> and a word in capitals (VERSION) stand for any name;
- -DNAME and TEXTURE_MAPPING_NAME: an option or cache variable of the tree's
  CMake files, or CMake's own (CMAKE_...);
- --stage NAME: a stage of scripts/test;
- a backticked GoogleTest name (Suite.Case, Prefix/Suite, Suite.*, with
  ctest's e2e. or windows. prefix or none): a TEST, TEST_F or TEST_P and an
  INSTANTIATE_TEST_SUITE_P of the tests' sources;
- a backticked ctest name of a case list (windows.some-case): a word of the
  tests' sources;
- a backticked word-word-test or -tests: a CMake target;
- any other backticked word-word name (a tool, a package, a patch): a
  target, the file a library target makes (libNAME.so), a file's name, or
  a word of the tree's own files other than the docs, such as a package
  list; EXTERNAL_NAMES holds the few that are none of these.

Usage: check_docs.py [TREE]   (the tree this file lies in by default)
"""

import fnmatch
import os
import re
import subprocess
import sys
from pathlib import Path

# The folders of a Debian system a doc may name: what the program installs
# into and reads at run time, and a user's home, none of them the tree's.
SYSTEM_FOLDERS = ("/usr/", "/etc/", "/proc/", "/dev/", "/tmp/", "/var/", "/sys/", "~/")

# Names of things outside the tree that no file of it spells out: the cross
# compilers, which scripts/lib/common.sh names from the GNU triplets, and
# devscripts' hardening-check, which a reader runs on the program.
EXTERNAL_NAMES = {"g++-aarch64-linux-gnu", "g++-arm-linux-gnueabihf", "hardening-check"}


def treeFiles(root):
    """The tree's files, relative to root: git's, tracked or not yet added,
    where git can read the checkout; else every file but .git's and those
    in the top folders .gitignore names (a copy of the tree in a Debian
    root, say)."""
    try:
        listed = subprocess.run(
            ["git", "-C", str(root), "ls-files", "--cached", "--others", "--exclude-standard"],
            capture_output=True, text=True, check=True).stdout.splitlines()
        if (root / ".git").exists():
            return sorted(name for name in listed if (root / name).exists())
    except (subprocess.CalledProcessError, FileNotFoundError):
        pass
    ignored = [line.strip().strip("/") for line in
               (root / ".gitignore").read_text().splitlines()] \
        if (root / ".gitignore").exists() else []
    names = []
    for path in root.rglob("*"):
        name = path.relative_to(root)
        first = name.parts[0]
        if path.is_file() and first != ".git" and not any(
                pattern and fnmatch.fnmatch(first, pattern) for pattern in ignored):
            names.append(str(name))
    return sorted(names)


class Tree:
    """What the docs may name, read from the tree's own files."""

    def __init__(self, root):
        self.root = root
        self.files = treeFiles(root)
        self.paths = set(self.files)
        for name in self.files:
            parts = name.split("/")
            for end in range(1, len(parts)):
                self.paths.add("/".join(parts[:end]))
        self.topFolders = {name.split("/")[0] for name in self.files if "/" in name}
        self.ignored = self.readIgnored()

        cmake = self.text(name for name in self.files
                          if name.endswith("CMakeLists.txt") or name.endswith(".cmake"))
        self.options = set(re.findall(r"\boption\(\s*(\w+)", cmake))
        self.options |= set(re.findall(r"\bset\(\s*(\w+)\s[^)]*\bCACHE\b", cmake))
        # A target is made by add_executable and its kin, or by a function of
        # the tree's own that calls one of them on its first argument.
        makers = {"add_executable", "add_library", "add_custom_target"}
        for name, body in re.findall(r"\bfunction\(\s*(\w+)(.*?)\bendfunction\(",
                                     cmake, re.S | re.I):
            if re.search(r"\badd_(?:executable|library)\(\s*\$\{", body):
                makers.add(name)
        self.targets = set(re.findall(
            r"\b(?:%s)\(\s*([\w.+-]+)" % "|".join(sorted(makers)), cmake))
        self.scripts = self.text(name for name in self.files if name.startswith("scripts/"))
        self.words = set(re.findall(r"[\w.+-]+", self.text(
            name for name in self.files if not name.endswith(".md"))))
        self.baseNames = {os.path.basename(name) for name in self.files}

        tests = self.text(name for name in self.files if name.startswith("tests/"))
        self.testWords = set(re.findall(r"[\w-]+", tests))
        self.suites = {}
        for suite, case in re.findall(r"\bTEST(?:_F|_P)?\(\s*(\w+)\s*,\s*(\w+)", tests):
            self.suites.setdefault(suite, set()).add(case)
        self.instantiations = set(re.findall(
            r"\bINSTANTIATE_TEST_SUITE_P\(\s*(\w*)\s*,\s*(\w+)", tests))

        stages = re.search(r"^stages=\(([^)]*)\)", self.text(["scripts/test"]), re.M)
        self.stages = set(stages.group(1).split()) if stages else set()

    def text(self, names):
        texts = []
        for name in names:
            try:
                texts.append((self.root / name).read_text(errors="replace"))
            except (IsADirectoryError, FileNotFoundError, PermissionError):
                pass
        return "\n".join(texts)

    def readIgnored(self):
        patterns = []
        for line in self.text([".gitignore"]).splitlines():
            line = line.strip()
            if line and not line.startswith("#"):
                patterns.append(line.strip("/"))
        return patterns

    def isIgnored(self, path):
        first = path.split("/")[0]
        return any(fnmatch.fnmatch(first, pattern) for pattern in self.ignored)

    def exists(self, path, folder=""):
        """Whether path, from the top or from folder, names a file or folder,
        or is one the scripts make or read when it is there."""
        path = path.rstrip("/")
        if re.search(r"(?<![\w/.-])%s(?![\w.-])" % re.escape(path), self.scripts):
            return True
        pattern = re.sub(r"<[^>]*>|\b[A-Z][A-Z0-9_]{2,}\b", "*", path)
        for start in ("", folder):
            full = os.path.normpath(os.path.join(start, pattern)) if start else pattern
            if "*" in full:
                if any(fnmatch.fnmatchcase(name, full) for name in self.paths):
                    return True
            elif full in self.paths:
                return True
        return False


def docsOf(tree):
    return [name for name in tree.files
            if name.endswith(".md") and not name.startswith("build")]


def slug(heading):
    """GitHub's anchor for a heading."""
    text = re.sub(r"[`*_]", "", heading.strip().lower())
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchorsOf(path):
    try:
        lines = path.read_text().splitlines()
    except FileNotFoundError:
        return set()
    return {slug(line.lstrip("#")) for line in lines if re.match(r"#{1,6} ", line)}


LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
BACKTICKED = re.compile(r"`([^`]+)`")
OPTION = re.compile(r"(?<![\w-])-D([A-Z][A-Z0-9_]*)|\b(TEXTURE_MAPPING_[A-Z0-9_]+)\b")
STAGE = re.compile(r"--stage\s+([a-z][\w-]*)")
GTEST = re.compile(r"^(?:(?:e2e|windows)\.)?(?:(\w+)/)?([A-Z]\w*)\.([A-Z]\w*|\*)(?:/\w+)?$")
INSTANTIATION = re.compile(r"^(\w+)/([A-Z]\w*)$")
CASE_LIST_TEST = re.compile(r"^(?:e2e|windows)\.([a-z0-9]+(?:-[a-z0-9]+)+)$")
TEST_TARGET = re.compile(r"^[a-z0-9]+(?:-[a-z0-9]+)*-tests?$")
DASHED_NAME = re.compile(r"^[a-z0-9][a-z0-9+.]*(?:-[a-z0-9+.]+)+$")


def treePaths(tree, line):
    """Paths in a line whose first folder is one of the tree's."""
    line = line.replace("$PWD/", " ")
    folders = "|".join(re.escape(folder) for folder in sorted(tree.topFolders, key=len,
                                                                reverse=True))
    if not folders:
        return []
    found = re.findall(r"(?<![\w.$/@:-])((?:%s)/[\w.*<>+/-]*)" % folders, line)
    return [path.rstrip(".,:;") for path in found]


def looksLikePath(span):
    return ("/" in span and " " not in span and "://" not in span
            and not span.startswith("-") and re.fullmatch(r"[\w.*<>+/~$-]+", span))


def checkLine(tree, doc, line, problems):
    folder = os.path.dirname(doc)

    def fail(kind, name):
        problems.append((doc, line[0], kind, name))

    text = line[1]
    for target in LINK.findall(text):
        if re.match(r"\w+:", target):
            continue
        path, _, anchor = target.partition("#")
        linked = os.path.normpath(os.path.join(folder, path)) if path else doc
        if path and linked.rstrip("/") not in tree.paths:
            fail("link", target)
        elif anchor and linked.endswith(".md") and anchor not in anchorsOf(tree.root / linked):
            fail("anchor", target)

    checked = set()
    for path in treePaths(tree, re.sub(r"\]\([^)\s]+\)", "]", text)):
        checked.add(path)
        if not tree.exists(path):
            fail("path", path)

    for span in BACKTICKED.findall(text):
        for word in span.split():
            if re.match(r"(/|~/)[\w.-]+/", word) and not (word + "/").startswith(SYSTEM_FOLDERS):
                fail("path", word)
        if GTEST.match(span):
            prefix, suite, case = GTEST.match(span).groups()
            if suite not in tree.suites or (case != "*" and case not in tree.suites[suite]):
                fail("test", span)
            elif prefix and (prefix, suite) not in tree.instantiations:
                fail("test", span)
        elif INSTANTIATION.match(span) and span.split("/")[0] not in tree.topFolders:
            if tuple(span.split("/")) not in tree.instantiations:
                fail("test", span)
        elif CASE_LIST_TEST.match(span):
            if CASE_LIST_TEST.match(span).group(1) not in tree.testWords:
                fail("test", span)
        elif TEST_TARGET.match(span):
            if span not in tree.targets:
                fail("target", span)
        elif DASHED_NAME.match(span):
            library = re.fullmatch(r"lib(.+)\.(?:so|a)", span)
            if not (span in tree.targets or span in tree.baseNames or span in tree.words
                    or span in EXTERNAL_NAMES or (library and library.group(1) in tree.targets)):
                fail("name", span)
        elif looksLikePath(span) and span not in checked:
            first = span.split("/")[0]
            if span.startswith(("/", "~/")):
                pass
            elif first in tree.topFolders:
                pass
            elif not (first == "build" or first.startswith("build-") or first == "BUILD"
                      or tree.isIgnored(span) or tree.exists(span, folder)):
                fail("path", span)

    for dashed, named in OPTION.findall(text):
        option = dashed or named
        if not option.startswith("CMAKE_") and option not in tree.options:
            fail("CMake option", option)

    for stage in STAGE.findall(text):
        if stage not in tree.stages:
            fail("stage", stage)


def check(root):
    tree = Tree(root)
    problems = []
    for doc in docsOf(tree):
        for number, text in enumerate((root / doc).read_text().splitlines(), 1):
            checkLine(tree, doc, (number, text), problems)
    return problems


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])
    problems = check(root.resolve())
    for doc, number, kind, name in problems:
        print(f"{doc}:{number}: {kind} `{name}` names nothing in the tree", file=sys.stderr)
    if problems:
        print(f"check_docs: {len(problems)} stale names in the docs", file=sys.stderr)
        return 1
    print("check_docs: every name in the docs is in the tree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
