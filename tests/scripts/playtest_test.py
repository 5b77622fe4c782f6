#!/usr/bin/env python3
"""Checks how scripts/playtest reads the launcher's lines and builds a level's save."""
import os
import sys
import unittest
from importlib.machinery import SourceFileLoader

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
playtest = SourceFileLoader("playtest", os.path.join(ROOT, "scripts", "playtest")).load_module()


class JudgeTest(unittest.TestCase):
    def setUp(self):
        self.content = playtest.Content()

    def judge(self, level, output, code=0):
        return playtest.judge(self.content, level, 1, code, output, "7")

    def test_rows_read_from_the_launcher_lines(self):
        cases = [
            # level, output, result, time, place/crashes, reward, coins
            (2, "lanechase: level 2: the race finished after 37.1 s of race time, in place 2\n",
             "finished", "37.1", "place 2", "", "7"),
            (1, "lanechase: level 1: every enemy car crashed after 32.8 s of race time\n"
                "lanechase: 3 enemy cars crashed\n", "won", "32.8", "3 crashed", "", "7"),
            # Once the evaluation pays, its line gives the reward and the coins in all.
            (1, "lanechase: level 1: every enemy car crashed after 32.8 s of race time\n"
                "lanechase: level 1 (chase): paid 51 coins, 51 in all\n"
                "lanechase: 3 enemy cars crashed\n", "won", "32.8", "3 crashed", "51", "51"),
            # The evaluation line as the launcher prints it, with the next level's after it.
            (2, "lanechase: level 2: the race finished after 37.2 s of race time, in place 1\n"
                "lanechase: level 1 (chase, 38.6 s): paid 102 coins, 102 in all\n"
                "lanechase: level 2 (race, 37.3 s): paid 128 coins, 230 in all\n",
             "finished", "37.2", "place 1", "128", "230"),
            # Past the pass the launcher names the looped content level.
            (21, "lanechase: level 5: every enemy car crashed after 50.0 s of race time\n",
             "won", "50.0", "? crashed", "", "7"),
            (2, "lanechase: level 2: the race finished after 29.9 s of race time, in place 1\n",
             "FAIL (29.9 s outside 30..120)", "29.9", "place 1", "", "7"),
            (2, "lanechase: ran 9000 frames (150 s)\n", "FAIL (no end)", "", "", "", "7"),
        ]
        for level, output, result, time, place, reward, coins in cases:
            with self.subTest(output=output):
                row = self.judge(level, output)
                self.assertEqual((row["result"], row["time"], row["place"], row["reward"],
                                  row["coins"]), (result, time, place, reward, coins))
                self.assertEqual(row["ok"], not result.startswith("FAIL"))

    def test_a_run_that_stops_on_an_error_fails_naming_it(self):
        row = self.judge(2, "lanechase: the game stopped: 无法载入X\n", code=1)
        self.assertEqual(row["result"], "FAIL (exit 1: lanechase: the game stopped: 无法载入X)")
        self.assertFalse(row["ok"])

    def test_a_save_at_a_level_holds_what_the_autopilot_bought_before(self):
        first = self.content.save_for(1)
        self.assertEqual((first["level"], first["currentLevel"], first["coin"]), (1, 1, 0))
        # Levels 1 and 2 paid 100 and 125; nothing is sold before the upgrade level.
        self.assertEqual(self.content.save_for(3)["coin"], 225)
        self.assertEqual(self.content.save_for(3)["boostLevel"], 1)
        later = self.content.save_for(21)
        self.assertEqual((later["level"], later["currentLevel"]), (5, 21))
        self.assertGreater(later["damageLevel"], self.content.save_for(10)["damageLevel"])

    def test_ranges(self):
        self.assertEqual(playtest.parse_range("1-3,7", "--levels"), [1, 2, 3, 7])
        with self.assertRaises(SystemExit):
            playtest.parse_range("3-1", "--levels")
        with self.assertRaises(SystemExit):
            playtest.parse_range("a", "--levels")


if __name__ == "__main__":
    sys.exit(unittest.main())
