#!/usr/bin/env python3
"""Writes the music demo scenario (id 7): demo/api/scenario/7 and its date, common-assets and
loot documents. The pictures and sounds it names come from music.sh."""
import json
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
API = ROOT / "demo" / "api"
ID = "7"
F = "/files/music/"


def text(key, value, **extra):
    return {"key": key, "type": "Text", "value": value, "language": "fr", **extra}


def file(key, name, kind="Image", **extra):
    return {"key": key, "type": kind, "value": F + name, **extra}


def anchor(key, value, ref, kind="Anchor"):
    return {"key": key, "type": kind, "value": value, "refKey": ref}


def scene(key, kind, name, order, nxt, assets, reward=10, loot=None, tag=None, attempts=0):
    s = {"key": key, "type": kind, "name": name, "order": order, "autoStart": False, "reward": reward,
         "authorizedAttempt": attempts, "isSkippable": True, "timer": 0, "successLoot": loot or [],
         "successSceneKey": nxt, "assets": assets}
    if tag is not None:
        s["tag"] = tag
    return s


def bells():
    assets = [text("title", "Les cloches du beffroi"), file("image-background", "tower.jpg")]
    spots = {"do": "[0.2,0.62]", "mi": "[0.4,0.62]", "sol": "[0.6,0.62]", "la": "[0.8,0.62]"}
    names = {"do": "Do", "mi": "Mi", "sol": "Sol", "la": "La"}
    for i, (n, at) in enumerate(spots.items()):
        k = f"button-note-{i}"
        assets += [file(k, f"bell-{n}.png"), anchor(f"anchor-note-{i}", at, k), anchor(f"size-note-{i}", "[0.16,0.24]", k, "Size"),
                   {"key": f"name-note-{i}", "type": "Text", "value": names[n], "refKey": k},
                   {"key": f"sound-note-{i}", "type": "Audio", "value": F + f"bell-{n}.ogg", "refKey": k}]
    for i, n in enumerate(["Do", "Mi", "Sol", "Do", "La", "Sol"]):
        assets.append({"key": f"answer-note-{i}", "type": "Text", "value": n})
    assets.append({"key": "sound-final", "type": "Audio", "value": F + "final-carillon.ogg"})
    return assets


def glasses():
    assets = [text("title", "Les verres de cristal"), file("image-background", "table.jpg")]
    spots = {"re": "[0.2,0.42]", "fa": "[0.4,0.42]", "la": "[0.6,0.42]", "do": "[0.8,0.42]"}
    names = {"re": "Ré", "fa": "Fa", "la": "La", "do": "Do"}
    for i, (n, at) in enumerate(spots.items()):
        k = f"button-note-{i}"
        assets += [file(k, f"glass-{n}.png"), anchor(f"anchor-note-{i}", at, k), anchor(f"size-note-{i}", "[0.12,0.33]", k, "Size"),
                   {"key": f"name-note-{i}", "type": "Text", "value": names[n], "refKey": k},
                   {"key": f"sound-note-{i}", "type": "Audio", "value": F + f"glass-{n}.ogg", "refKey": k}]
    # The glasses' tune, written on a card above the table.
    assets += [file("image-symbol-card", "glasses-tune.png"), anchor("anchor-symbol-card", "[0.5,0.85]", "image-symbol-card"),
               anchor("size-symbol-card", "[0.5,0.2]", "image-symbol-card", "Size")]
    for i, n in enumerate(["Ré", "Fa", "La", "Do", "La", "Fa"]):
        assets.append({"key": f"answer-note-{i}", "type": "Text", "value": n})
    return assets


def piano():
    assets = [text("title", "Le piano du salon"), file("image-symbol-score", "score.png"),
              anchor("anchor-symbol-score", "[0.5,0.45]", "image-symbol-score"),
              anchor("size-symbol-score", "[0.78,0.7]", "image-symbol-score", "Size"),
              file("image-symbol-title", "score-title.png"), anchor("anchor-symbol-title", "[0.5,0.91]", "image-symbol-title"),
              anchor("size-symbol-title", "[0.3,0.14]", "image-symbol-title", "Size"),
              {"key": "sound-note-c", "type": "Audio", "value": F + "piano-c4.ogg", "tag": "C4"},
              {"key": "sound-note-e", "type": "Audio", "value": F + "piano-e4.ogg", "tag": "E4"}]
    for i, n in enumerate(["C4", "D4", "E4", "C4", "C4", "D4", "E4", "C4"]):
        assets.append({"key": f"answer-note-{i}", "type": "Text", "value": n})
    return assets


def moles(title, background, obstacle, holes, friend, foe, foe_value, size_obstacle, size_target):
    """Obstacles at `holes` ([x, y] of each); a target rises from behind each one. The target
    behind the middle obstacle is the one not to touch."""
    assets = [text("title", title), file("image-background", background)]
    for i, (x, y) in enumerate(holes):
        k = f"image-obstacle-{i}"
        assets += [file(k, obstacle), anchor(f"anchor-obstacle-{i}", f"[{x},{y}]", k),
                   anchor(f"size-obstacle-{i}", size_obstacle, k, "Size")]
    for i, (x, y) in enumerate(holes):
        k = f"image-target-{i}"
        bad = i == len(holes) // 2
        assets += [file(k, foe if bad else friend), anchor(f"anchor-target-{i}", f"[{x},{round(y - 0.02, 3)}]", k),
                   anchor(f"destination-target-{i}", f"[{x},{round(y + 0.1, 3)}]", k),
                   anchor(f"size-target-{i}", size_target, k, "Size"),
                   {"key": f"valuetoadd-target-{i}", "type": "Text", "value": str(foe_value if bad else 1), "refKey": k},
                   {"key": f"waitingtime-target-{i}", "type": "Text", "value": str(1.0 + 0.3 * (i % 3)), "refKey": k},
                   {"key": f"speed-target-{i}", "type": "Text", "value": str(30 + 6 * (i % 4)), "refKey": k}]
    return assets


def rush():
    return [text("title", "Les pommes du verger"), file("image-background", "orchard.jpg"), file("image-target", "basket.png"),
            file("image-dragobject", "apple.png"),
            {"key": "anchor-targetstartposition", "type": "Anchor", "value": "[0.5,0.6]"},
            {"key": "size-target", "type": "Size", "value": "[0.3,0.22]"},
            {"key": "enum-timerupconsequence", "type": "Text", "value": "Win"},
            {"key": "float-targetspeed", "type": "Text", "value": "6"},
            {"key": "int-GaugeMaxAmount", "type": "Text", "value": "10"},
            {"key": "float-gaugechargeamount", "type": "Text", "value": "1.5"},
            {"key": "float-gaugedecayamount", "type": "Text", "value": "1"},
            {"key": "float-gaugedecaytics", "type": "Text", "value": "1.2"},
            {"key": "float-gaugestartingamount", "type": "Text", "value": "4"},
            {"key": "bool-looseifgaugeempty", "type": "Text", "value": "true"},
            {"key": "bool-winifgaugefull", "type": "Text", "value": "true"}]


def leaves():
    return [text("title", "Les feuilles mortes"), file("image-background", "path.jpg"), file("image-toclick", "poster.png"),
            file("image-onclick", "poster-found.png"),
            file("image-blowitem-orange", "leaf-orange.png"), file("image-blowitem-red", "leaf-red.png"),
            file("image-blowitem-yellow", "leaf-yellow.png"),
            {"key": "items-count", "type": "Text", "value": "16"},
            {"key": "size-blowitem", "type": "Size", "value": "[0.22,0.22]"},
            {"key": "forcetoadd", "type": "Text", "value": "260"}, {"key": "forcemax", "type": "Text", "value": "400"}]


def boats():
    assets = [text("title", "Les bateaux du bief"), file("image-background", "pond.jpg"),
              {"key": "forcetoadd", "type": "Text", "value": "220"}, {"key": "forcemax", "type": "Text", "value": "300"}]
    for i, (colour, y) in enumerate([("red", 0.25), ("blue", 0.5), ("green", 0.75)]):
        k = f"image-blowitem-{i}"
        assets += [file(k, f"boat-{colour}.png"), anchor(f"anchor-blowitem-{i}", f"[0.2,{y}]", k),
                   anchor(f"size-blowitem-{i}", "[0.2,0.2]", k, "Size"),
                   anchor(f"pointtoreach-blowitem-{i}", f"[0.78,{y}]", k),
                   {"key": f"tolerance-blowitem-{i}", "type": "Text", "value": "45", "refKey": k},
                   {"key": f"direction-blowitem-{i}", "type": "Text", "value": "horizontal", "refKey": k}]
    return assets


def scenes():
    """Every scene, in playing order: (stage key, stage name, scene)."""
    return [
        ("stage-beffroi", "Le beffroi", scene("scene-cloches", "MusicGame", "Les cloches du beffroi", 1, "scene-piano", bells(),
                                                 loot=["diapason"])),
        ("stage-salon", "Le salon de musique", scene("scene-piano", "PianoGame_Landscape", "Le piano du salon", 1, "scene-verres",
                                                      piano(), reward=15)),
        ("stage-salon", "Le salon de musique", scene("scene-verres", "MusicGame_Landscape", "Les verres de cristal", 2, "",
                                                      glasses(), reward=15, loot=["partition"])),
        ("stage-potager", "Le potager", scene("scene-taupes", "WhackAMole", "Les taupes du potager", 1, "",
                                              moles("Chassez les taupes, épargnez le hérisson", "garden.jpg", "cabbage.png",
                                                    [(0.2, 0.62), (0.5, 0.62), (0.8, 0.62), (0.3, 0.36), (0.7, 0.36)],
                                                    "mole.png", "hedgehog.png", -1, "[0.26,0.11]", "[0.17,0.13]"),
                                              tag="8", attempts=3)),
        ("stage-potager", "Le potager", scene("scene-grenier", "WhackAMole_Landscape", "Les souris du grenier", 2, "",
                                              moles("Chassez les souris, pas le chat", "attic.jpg", "sack.png",
                                                    [(0.15, 0.3), (0.38, 0.3), (0.62, 0.3), (0.85, 0.3)],
                                                    "mouse.png", "cat.png", -2, "[0.16,0.3]", "[0.12,0.16]"),
                                              tag="10", attempts=3)),
        ("stage-fete", "La fête", dict(scene("scene-verger", "DragnDropRush", "Les pommes du verger", 1, "", rush(), reward=20),
                                        timer=45)),
        ("stage-fete", "La fête", scene("scene-feuilles", "BlowGameClick", "Les feuilles mortes", 2, "", leaves(), tag="true")),
        ("stage-fete", "La fête", scene("scene-bateaux", "BlowGameMove", "Les bateaux du bief", 3, "", boats(), tag="false",
                                        reward=20)),
    ]


def main():
    stages = {}
    for stage_key, stage_name, s in scenes():
        st = stages.setdefault(stage_key, {"key": stage_key, "name": stage_name, "order": len(stages) + 1, "x": 0, "y": 0, "scenes": []})
        st["scenes"].append(s)
    # Every scene leads on to the next one in playing order; the last ends the scenario.
    ordered = list(stages.values())
    chain = [s for st in ordered for s in st["scenes"]]
    for a, b in zip(chain, chain[1:]):
        a["successSceneKey"] = b["key"]
    chain[-1]["successSceneKey"] = ""
    scenario = {"id": ID, "name": "Le festival du moulin", "isMapBased": False, "isFreeOrder": False, "isLocationBased": False,
                "language": "fr", "stages": ordered,
                "scenarioAssets": [{"key": "icon-category", "type": "Image", "value": "/files/icon-category.png"}]}
    (API / "scenario" / ID).write_text(json.dumps(scenario, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
    (API / "date" / "scenario" / ID).write_text("1766534400000\n", encoding="utf-8")
    common = json.loads((API / "common-assets" / "2").read_text(encoding="utf-8"))
    for asset in common if isinstance(common, list) else common.get("assets", []):
        if "scenarioIds" in asset:
            asset["scenarioIds"] = [ID]
    (API / "common-assets" / ID).write_text(json.dumps(common, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")
    loots = [{"key": "diapason", "scenarioId": ID, "name": "Diapason du sonneur",
              "description": "Le diapason d'acier du sonneur de cloches : frappé, il chante un la parfait.",
              "category": "Instruments", "language": "fr", "imageSrc": "/files/coin.png", "isAvailableAtStart": False},
             {"key": "partition", "scenarioId": ID, "name": "Partition du festival",
              "description": "La partition retrouvée du festival, annotée de la main du meunier.",
              "category": "Souvenirs", "language": "fr", "imageSrc": "/files/boussole.png", "isAvailableAtStart": False}]
    (API / "loots" / ID).write_text(json.dumps(loots, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
