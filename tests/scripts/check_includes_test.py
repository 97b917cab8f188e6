#!/usr/bin/env python3
"""The include check: every forbidden include planted in a small tree of its
own is reported, every allowed one is not, and the real tree passes.

  check_includes_test.py [ROOT]   (ROOT: the checkout, default two folders up)
"""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(ROOT, "scripts", "check_includes")

# Headers every planted tree holds, so that quoted includes resolve.
HEADERS = [
    "src/platform/EventGroup.h", "src/model/Filter.h", "src/link/LinkSink.h",
    "src/logic/Prompts.h", "src/res/StringTable.h", "src/res/core/Strings.h",
    "src/controls/widgets/BitButton.h", "src/controls/widgets/core/SliderModes.h",
    "src/controls/fields/NumEdit.h", "src/controls/fields/core/FieldMath.h",
    "src/presets/PresetDlg.h", "src/presets/grid/core/GridModel.h",
    "src/pages/output/OutPage.h", "src/pages/output/core/OutLogic.h",
    "src/pages/input/InPage.h", "src/pages/input/matrix/Matrix.h",
    "src/app/MainView.h", "tests/support/Shots.h", "tests/support/core/RecordingSink.h",
    "tests/e2e/display/DisplaySession.h",
    "tools/fake_device/engine/FrameCodec.h", "tools/skin_dump/Dump.h",
]

# (file that includes, include as written, whether the check must accept it)
CASES = [
    # The layers without Qt, each over the ones below it.
    ("src/model/A.cpp", '"platform/EventGroup.h"', True),
    ("src/link/A.cpp", '"model/Filter.h"', True),
    ("src/logic/A.cpp", '"link/LinkSink.h"', True),
    ("src/platform/A.cpp", '"model/Filter.h"', False),
    ("src/model/A.cpp", '"link/LinkSink.h"', False),
    ("src/link/A.cpp", '"logic/Prompts.h"', False),
    ("src/logic/A.cpp", '"res/StringTable.h"', False),
    ("src/model/A.cpp", "<QString>", False),
    ("src/link/A.cpp", "<QtCore/QObject>", False),
    ("src/platform/A.cpp", "<qglobal.h>", False),
    ("src/model/A.cpp", "<queue>", True),
    # Core folders below GUI layers.
    ("src/controls/fields/core/A.cpp", '"logic/Prompts.h"', True),
    ("src/controls/fields/core/A.cpp", '"controls/fields/core/FieldMath.h"', True),
    ("src/controls/fields/core/A.cpp", '"FieldMath.h"', True),
    ("src/presets/grid/core/deep/A.cpp", '"presets/grid/core/GridModel.h"', True),
    ("src/controls/fields/core/A.cpp", '"controls/fields/NumEdit.h"', False),
    ("src/controls/fields/core/A.cpp", '"controls/widgets/core/SliderModes.h"', False),
    ("src/controls/fields/core/A.cpp", '"res/StringTable.h"', False),
    ("src/presets/grid/core/A.cpp", '"res/core/Strings.h"', True),
    ("src/presets/grid/core/A.cpp", "<QPainter>", False),
    ("src/model/A.cpp", '"controls/fields/core/FieldMath.h"', False),
    # GUI layers downwards only.
    ("src/controls/widgets/A.cpp", '"res/StringTable.h"', True),
    ("src/controls/widgets/A.cpp", '"res/core/Strings.h"', True),
    ("src/controls/widgets/A.cpp", "<QWidget>", True),
    ("src/controls/fields/A.cpp", '"controls/widgets/core/SliderModes.h"', True),
    ("src/presets/A.cpp", '"controls/fields/NumEdit.h"', True),
    ("src/pages/output/A.cpp", '"presets/PresetDlg.h"', True),
    ("src/pages/input/matrix/A.cpp", '"pages/input/InPage.h"', True),
    ("src/app/A.cpp", '"pages/input/matrix/Matrix.h"', True),
    ("src/main.cpp", '"app/MainView.h"', True),
    ("src/res/A.cpp", '"controls/widgets/BitButton.h"', False),
    ("src/controls/widgets/A.cpp", '"controls/fields/NumEdit.h"', False),
    ("src/controls/fields/A.cpp", '"presets/PresetDlg.h"', False),
    ("src/presets/A.cpp", '"pages/output/OutPage.h"', False),
    ("src/pages/output/A.cpp", '"pages/input/InPage.h"', False),
    ("src/pages/input/A.cpp", '"pages/output/core/OutLogic.h"', False),
    ("src/pages/output/A.cpp", '"../input/InPage.h"', False),
    ("src/pages/output/A.cpp", '"app/MainView.h"', False),
    ("src/controls/fields/A.cpp", '"../../app/MainView.h"', False),
    # Nothing outside src/app and src/main.cpp includes app/.
    ("src/logic/A.cpp", '"app/MainView.h"', False),
    ("src/presets/A.cpp", '"app/MainView.h"', False),
    ("src/pages/input/A.cpp", '"app/MainView.h"', False),
    ("src/res/core/A.cpp", '"app/MainView.h"', False),
    # tests/ and tools/.
    ("src/app/A.cpp", '"support/Shots.h"', False),
    ("src/app/A.cpp", '"../../tests/support/Shots.h"', False),
    ("src/link/A.cpp", '"engine/FrameCodec.h"', False),
    ("bench/a.cpp", '"support/Shots.h"', False),
    ("bench/a.cpp", '"support/core/RecordingSink.h"', True),
    ("bench/a.cpp", '"e2e/display/DisplaySession.h"', True),
    ("src/app/A.cpp", '"e2e/display/DisplaySession.h"', False),
    ("src/link/A.cpp", '"support/core/RecordingSink.h"', False),
    ("tools/fake_device/A.h", '"support/core/RecordingSink.h"', False),
    ("tools/skin_dump/main.cpp", '"../../tests/support/Shots.h"', False),
    ("tools/skin_dump/main.cpp", '"../fake_device/engine/FrameCodec.h"', False),
    ("tools/skin_dump/main.cpp", '"Dump.h"', True),
    ("bench/a.cpp", '"engine/FrameCodec.h"', True),
    ("tests/link/ATest.cpp", '"engine/FrameCodec.h"', True),
    ("tests/widgets/ATest.cpp", '"support/Shots.h"', True),
    # The fake device keeps its own frame code.
    ("tools/fake_device/engine/A.cpp", '"engine/FrameCodec.h"', True),
    ("tools/fake_device/A.h", '"platform/EventGroup.h"', True),
    ("tools/fake_device/engine/A.cpp", '"model/Filter.h"', False),
    ("tools/fake_device/A.h", '"link/LinkSink.h"', False),
    ("tools/fake_device/engine/A.cpp", "<QByteArray>", False),
    # Tests built without Qt.
    ("tests/fields/core/ATest.cpp", '"controls/fields/core/FieldMath.h"', True),
    ("tests/support/core/A.cpp", '"link/LinkSink.h"', True),
    ("tests/model/ATest.cpp", "<QString>", False),
    ("tests/fields/core/ATest.cpp", '"controls/fields/NumEdit.h"', False),
    ("tests/support/core/main/Main.cpp", "<QCoreApplication>", False),
    ("tests/fields/ATest.cpp", "<QTest>", True),
    ("fuzz/fuzz_a.cpp", "<QString>", False),
]


def add_readmes(root):
    """A README.md in every folder below src/, as the real tree has."""
    for dirpath, _, filenames in os.walk(os.path.join(root, "src")):
        if "README.md" not in filenames:
            open(os.path.join(dirpath, "README.md"), "w").close()


def run_check(root):
    return subprocess.run([sys.executable, CHECK, "--root", root],
                          capture_output=True, text=True)


class CheckIncludesTest(unittest.TestCase):
    def test_planted_includes(self):
        for path, include, allowed in CASES:
            with self.subTest(path=path, include=include), \
                    tempfile.TemporaryDirectory() as root:
                for h in HEADERS:
                    os.makedirs(os.path.join(root, os.path.dirname(h)), exist_ok=True)
                    open(os.path.join(root, h), "w").close()
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write(f"// planted\n#include <vector>\n#include {include}\n")
                add_readmes(root)
                result = run_check(root)
                if allowed:
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                else:
                    self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                    # Named by file and line.
                    self.assertIn(f"{path}:3:", result.stdout)

    def test_file_outside_every_layer(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "src", "widgetz"))
            open(os.path.join(root, "src", "widgetz", "A.cpp"), "w").close()
            result = run_check(root)
            self.assertEqual(result.returncode, 1)
            self.assertIn("src/widgetz/A.cpp", result.stdout)

    def test_folder_without_readme(self):
        with tempfile.TemporaryDirectory() as root:
            for d in ("src/model", "src/pages/output/core"):
                os.makedirs(os.path.join(root, d))
                open(os.path.join(root, d, "A.h"), "w").close()
            add_readmes(root)
            self.assertEqual(run_check(root).returncode, 0)
            for d in ("src/pages/output/core", "src/pages", "src"):
                with self.subTest(folder=d):
                    os.remove(os.path.join(root, d, "README.md"))
                    result = run_check(root)
                    self.assertEqual(result.returncode, 1)
                    self.assertIn(f"{d}/: no README.md", result.stdout)
                    open(os.path.join(root, d, "README.md"), "w").close()

    def test_real_tree_keeps_the_layering(self):
        result = run_check(ROOT)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
