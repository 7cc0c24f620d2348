#!/usr/bin/env python3
"""Appends to data/Localisation.xml an entry for every text the data shows that has none yet.

The texts are those the program translates: label texts (sDefaultText), tooltip texts
(sToolTipText), the lines of a scrolling text (children of Text), the roulette's messages
(sMessage under Messages) and the text of TextMessage(...) messages. A new entry shows the text
as it is (LocalString = String) until a translator changes it; existing entries are kept as they
stand. tests/tools/localisation_data_test.cpp checks the same rules, and the code's own texts.
Usage: scripts/localisation_sweep.py [--check]   (--check: list the missing texts, change nothing)
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
TABLE = os.path.join(DATA, "Localisation.xml")


def shown_texts(element, parent, out):
    name, parent_name = element.tag, parent.tag if parent is not None else ""
    text = None
    if name in ("sDefaultText", "sToolTipText") or (parent_name == "Messages" and name == "sMessage") \
            or parent_name == "Text":
        text = element.get("Value")
    elif name == "sMessage":
        match = re.match(r"\s*textmessage\s*\((.*)\)\s*$", element.get("Value") or "", re.I)
        if match:
            text = re.split(r"[,;]", match.group(1))[0]
    if text and text not in out:
        out.append(text)
    for child in element:
        shown_texts(child, element, out)


def escape(text):
    return (text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;").replace(">", "&gt;")
            .replace("\n", "&#10;"))


def main():
    files = sorted(os.path.join(d, f) for d, _, names in os.walk(DATA) for f in names
                   if f.endswith(".xml") and f != "Localisation.xml")
    texts = []
    for path in files:
        shown_texts(ET.parse(path).getroot(), None, texts)
    known = {entry.get("String") for entry in ET.parse(TABLE).getroot()}
    missing = [t for t in texts if t not in known]
    if "--check" in sys.argv:
        for text in missing:
            print(repr(text))
        return 1 if missing else 0
    if missing:
        with open(TABLE, encoding="utf-8") as f:
            table = f.read()
        block = "".join('  <Translator String="%s" LocalString="%s"/>\n' % (escape(t), escape(t)) for t in missing)
        table = table.replace("</Localisation>", block + "</Localisation>")
        with open(TABLE, "w", encoding="utf-8") as f:
            f.write(table)
    print("%d entries added" % len(missing))
    return 0


if __name__ == "__main__":
    sys.exit(main())
