"""The layering check (tools/check_layers.py) on small trees of its own: each case is a list of targets,
the files of the tree and the complaints the check must make (each a piece of one complaint line);
no complaint expected means the tree passes."""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "tools", "check_layers.py")

LAYERS = """
tb_target(low  engine/low)
tb_target(high engine/high DEPENDS low)   # a comment, with a word like DEPENDS in it
tb_target(side engine/side DEPENDS low)
"""

CASES = [
    ("down includes, own folder, a relative and a generated header pass", LAYERS, {
        "engine/low/A.h": '#pragma once\n',
        "engine/low/A.cpp": '#include "engine/low/A.h"\n#include "A.h"\n#include "tb_build_id.h"\n',
        "engine/high/B.cpp": '#include <vector>\n#include "engine/low/A.h"\n',
    }, []),
    ("an upward include names the file, the line and the edge, and says it runs up", LAYERS, {
        "engine/low/A.cpp": '// the low one\n#include "engine/high/B.h"\n',
        "engine/high/B.h": '#include "engine/low/A.h"\n',
        "engine/low/A.h": '',
    }, ["engine/low/A.cpp:2: includes engine/high/B.h of high, but low does not depend on high; "
        "high already depends on low (an upward include)"]),
    ("an include under #if counts as well", LAYERS, {
        "engine/low/A.cpp": '#ifdef SOMETHING\n#  include "engine/side/C.h"\n#endif\n',
        "engine/side/C.h": '',
    }, ["engine/low/A.cpp:2: includes engine/side/C.h of side, but low does not depend on side"]),
    ("a sideways include that is no cycle asks for the edge", LAYERS, {
        "engine/high/B.cpp": '#include "engine/side/C.h"\n',
        "engine/side/C.h": '',
    }, ["engine/high/B.cpp:1: includes engine/side/C.h of side, but high does not depend on side; "
        "declare the edge: add side to high's DEPENDS in cmake/Targets.cmake"]),
    ("a folder that belongs to no target says where to declare it", LAYERS, {
        "engine/new/N.cpp": '',
        "engine/new/deeper/M.h": '',
    }, ["engine/new/N.cpp: the folder engine/new belongs to no target; declare it in cmake/Targets.cmake: "
        "tb_target(engine_new engine/new DEPENDS ...)",
        "engine/new/deeper/M.h: the folder engine/new/deeper belongs to no target"]),
    ("declared edges that go round", "tb_target(a engine/a DEPENDS b)\ntb_target(b engine/b DEPENDS a)\n", {
        "engine/a/A.h": '', "engine/b/B.h": '',
    }, ["the declared dependencies go round: a -> b -> a"]),
    ("an unknown dependency and a folder given twice",
     "tb_target(a engine/a DEPENDS nothing)\ntb_target(b engine/a)\n", {"engine/a/A.h": ''},
     ["a depends on nothing, which is no target", "b: folder engine/a is already a's"]),
    ("an UPWARD edge allows the include and is not a cycle", LAYERS + "tb_target(top engine/top DEPENDS high)\n"
     "tb_target(mid engine/mid DEPENDS low UPWARD top)\n", {
        "engine/mid/M.cpp": '#include "engine/top/T.h"\n', "engine/top/T.h": '',
    }, []),
    ("an UPWARD edge nothing uses any more must go", LAYERS + "tb_target(top engine/top DEPENDS high)\n"
     "tb_target(mid engine/mid DEPENDS low UPWARD top)\n", {
        "engine/mid/M.cpp": '', "engine/top/T.h": '',
    }, ["mid no longer includes anything of top; drop top from its UPWARD"]),
]


def make_tree(base, layers, files):
    os.makedirs(os.path.join(base, "cmake"))
    with open(os.path.join(base, "cmake", "Targets.cmake"), "w") as f:
        f.write(layers)
    for path, text in files.items():
        full = os.path.join(base, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    # every declared folder exists, even one the case gives no file
    for line in layers.splitlines():
        if line.startswith("tb_target("):
            os.makedirs(os.path.join(base, line.split()[1].rstrip(")")), exist_ok=True)


def run(base, *args):
    return subprocess.run([sys.executable, CHECK, "--root", base, *args], capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    def test_cases(self):
        for name, layers, files, complaints in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as base:
                make_tree(base, layers, files)
                result = run(base)
                if not complaints:
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(result.stderr, "")
                else:
                    self.assertEqual(result.returncode, 1)
                    for c in complaints:
                        self.assertIn(c, result.stderr)

    def test_picture_in_a_document_is_kept_current(self):
        with tempfile.TemporaryDirectory() as base:
            make_tree(base, LAYERS, {"engine/low/A.h": ''})
            doc = os.path.join(base, "doc.md")
            with open(doc, "w") as f:
                f.write("# Layers\n<!-- layers: generated by tools/check_layers.py --doc docs/architecture.md "
                        "--write -->\nold\n<!-- end of layers -->\nafter\n")
            stale = run(base, "--doc", "doc.md")
            self.assertEqual(stale.returncode, 1)
            self.assertIn("doc.md: the picture of the layers is not the one cmake/Targets.cmake declares", stale.stderr)
            self.assertEqual(run(base, "--doc", "doc.md", "--write").returncode, 0)
            self.assertEqual(run(base, "--doc", "doc.md").returncode, 0)
            with open(doc) as f:
                text = f.read()
            self.assertIn("high --> low", text)
            self.assertTrue(text.endswith("<!-- end of layers -->\nafter\n"))


if __name__ == "__main__":
    unittest.main()
