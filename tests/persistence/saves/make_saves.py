#!/usr/bin/env python3
"""Writes one release's set of save fixtures, as the game of that release leaves them.

    tests/persistence/saves/make_saves.py GAME OUT-FOLDER

GAME is the build's `cauldron` (with `cauldron-save` beside it). Each fixture is a data folder:
the game plays a scenario on it, or the save tool writes a dump edited from one the game left,
and the game then starts and quits once on it so that both files are as it writes them. The
settings' price timer is set to the tests' fixed clock, so that a load is the same on any day.
The corpus test (SaveCorpusTest.cpp) then writes the state each one loads to beside it, with
CAULDRON_WRITE_SAVE_STATES=1; after that the files are never changed again.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

GAME = os.path.abspath(sys.argv[1])
TOOL = os.path.join(os.path.dirname(GAME), "cauldron-save")
OUT = os.path.abspath(sys.argv[2])
TICK = "12/23/2026 12:00:00"

FIRST_HOUR = """
tap Canvas/Menu/Quests
wait 30
tap Canvas/Quests/Window/Panel/Close
tap Canvas/Menu/Shop
tap Canvas/IngredientShop/Window/Panel/List/Content/Toad Eye/Button
tap Canvas/IngredientShop/Window/Panel/Detail/Buttons/Buy
tap Canvas/IngredientShop/Window/Panel/List/Content/Toad Eye/Button
tap Canvas/IngredientShop/Window/Panel/Detail/Buttons/Buy
tap Canvas/IngredientShop/Window/Panel/List/Content/Troll Moss/Button
tap Canvas/IngredientShop/Window/Panel/Detail/Buttons/Buy
tap Canvas/IngredientShop/Window/Panel/List/Content/Troll Moss/Button
tap Canvas/IngredientShop/Window/Panel/Detail/Buttons/Buy
tap Canvas/IngredientShop/Window/Panel/List/Content/Bat Wing/Button
tap Canvas/IngredientShop/Window/Panel/Detail/Buttons/Buy
tap Canvas/IngredientShop/Window/Panel/Close
tap Canvas/Ingredients/List/Content/Toad Eye/Button
tap Canvas/Ingredients/List/Content/Toad Eye/Menu/ToCauldron
wait 1
tap Canvas/Ingredients/List/Content/Troll Moss/Button
tap Canvas/Ingredients/List/Content/Troll Moss/Menu/ToCauldron
wait 21
tap Canvas/Brewing/Result
wait 1
tap Canvas/Ingredients/List/Content/Toad Eye/Button
tap Canvas/Ingredients/List/Content/Toad Eye/Menu/ToCauldron
wait 1
tap Canvas/Ingredients/List/Content/Troll Moss/Button
tap Canvas/Ingredients/List/Content/Troll Moss/Menu/ToCauldron
wait 21
tap Canvas/Brewing/Result
tap Canvas/Menu/Quests
tap Canvas/Quests/Window/Panel/Views/Zombie/Complete
wait 15
tap Canvas/Quests/Window/Panel/Close
tap Canvas/Ingredients/List/Content/Bat Wing/Button
tap Canvas/Ingredients/List/Content/Bat Wing/Menu/ToCauldron
wait 1
quit
"""

BOILING = """
tap Canvas/Menu/Shop
tap Canvas/IngredientShop/Window/Panel/List/Content/Toad Eye/Button
tap Canvas/IngredientShop/Window/Panel/Detail/Buttons/Buy
tap Canvas/IngredientShop/Window/Panel/List/Content/Troll Moss/Button
tap Canvas/IngredientShop/Window/Panel/Detail/Buttons/Buy
tap Canvas/IngredientShop/Window/Panel/Close
tap Canvas/Ingredients/List/Content/Toad Eye/Button
tap Canvas/Ingredients/List/Content/Toad Eye/Menu/ToCauldron
wait 1
tap Canvas/Ingredients/List/Content/Troll Moss/Button
tap Canvas/Ingredients/List/Content/Troll Moss/Menu/ToCauldron
wait 8
quit
"""


def run(*args, **kw):
    subprocess.run(list(args), check=True, stdout=subprocess.DEVNULL, **kw)


def play(folder, script=None, *extra):
    args = [GAME, "--headless", "--seed", "1", "--data-dir", folder, *extra]
    with tempfile.NamedTemporaryFile("w", suffix=".script", delete=False) as f:
        f.write(script or "quit\n")
    try:
        run(*args, "--script", f.name)
    finally:
        os.unlink(f.name)


def dump(folder):
    return subprocess.run([TOOL, "dump", os.path.join(folder, "save.gamesave")], check=True,
                          capture_output=True, text=True).stdout


def parse(text):
    """The dump as {list: [{field: raw value}]} (None for a null list), in order."""
    lists = {}
    for line in text.splitlines():
        m = re.match(r"(\w+)\.Count=(\d+)$", line)
        if m:
            lists[m.group(1)] = [{} for _ in range(int(m.group(2)))]
            continue
        m = re.match(r"(\w+)=null$", line)
        if m:
            lists[m.group(1)] = None
            continue
        m = re.match(r"(\w+)\[(\d+)\]\.(\w+)=(.*)$", line)
        lists[m.group(1)][int(m.group(2))][m.group(3)] = m.group(4)
    return lists


def emit(lists):
    out = []
    for name, elements in lists.items():
        if elements is None:
            out.append(f"{name}=null")
            continue
        out.append(f"{name}.Count={len(elements)}")
        for i, e in enumerate(elements):
            out += [f"{name}[{i}].{k}={v}" for k, v in e.items()]
    return "\n".join(out) + "\n"


def q(text):
    return json.dumps(text, ensure_ascii=False)


def write(folder, lists):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(emit(lists))
    try:
        run(TOOL, "write", f.name, os.path.join(folder, "save.gamesave"))
    finally:
        os.unlink(f.name)
    play(folder)


def settle(folder, **prefs):
    path = os.path.join(folder, "prefs.json")
    with open(path) as f:
        values = json.load(f)
    values["removeBuyCapTick"] = TICK
    values.update(prefs)
    with open(path, "w") as f:
        json.dump(values, f, indent=2, sort_keys=True)
        f.write("\n")


def fixture(name):
    folder = os.path.join(OUT, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def main():
    # A new workshop: the first launch, its guided tour's reset and the first save.
    new = fixture("new-workshop")
    run(GAME, "--headless", "--seed", "1", "--data-dir", new)
    settle(new)

    # The first hour: the Zombie's first task served, ingredients and a potion left over.
    hour = fixture("first-hour")
    play(hour, FIRST_HOUR, "--skip-tutorial")
    settle(hour)

    # A boil under way when the game was closed: it goes on from there.
    boiling = fixture("boiling")
    play(boiling, BOILING, "--skip-tutorial")
    settle(boiling)

    # A late game: every list holds something, every recipe known in part or whole. Its
    # elements copy those of the first hour's file, so that a field added since keeps the value
    # the game wrote for it.
    late = fixture("late-game")
    lists = parse(dump(new))
    templates = {name: elements[0] for name, elements in parse(dump(hour)).items() if elements}
    recipes = [e["Name"] for e in lists["PotioneInventoryData"]]
    for i, e in enumerate(lists["PotioneInventoryData"]):
        for k, field in enumerate(["FristItemDiscovered", "SecondItemDiscovered",
                                   "ThirdItemDiscovered", "ForthItemDiscovered"]):
            e[field] = "true" if k <= i % 5 else "false"
        e["IsDiscovered"] = "true" if i % 3 != 2 else "false"
        e["OneIngridientDiscovered"] = "true"
    for i, e in enumerate(lists["AchivementsData"]):
        e["IsRewarded"] = "true" if i % 2 == 0 else "false"
    for i, e in enumerate(lists["CharacterData"]):
        e.update(IsDiscovered="true", TaskID=str(3 + i), TaskState=q("InReload"),
                 TaskDelay=q(f"12/2{i}/2026 09:30:00"))
    ingredients = ["Toad Eye", "Troll Moss", "Bat Wing", "Honeycomb", "Glowcap",
                   "Mandrake Root"]
    def like(name, **fields):
        return {**templates[name], **fields}
    lists["ItemsCapData"] = [like("ItemsCapData", Name=q(n), Cap=str(1 + i))
                             for i, n in enumerate(ingredients)]
    lists["ItemsData"] = [like("ItemsData", Name=q(n), Quantity=str(2 * i + 1))
                          for i, n in enumerate(ingredients)]
    potions = [r for r in recipes if r.strip('"') != "Failed Brew"][:12]
    lists["PotioneData"] = [like("PotioneData", Name=p, Price=str(40 + 7 * i),
                                 QualityLvl=str(1 + i % 4)) for i, p in enumerate(potions)]
    shutil.copy(os.path.join(new, "prefs.json"), late)
    write(late, lists)
    settle(late, Coins=18250, BoilParts=13, BoilLvlStage="Three")

    # The five visitors, each at a stage of its own.
    visitors = fixture("visitors")
    lists = parse(dump(new))
    stages = {
        "Zombie": ("true", 3, "InReload", "12/23/2026 11:00:00"),
        "Knight": ("true", 2, "InProgress", "12/22/2026 18:15:00"),
        "Mage": ("true", 1, "Finish", "12/23/2026 11:55:00"),
        "Necromancer": ("true", 4, "AtStart", "12/20/2026 08:00:00"),
        "Warrior": ("false", 1, "AtStart", None),
    }
    for e in lists["CharacterData"]:
        # A visitor added since the first release stays as a new game has it.
        if json.loads(e["Name"]) not in stages:
            continue
        found, task, stage, delay = stages[json.loads(e["Name"])]
        e.update(IsDiscovered=found, TaskID=str(task), TaskState=q(stage),
                 TaskDelay=q(delay) if delay else "null")
    shutil.copy(os.path.join(new, "prefs.json"), visitors)
    write(visitors, lists)
    settle(visitors)

    # A save from before the achievements: the first hour's file without the member.
    old = fixture("no-achievements")
    shutil.copy(os.path.join(hour, "prefs.json"), old)
    with open(os.path.join(hour, "save.gamesave"), "rb") as f:
        data = f.read()
    with open(os.path.join(old, "save.gamesave"), "wb") as f:
        f.write(without_member(data, b"AchivementsData"))


def without_member(data, member):
    """The root record (the first class record, its members all lists typed SystemClass and
    valued by reference) without one of its members; the list it pointed at stays, unreferenced."""
    def lps(at):
        length, shift = 0, 0
        while True:
            b = data[at]
            at += 1
            length |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                return at, data[at:at + length], at + length
    at = 17  # past the header
    assert data[at] == 12  # BinaryLibrary
    _, _, at = lps(at + 5)
    assert data[at] == 5  # ClassWithMembersAndTypes
    _, _, at = lps(at + 5)
    count_at = at
    count = int.from_bytes(data[at:at + 4], "little")
    at += 4
    names = []
    for _ in range(count):
        start, name, at = lps(at)
        names.append((start - 1 if data[start - 1] < 0x80 else start, name, at))
    index = [n for _, n, _ in names].index(member)
    kinds_at = at
    at += count
    infos = []
    for _ in range(count):
        start = at
        _, _, at = lps(at)
        infos.append((start, at))
    at += 4  # library id
    values = [(at + 5 * i, at + 5 * i + 5) for i in range(count)]
    cuts = [(names[index][0], names[index][2]), (kinds_at + index, kinds_at + index + 1),
            infos[index], values[index]]
    out = bytearray(data)
    for start, end in sorted(cuts, reverse=True):
        del out[start:end]
    out[count_at:count_at + 4] = (count - 1).to_bytes(4, "little")
    return bytes(out)


main()
