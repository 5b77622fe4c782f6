#!/usr/bin/env python3
"""Writes the Level, Task and UpgradePrice sheets (assets/Game/Table/*.csv) from the ramp.

Run it, then rebake the tables (cmake --build --preset dev --target bake_tables) and review
the diff: hand edits to those sheets are overwritten. The first three levels are the tutorial
and keep their rows as they were tuned.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "assets", "Game")

LEVEL_ROWS = 60
PRICE_ROWS = 40
# The level from which the home screen sells upgrades (GameSetting levelToShowUpgrade).
UPGRADE_LEVEL = 3

# The tutorial's rows: enemy health, Boost and Damage requirement, reward (coins).
TUTORIAL = {1: (6, 1, 1, 100), 2: (6, 1, 1, 125), 3: (7, 1, 1, 150)}


def price(level):
    """Coins for the upgrade from property level `level` to the next: 100, 130, 200, 310, ...
    rising with the square of the level, so a player buys about one upgrade a level."""
    k = level - 1
    return 100 + 10 * k + 20 * k * k


def reward(level):
    """The level's base reward (coins): 25 more every level."""
    return 100 + 25 * (level - 1)


def enemy_health(level):
    """An enemy car's health (rams at the base damage): 7 after the tutorial, 8 (the most a
    chase of four enemies stays within two minutes with) from level 10 on; the later chases
    get harder through more and quicker enemies instead."""
    if level in TUTORIAL:
        return TUTORIAL[level][0]
    return 7 if level < 10 else 8


def required_levels():
    """The Boost and Damage levels each level is balanced for: those of a player who spent
    every reward on the cheapest upgrade (Boost, Damage, Bonus on a tie) from the upgrade
    level on, as they stand when the level starts."""
    levels = {"boost": 1, "damage": 1, "bonus": 1}
    coins = 0
    out = {}
    for level in range(1, LEVEL_ROWS + 1):
        if level >= UPGRADE_LEVEL:
            while True:
                name = min(levels, key=lambda k: price(levels[k]))
                if price(levels[name]) > coins:
                    break
                coins -= price(levels[name])
                levels[name] += 1
        out[level] = (levels["boost"], levels["damage"])
        coins += reward(level)
    return out


# The autopilot's median race time (s) over seeds 1 to 5 for each content level after the
# tutorial, from scripts/playtest; the pass-time stars are set around it.
MEASURED_SECONDS = {4: 43.1, 5: 44.0, 6: 44.1, 7: 45.1, 8: 45.4, 9: 51.6, 10: 56.1, 11: 47.1,
                    12: 52.9, 13: 49.8, 14: 49.8, 15: 61.7, 16: 51.5, 17: 66.3, 18: 52.3,
                    19: 68.4, 20: 51.1}
# The tutorial's tasks: (seconds, text) from slow to fast, as first tuned.
TUTORIAL_TASKS = {1: (60, 45, 30), 2: (60, 45, 30), 3: (62, 46, 31)}
TASK_TEXTS = ("Finish under", "Fast finish under", "Lightning finish under")


def task_seconds(level, content_level):
    """The three pass-time stars of a level (s), slow to fast: half as long again as the
    autopilot's median, a tenth longer, and a good run's 85 %."""
    if level in TUTORIAL_TASKS:
        return TUTORIAL_TASKS[level]
    median = MEASURED_SECONDS[content_level]
    return (round(median * 1.5), round(median * 1.1), round(median * 0.85))


def content_level(level, last=20, loop_start=5):
    """The content level played as the level-th (GameDataSystem's loop)."""
    if level <= last:
        return level
    return loop_start + (level - last - 1) % (last - loop_start + 1)


def road_ids(level):
    # Carried for content tools only; the level's content settings build the road.
    first = 2 + level % 4
    count = 3 + min((level - 1) // 12, 4)
    return "|".join(str(2 + (first - 2 + i) % 4) for i in range(count))


def main():
    required = required_levels()
    lines = ["Id,StartRoadId,RoadIdsArray,FinishRoadId,AiCount,EnemyCarHealth,BoostRequireLevel,"
             "DamageRequireLevel,EvaluationCoin,RateIdsArray"]
    for level in range(1, LEVEL_ROWS + 1):
        if level in TUTORIAL:
            health, boost, damage, coins = TUTORIAL[level]
        else:
            boost, damage = required[level]
            health, coins = enemy_health(level), reward(level)
        ai = 2 if level < 10 else 3 if level < 30 else 4
        rates = "|".join(str(3 * (level - 1) + i) for i in (1, 2, 3))
        lines.append("%d,1,%s,6,%d,%d,%d,%d,%d,%s" % (level, road_ids(level), ai, health, boost,
                                                      damage, coins, rates))
    with open(os.path.join(ROOT, "Table", "Level.csv"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    lines = ["Id,TaskType,TaskValue,TaskText,TaskValueSuffix"]
    for level in range(1, LEVEL_ROWS + 1):
        for i, seconds in enumerate(task_seconds(level, content_level(level))):
            lines.append("%d,PassTime,%d,%s,s" % (3 * (level - 1) + i + 1, seconds, TASK_TEXTS[i]))
    with open(os.path.join(ROOT, "Table", "Task.csv"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    lines = ["Id,Price"] + ["%d,%d" % (k, price(k)) for k in range(1, PRICE_ROWS + 1)]
    with open(os.path.join(ROOT, "Table", "UpgradePrice.csv"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
