# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds DATA/prefix.json from the cty.csv country file and the DXCC entity data.

The client looks a callsign up under its first four, three and then two characters and takes the
first key present, so the table holds callsign prefixes of two to four characters:

- every prefix of every DXCC entity row in cty.csv (rows starting with "*" are not DXCC entities:
  their calls belong to the parent entity through its shorter prefix);
- one-character prefixes (K, W, N, F, G, I, M, R, U ...) expanded to each second character, since
  the lookup never tries a single character; a real two-character prefix is never overwritten;
- exact-callsign entries ("=CALL") are left out: they name single stations, and a truncated key
  would hand every call sharing its first characters to the wrong entity;
- prefixes longer than four characters are left out: the lookup can not tell them apart from the
  four-character key that would hold them, so their calls keep the entity of the shorter prefix.

A key whose value equals what the lookup would find without it (through a shorter key) is dropped,
which keeps the table small without changing the answer for any callsign.

Prints the flag names used, one a line, so the caller renders only those.
"""
import argparse
import csv
import json
import re

ALPHANUM = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
MODIFIERS = re.compile(r"\(.*?\)|\[.*?\]|<.*?>|\{.*?\}|~.*?~")
KEY = re.compile(r"[A-Z0-9]+")

# Entities without an ISO 3166 code, or whose code has a better-fitting flag in flag-icons.
FLAG_OVERRIDES = {
    167: "ax",     # Market Reef: the Finnish half belongs to Aland
    246: "it",     # Sovereign Military Order of Malta: seated in Rome
    247: "xx",     # Spratly Islands: disputed, so the neutral blank flag
    205: "sh-ac",  # Ascension Island
    250: "sh-hl",  # Saint Helena
    274: "sh-ta",  # Tristan da Cunha and Gough Islands
}


def subdivision_from_emoji(emoji):
    """Decodes a tag-sequence flag emoji (England, Scotland ...) into 'gb-eng' and the like."""
    tags = "".join(chr(ord(c) - 0xE0000) for c in emoji if 0xE0061 <= ord(c) <= 0xE007A)
    if len(tags) > 2:
        return tags[:2] + "-" + tags[2:]
    return None


def flag_for(dxcc, entities):
    if dxcc in FLAG_OVERRIDES:
        return FLAG_OVERRIDES[dxcc]
    entity = entities.get(str(dxcc))
    if entity is None:
        raise SystemExit(f"DXCC entity {dxcc} is missing from the entity data")
    code = subdivision_from_emoji(entity.get("flag", "")) or entity.get("countryCode", "")
    if not code:
        raise SystemExit(f"DXCC entity {dxcc} ({entity.get('name')}) has no country code: "
                         "add it to FLAG_OVERRIDES")
    return code.lower()


def read_cty(path):
    """Yields (prefix, dxcc) for the plain prefixes of every DXCC entity row."""
    with open(path, encoding="utf-8", newline="") as f:
        for row in csv.reader(f):
            if not row or row[0].startswith("*"):
                continue
            dxcc = int(row[2])
            for token in row[9].rstrip(";").split():
                if token.startswith("="):
                    continue
                prefix = MODIFIERS.sub("", token).upper()
                if not KEY.fullmatch(prefix):
                    raise SystemExit(f"unexpected prefix token {token!r} in {row[1]}")
                yield prefix, dxcc


def build(cty_path, entities_path):
    with open(entities_path, encoding="utf-8") as f:
        entities = json.load(f)

    owner = {}
    for prefix, dxcc in read_cty(cty_path):
        if owner.get(prefix, dxcc) != dxcc:
            raise SystemExit(f"prefix {prefix} belongs to both {owner[prefix]} and {dxcc}")
        owner[prefix] = dxcc

    table = {}
    for prefix, dxcc in owner.items():
        if 2 <= len(prefix) <= 4:
            table[prefix] = dxcc
    for prefix, dxcc in owner.items():
        if len(prefix) == 1:
            for c in ALPHANUM:
                table.setdefault(prefix + c, dxcc)

    def fallback(key):
        for n in range(len(key) - 1, 1, -1):
            if key[:n] in table:
                return table[key[:n]]
        return None

    # Each removal is checked against the table as it stands, so the answer for every callsign
    # stays the same whatever the order.
    for key in sorted(table, key=lambda k: (-len(k), k)):
        if fallback(key) == table[key]:
            del table[key]

    result = {}
    for key in sorted(table):
        dxcc = table[key]
        result[key] = {"flag_no": flag_for(dxcc, entities), "dxcc": dxcc}
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("cty_csv")
    parser.add_argument("dxcc_by_code_json")
    parser.add_argument("output")
    args = parser.parse_args()

    table = build(args.cty_csv, args.dxcc_by_code_json)
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write("{\n")
        f.write(",\n".join(f"{json.dumps(k)}: {json.dumps(v, separators=(',', ':'))}"
                           for k, v in table.items()))
        f.write("\n}\n")
    for flag in sorted({v["flag_no"] for v in table.values()}):
        print(flag)


if __name__ == "__main__":
    main()
