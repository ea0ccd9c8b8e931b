#!/usr/bin/env python3
"""scripts/check-floors on a small house (tests/scripts/floors-fixture): the house as it
stands keeps its floors; each case below breaks it in one way and says what the check
must print and how it must end."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-floors")
FIXTURE = os.path.join(HERE, "floors-fixture")

# name, files written over the fixture (None removes one), exit code, lines printed
# (in order, exactly), number printed by --count.
CASES = [
    ("clean house", {}, 0, [], 0),
    ("include from a lower floor",
     {"app/Low/Low.cpp": '#include "app/Low/Low.h"\n#include "app/Mid/Mid.h"\n'},
     1, ["app/Low/Low.cpp:2: includes app/Mid/Mid.h (floor 3, app/Mid) from floor 2 (app/Low)",
         # Mid uses Low already, so the arrow up also closes a loop.
         "loop: app/Low -> app/Mid -> app/Low",
         "  app/Low/Low.cpp:2: includes app/Mid/Mid.h",
         "  app/Mid/Mid.h:2: includes app/Low/Low.h",
         "  app/Mid/MidView.qml:2: imports Nimbrel.Low"],
     1),
    ("include written relative to the file",
     {"app/Low/Low.cpp": '#include "../Mid/Mid.h"\n'},
     1, ["app/Low/Low.cpp:1: includes app/Mid/Mid.h (floor 3, app/Mid) from floor 2 (app/Low)",
         "loop: app/Low -> app/Mid -> app/Low",
         "  app/Low/Low.cpp:1: includes app/Mid/Mid.h",
         "  app/Mid/Mid.h:2: includes app/Low/Low.h",
         "  app/Mid/MidView.qml:2: imports Nimbrel.Low"],
     1),
    ("a feature's own start file is a floor above the feature",
     {"app/Mid/Mid.cpp": '#include "Mid.h"\n  #  include "MidFeature.h"\n'},
     1, ["app/Mid/Mid.cpp:2: includes app/Mid/MidFeature.h (floor 4, app/Mid) "
         "from floor 3 (app/Mid)"],
     1),
    ("QML import from a lower floor",
     {"app/Low/LowView.qml": "import QtQuick\nimport Nimbrel.Mid 1.0\n\nItem {}\n"},
     1, ["app/Low/LowView.qml:2: imports Nimbrel.Mid (floor 3, app/Mid) from floor 2 (app/Low)",
         "loop: app/Low -> app/Mid -> app/Low",
         "  app/Low/LowView.qml:2: imports Nimbrel.Mid",
         "  app/Mid/Mid.h:2: includes app/Low/Low.h",
         "  app/Mid/MidView.qml:2: imports Nimbrel.Low"],
     1),
    ("loop between two rooms of one floor",
     {"app/Side/Side.cpp": '#include "app/Side/Side.h"\n#include "app/Mid/Mid.h"\n'},
     1, ["loop: app/Mid -> app/Side -> app/Mid",
         "  app/Mid/Mid.h:3: includes app/Side/Side.h",
         "  app/Side/Side.cpp:2: includes app/Mid/Mid.h"],
     0),
    ("loop round three platform folders",
     {"platform/Clock/Clock.cpp": '#include "platform/Disk/Disk.h"\n',
      "platform/Disk/Disk.cpp": '#include "platform/Net/Net.h"\n',
      "platform/Net/Net.h": '#pragma once\n#include "platform/Clock/Clock.h"\n'},
     1, ["loop: platform/Clock -> platform/Disk -> platform/Net -> platform/Clock",
         "  platform/Clock/Clock.cpp:1: includes platform/Disk/Disk.h",
         "  platform/Disk/Disk.cpp:1: includes platform/Net/Net.h",
         "  platform/Net/Net.h:2: includes platform/Clock/Clock.h"],
     0),
    ("file that no floor names",
     {"app/Stray/Stray.h": "#pragma once\n"},
     1, ["app/Stray/Stray.h: no floor names this file"], 0),
]


def run(root, *args):
    return subprocess.run([sys.executable, SCRIPT, "--root", root, *args],
                          capture_output=True, text=True, timeout=60)


class CheckFloorsTest(unittest.TestCase):
    def house(self, changes):
        work = tempfile.mkdtemp(prefix="floors-")
        self.addCleanup(shutil.rmtree, work)
        root = os.path.join(work, "house")
        shutil.copytree(FIXTURE, root)
        for path, text in changes.items():
            full = os.path.join(root, path)
            if text is None:
                os.remove(full)
                continue
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        return root

    def test_cases(self):
        for name, changes, code, lines, count in CASES:
            with self.subTest(name):
                root = self.house(changes)
                result = run(root)
                self.assertEqual(result.stdout.splitlines(), lines, result.stderr)
                self.assertEqual(result.returncode, code, result.stdout + result.stderr)
                counted = run(root, "--count")
                self.assertEqual((counted.returncode, counted.stdout.strip()), (0, str(count)),
                                 counted.stderr)

    def test_unreadable_floors(self):
        # Without floors to check against the check must not pass: it ends with 2.
        for name, page in [("no floors block", "# Architecture\n\nNo floors here.\n"),
                           ("a line without a floor number", "```floors\nfirst app/Low\n```\n"),
                           ("no page", None)]:
            with self.subTest(name):
                root = self.house({"docs/architecture.md": page})
                for args in [(), ("--count",)]:
                    result = run(root, *args)
                    self.assertEqual(result.returncode, 2, result.stdout)
                    self.assertEqual(result.stdout, "")
                    self.assertIn("check-floors:", result.stderr)


if __name__ == "__main__":
    unittest.main()
