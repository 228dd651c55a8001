#!/usr/bin/env python3
"""The docs check on a small tree of its own: each kind of name it knows, as
a doc gives it when the thing is there, and planted stale."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).resolve().parents[2] / "tools" / "docs" / "check_docs.py"

TREE = {
    ".gitignore": "/build/\n/fetched/\n",
    "CMakeLists.txt": "option(DEMO_TESTS \"Build the tests\" ON)\n"
                      "set(TEXTURE_MAPPING_PROGRAM \"\" CACHE FILEPATH \"the program\")\n"
                      "add_executable(demo main.cpp)\nadd_library(first-swap SHARED swap.c)\n"
                      "function(add_unit_test name)\n  add_executable(${name} ${ARGN})\n"
                      "endfunction()\nadd_unit_test(reader-test reader_test.cpp)\n",
    "scripts/test": "stages=(native web)\n",
    "scripts/fuzz": "folders+=(tests/fuzz/regressions)\n",
    "scripts/lib/common.sh": "HEADLESS_PACKAGES=(xvfb xfonts-base)\n",
    "toolkit/patches/menu-drawn-again.patch": "",
    "tests/reader_test.cpp": "TEST(Reader, ReadsTheFile) {}\nTEST_P(Gesture, OpensTheMenu) {}\n"
                             "INSTANTIATE_TEST_SUITE_P(Placements, Gesture, x);\n",
    "tests/CMakeLists.txt": "foreach(case empty-command-line)\n"
                            "  add_test(NAME windows.${case} COMMAND t ${case})\nendforeach()\n",
    "docs/figures/cube.png": "",
    "docs/other.md": "# Other\n\n## The web, at length\n",
}

# A line of docs/page.md, and the name the check must report from it, or
# None where every name in it is of the tree.
CASES = [
    ("`scripts/test --stage web` and scripts/test", None),
    ("`scripts/tset`", "scripts/tset"),
    ("run scripts/lib/common.sh, then scripts/lib/comon.sh.", "scripts/lib/comon.sh"),
    ("--stage native, then --stage windows", "windows"),
    ("[the other](other.md#the-web-at-length) ![a cube](figures/cube.png)", None),
    ("[the other](other.md#the-desktop)", "other.md#the-desktop"),
    ("[gone](gone.md)", "gone.md"),
    ("[the scripts](../scripts/tset)", "../scripts/tset"),
    ("[a site](https://example.org/a/b) and [here](#a-heading)", None),
    ("`-DDEMO_TESTS=ON -DCMAKE_TOOLCHAIN_FILE=x` and `TEXTURE_MAPPING_PROGRAM`", None),
    ("`-DDEMO_TOOLKIT_PREFIX=/opt/x`", "DEMO_TOOLKIT_PREFIX"),
    ("sets `TEXTURE_MAPPING_FETCH=OFF`", "TEXTURE_MAPPING_FETCH"),
    ("`Reader.ReadsTheFile`, `Reader.*`, `Placements/Gesture` and "
     "`e2e.Placements/Gesture.OpensTheMenu/Moved`", None),
    ("`Reader.ReadsTheFileTwice`", "Reader.ReadsTheFileTwice"),
    ("`Others/Gesture`", "Others/Gesture"),
    ("`windows.empty-command-line`", None),
    ("`windows.full-command-line`", "windows.full-command-line"),
    ("`reader-test` and `demo`", None),
    ("`writer-test`", "writer-test"),
    ("`first-swap`, `libfirst-swap.so`, `xfonts-base`, `menu-drawn-again.patch`", None),
    ("`capture-program` photographs it", "capture-program"),
    ("`/usr/share/demo/vemi.bmp`, `~/.cache/x`, `msiexec /x demo.msi`, "
     "`build/demo`, `build-web/page/`, `fetched/src`, `tests/fuzz/regressions/`", None),
    ("`/home/someone/demo/enter ROOT`", "/home/someone/demo/enter"),
    ("`docs/figures/<name>.png` and `scripts/VERSION`", None),
    ("`figures/cube.gif`", "figures/cube.gif"),
    ("`tests/e2e/` holds them", "tests/e2e/"),
]


def makeTree(root, line):
    for name, text in TREE.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_text(text)
    (root / "docs" / "page.md").write_text("# A heading\n\n" + line + "\n")


class DocsCheck(unittest.TestCase):
    def test_each_kind_of_name(self):
        for line, stale in CASES:
            with self.subTest(line=line), tempfile.TemporaryDirectory() as folder:
                makeTree(Path(folder), line)
                run = subprocess.run([sys.executable, str(CHECK), folder],
                                     capture_output=True, text=True)
                if stale is None:
                    self.assertEqual(run.returncode, 0, run.stderr)
                else:
                    self.assertEqual(run.returncode, 1, run.stdout)
                    self.assertIn(f"docs/page.md:3: ", run.stderr)
                    self.assertIn(f"`{stale}`", run.stderr)
                    self.assertEqual(run.stderr.count("names nothing"), 1, run.stderr)


if __name__ == "__main__":
    unittest.main()
