#!/usr/bin/env python3
"""The layering check: a clean tree passes, every kind of upward include fails by name."""
import importlib.util
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "..", "..", "..", "tools", "layering", "check_layering.py")

_loader_entry = importlib.util.spec_from_file_location("check_layering", CHECKER)
check_layering = importlib.util.module_from_spec(_loader_entry)
_loader_entry.loader.exec_module(check_layering)


class TreeCase(unittest.TestCase):
    """A small source tree in a temporary folder, written file by file."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        # One clean file per library, each including a lower folder of its own library and
        # the library below it.
        self.write("engine/math/Vec3.h", "#pragma once\n")
        self.write("engine/scene/Transform.h", '#include "engine/math/Vec3.h"\n')
        self.write("framework/event/EventPool.h", '#include "engine/scene/Transform.h"\n')
        self.write("game/kernel/SystemBase.h", "#include <memory>\n")
        self.write("game/car/PlayerCarEntity.h",
                   '#include "game/kernel/SystemBase.h"\n#include "framework/event/EventPool.h"\n')
        self.write("game/car/player/PlayerCarForwardMovement.h",
                   '#include "game/car/PlayerCarEntity.h"\n')
        self.write("game/level/GameUtility.cpp",
                   '#include "game/car/player/PlayerCarForwardMovement.h"\n'
                   '#include "game/level/GameUtility.h"\n')

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)

    def problems(self):
        return check_layering.check(self.root)


class LayeringCheckTest(TreeCase):
    def test_a_tree_that_keeps_the_order_passes(self):
        self.assertEqual(self.problems(), [])

    def test_each_planted_upward_include_is_named_with_its_file_and_line(self):
        cases = [
            # (file, planted line, words the message must hold)
            ("game/kernel/Framework.cpp", '#include "game/car/PlayerCarEntity.h"',
             ["game/kernel/Framework.cpp:2", "game/kernel sits below game/car"]),
            ("game/car/player/Chase.cpp", '#include "game/level/GameUtility.h"',
             ["game/car/player/Chase.cpp:2", "game/car sits below game/level"]),
            ("engine/math/Mathf.cpp", '#include "engine/scene/Transform.h"',
             ["engine/math/Mathf.cpp:2", "engine/math sits below engine/scene"]),
            ("engine/core/Log.cpp", '#include "game/kernel/SystemBase.h"',
             ["engine/core/Log.cpp:2", "engine may not include game"]),
            ("framework/ui/UIForm.h", '  #  include "game/car/PlayerCarEntity.h"',
             ["framework/ui/UIForm.h:2", "framework may not include game"]),
        ]
        for path, line, words in cases:
            with self.subTest(path=path):
                self.write(path, "#pragma once\n" + line + "\n")
                problems = self.problems()
                self.assertEqual(len(problems), 1, problems)
                for word in words:
                    self.assertIn(word, problems[0])
                os.remove(os.path.join(self.root, path))

    def test_a_folder_missing_from_the_order_is_reported(self):
        self.write("game/weather/Rain.h", "#pragma once\n")
        problems = self.problems()
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("game/weather is not in the layer order", problems[0])

    def test_system_headers_and_outside_code_are_not_judged(self):
        # app/ and tests/ sit above every library and may include anything.
        self.write("app/Launcher.cpp", '#include "game/level/GameUtility.h"\n')
        self.write("tests/game/kernel/SystemBaseTest.cpp", '#include "game/level/GameUtility.h"\n')
        self.write("game/kernel/Pool.h", "#include <vector>\n#include <SDL2/SDL.h>\n")
        self.assertEqual(self.problems(), [])

    def test_the_command_exits_with_one_and_prints_each_problem(self):
        self.write("game/kernel/Framework.cpp", '#include "game/car/PlayerCarEntity.h"\n')
        saved = sys.argv, sys.stdout
        try:
            sys.argv = ["check_layering.py", self.root]
            with open(os.devnull, "w") as sink:
                sys.stdout = sink
                self.assertEqual(check_layering.main(), 1)
            os.remove(os.path.join(self.root, "game/kernel/Framework.cpp"))
            with open(os.devnull, "w") as sink:
                sys.stdout = sink
                self.assertEqual(check_layering.main(), 0)
        finally:
            sys.argv, sys.stdout = saved


if __name__ == "__main__":
    unittest.main()
