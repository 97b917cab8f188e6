#!/usr/bin/env python3
"""The list of skipped tests the check fails on: from a JUnit file as ctest
writes it, each test that skipped itself is named with the reason it gave,
and only those; a run without one passes.

  skipped_tests_test.py [ROOT]   (ROOT: the checkout, default two folders up)
"""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "skipped-tests")


def case(name, status, marker, output):
    return (f'\t<testcase name="{name}" classname="{name}" time="0.01" status="{status}">\n'
            f'{marker}\t\t<system-out>{output}</system-out>\n\t</testcase>\n')


def gtest_output(name, body, end):
    return (f"Note: Google Test filter = {name}\n[ RUN      ] {name}\n{body}"
            f"{end} {name} (0 ms)\n[==========] 1 test from 1 test suite ran. (0 ms total)\n")


SKIPS = case("NumEditLocale.PointWhateverTheNumericLocale", "notrun",
             '\t\t<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>\n',
             gtest_output("NumEditLocale.PointWhateverTheNumericLocale",
                          "/src/tests/NumEditTest.cpp:329: Skipped\n"
                          "no locale with a decimal comma\nis installed\n", "[  SKIPPED ]"))
SKIPS_SILENTLY = case("Tools.Missing", "notrun",
                      '\t\t<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>\n',
                      gtest_output("Tools.Missing", "/src/tests/ToolsTest.cpp:9: Skipped\n\n",
                                   "[  SKIPPED ]"))
PASSES = case("SourceSelectorsTest.FactoryReset", "run", "",
              gtest_output("SourceSelectorsTest.FactoryReset", "", "[       OK ]"))
FAILS = case("Graph.Pixels", "fail", '\t\t<failure message=""/>\n',
             gtest_output("Graph.Pixels", "/src/tests/GraphTest.cpp:4: Failure\nSkipped\n",
                          "[  FAILED  ]"))


def junit(*cases):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="(empty)" tests="%d">\n%s'
            '</testsuite>' % (len(cases), "".join(cases)))


class SkippedTestsTest(unittest.TestCase):
    def run_on(self, text):
        with tempfile.NamedTemporaryFile("w", suffix=".xml", delete=False) as f:
            f.write(text)
        try:
            return subprocess.run([sys.executable, SCRIPT, f.name], capture_output=True, text=True)
        finally:
            os.unlink(f.name)

    def test_names_each_skipped_test_with_its_reason_and_fails(self):
        r = self.run_on(junit(PASSES, SKIPS, FAILS, SKIPS_SILENTLY))
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertEqual(r.stdout.splitlines(), [
            "skipped: NumEditLocale.PointWhateverTheNumericLocale: "
            "no locale with a decimal comma is installed",
            "skipped: Tools.Missing: (no reason given)",
        ])
        self.assertIn("2 test(s) skipped", r.stderr)

    def test_a_run_without_a_skip_passes_quietly(self):
        r = self.run_on(junit(PASSES, FAILS))
        self.assertEqual((r.returncode, r.stdout, r.stderr), (0, "", ""))

    def test_an_unreadable_file_is_no_pass(self):
        for text in ("", "<testsuite><testcase", "not xml"):
            r = self.run_on(text)
            self.assertEqual(r.returncode, 2, text)
            self.assertIn("cannot read", r.stderr)


if __name__ == "__main__":
    unittest.main()
