#!/usr/bin/env python3
"""Writes the province list resources/Address.plist from the open data set of the
administrative divisions in the npm package china-area-data (MIT licence).

    cd "$(mktemp -d)" && npm pack china-area-data && tar xzf china-area-data-*.tgz
    python3 tools/make_address_plist.py package/data.json resources/Address.plist

The list is a dictionary of the picker's 34 short province names; each value is an array whose
one element is a dictionary of city names to arrays of district names, in the order of the data
set's codes. A municipality or special region has one city named after itself holding all its
districts; a city without districts keeps an empty array.
"""

import json
import sys
from xml.sax.saxutils import escape

COUNTRY = "86"
SUFFIXES = ("维吾尔自治区", "壮族自治区", "回族自治区", "特别行政区", "自治区", "省", "市")
# Second-level entries that group districts rather than name a city.
GROUPS = ("市辖区", "县")


def short_name(name):
    for suffix in SUFFIXES:
        if name.endswith(suffix):
            return name[: -len(suffix)]
    return name


def children(data, code):
    return sorted(data.get(code, {}).items())


def cities_of(data, code, province):
    second = children(data, code)
    if all(name in GROUPS for _, name in second):
        # A municipality groups its districts under "市辖区" and "县".
        return [(province, [n for child, _ in second for _, n in children(data, child)])]
    if all(child not in data for child, _ in second):
        # A special region lists its districts directly.
        return [(province, [name for _, name in second])]
    return [(name, [n for _, n in children(data, child)]) for child, name in second]


def plist(data):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        "<dict>",
    ]
    for code, name in children(data, COUNTRY):
        province = short_name(name)
        lines.append(f"\t<key>{escape(province)}</key>")
        lines.append("\t<array>")
        lines.append("\t\t<dict>")
        for city, districts in cities_of(data, code, province):
            lines.append(f"\t\t\t<key>{escape(city)}</key>")
            lines.append("\t\t\t<array>")
            lines += [f"\t\t\t\t<string>{escape(d)}</string>" for d in districts]
            lines.append("\t\t\t</array>")
        lines.append("\t\t</dict>")
        lines.append("\t</array>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_address_plist.py DATA_JSON OUTPUT_PLIST")
    with open(sys.argv[1], encoding="utf-8") as source:
        data = json.load(source)
    with open(sys.argv[2], "w", encoding="utf-8") as target:
        target.write(plist(data))


if __name__ == "__main__":
    main()
