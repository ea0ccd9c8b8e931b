#!/usr/bin/env python3
"""Converts the species fact tables (CSV) into the game's catalogue resources.

Usage: scripts/pokemon-catalog.py <folder with the CSV tables> <output folder>

Writes pokemon-catalog.json (one record per species, in species order), pokemon-mega.json
(one record per mega stone) and pokemon-looks.json (per species: colour and body shape, which
the picture generator reads). Run it again when the tables change; the build reads only the
output, which is committed with the tables' licence notice beside it.
"""
import csv
import json
import os
import sys


def rows(folder, name):
    with open(os.path.join(folder, name), newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def main(src, out):
    types = {r["id"]: r["identifier"] for r in rows(src, "types.csv")}
    habitats = {r["id"]: r["identifier"] for r in rows(src, "pokemon_habitats.csv")}
    colors = {r["id"]: r["identifier"] for r in rows(src, "pokemon_colors.csv")}
    shapes = {r["id"]: r["identifier"] for r in rows(src, "pokemon_shapes.csv")}
    abilities = {r["ability_id"]: r["name"] for r in rows(src, "ability_names_en.csv")}
    items = {r["item_id"]: r["name"] for r in rows(src, "item_names_en.csv")}
    triggers = {r["id"]: r["identifier"] for r in rows(src, "evolution_triggers.csv")}
    names = {r["pokemon_species_id"]: r for r in rows(src, "pokemon_species_names_en.csv")}
    pokemon = rows(src, "pokemon.csv")
    by_pokemon_id = {r["id"]: r for r in pokemon}
    default_form = {r["species_id"]: r for r in pokemon if r["is_default"] == "1"}

    poke_types = {}
    for r in sorted(rows(src, "pokemon_types.csv"), key=lambda r: int(r["slot"])):
        poke_types.setdefault(r["pokemon_id"], []).append(types[r["type_id"]])
    poke_stats = {}
    for r in sorted(rows(src, "pokemon_stats.csv"), key=lambda r: int(r["stat_id"])):
        if int(r["stat_id"]) <= 6:
            poke_stats.setdefault(r["pokemon_id"], []).append(int(r["base_stat"]))
    poke_abilities = {}
    for r in sorted(rows(src, "pokemon_abilities.csv"), key=lambda r: int(r["slot"])):
        name = abilities.get(r["ability_id"])
        if name:
            suffix = " *" if r["is_hidden"] == "1" else ""
            poke_abilities.setdefault(r["pokemon_id"], []).append(name + suffix)

    conditions = {}
    for r in rows(src, "pokemon_evolution.csv"):
        trigger = triggers.get(r["evolution_trigger_id"], "other")
        if trigger == "use-item" and r["trigger_item_id"]:
            text = items.get(r["trigger_item_id"], "Item")
        elif trigger == "level-up" and r["minimum_level"]:
            text = "Level " + r["minimum_level"]
        elif trigger == "level-up" and r["minimum_happiness"]:
            text = "Friendship"
        else:
            text = trigger.replace("-", " ").capitalize()
        have = conditions.setdefault(r["evolved_species_id"], [])
        if text not in have:
            have.append(text)

    species_rows = rows(src, "pokemon_species.csv")
    chains = {}
    for r in species_rows:
        chains.setdefault(r["evolution_chain_id"], []).append(int(r["id"]))

    catalog, looks = [], {}
    for r in sorted(species_rows, key=lambda r: int(r["id"])):
        sid = r["id"]
        form = default_form[sid]
        pid = form["id"]
        rate = int(r["capture_rate"]) if r["capture_rate"] else 45
        record = {
            "id": int(sid),
            "name": names[sid]["name"],
            "types": poke_types.get(pid, []),
            "captureRate": rate,
            "legendary": r["is_legendary"] == "1" or r["is_mythical"] == "1",
            "generation": int(r["generation_id"]),
            "spriteID": int(sid),
            "height": int(form["height"]) / 10.0,
            "weight": int(form["weight"]) / 10.0,
            "genus": names[sid]["genus"],
            "stats": poke_stats.get(pid, []),
            "abilities": poke_abilities.get(pid, []),
            "evolutionIDs": sorted(chains[r["evolution_chain_id"]]),
            "evolutionCondition": " / ".join(conditions.get(sid, [])),
        }
        if r["habitat_id"]:
            record["habitat"] = habitats[r["habitat_id"]]
        if r["evolves_from_species_id"]:
            record["evolvesFrom"] = int(r["evolves_from_species_id"])
        catalog.append(record)
        looks[sid] = [colors.get(r["color_id"], "gray"), shapes.get(r["shape_id"], "upright")]

    stones = [r for r in rows(src, "items.csv") if r["category_id"] == "44"]
    species_ident = {r["id"]: r["identifier"] for r in species_rows}
    form_names = {r["pokemon_form_id"]: r["pokemon_name"] for r in rows(src, "pokemon_form_names_en.csv")}
    mega = []
    for f in rows(src, "pokemon_forms.csv"):
        if f["is_mega"] != "1":
            continue
        p = by_pokemon_id[f["pokemon_id"]]
        base = species_ident[p["species_id"]]
        suffix = f["form_identifier"].removeprefix("mega")  # "", "-x", "-y"
        best, best_len = None, 3
        for s in stones:
            ident = s["identifier"]
            if not ident.endswith("ite" + suffix) and not ident.endswith("nite" + suffix):
                continue
            common = 0
            for a, b in zip(ident, base):
                if a != b:
                    break
                common += 1
            if common > best_len:
                best, best_len = s, common
        if best is None:
            continue  # a mega form without a stone of its own
        mega.append({
            "id": best["identifier"],
            "name": items.get(best["id"], best["identifier"]),
            "speciesID": int(p["species_id"]),
            "spriteID": int(p["id"]),
            "formName": form_names.get(f["id"]) or ("Mega " + names[p["species_id"]]["name"]),
            "types": poke_types.get(p["id"], []),
            "stats": poke_stats.get(p["id"], []),
            "abilities": poke_abilities.get(p["id"], []),
            "height": int(p["height"]) / 10.0,
            "weight": int(p["weight"]) / 10.0,
        })
    seen, unique = set(), []
    for m in mega:
        if m["id"] not in seen:
            seen.add(m["id"])
            unique.append(m)
    for m in unique:
        looks.setdefault(str(m["spriteID"]), looks[str(m["speciesID"])])

    os.makedirs(out, exist_ok=True)
    def write(name, value):
        with open(os.path.join(out, name), "w", encoding="utf-8") as f:
            json.dump(value, f, ensure_ascii=False, separators=(",", ":"))
            f.write("\n")
    write("pokemon-catalog.json", catalog)
    write("pokemon-mega.json", unique)
    write("pokemon-looks.json", looks)
    print(f"{len(catalog)} species, {len(unique)} mega stones")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
