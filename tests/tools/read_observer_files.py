#!/usr/bin/env python3
"""Reads an observers' table and its sounds as a spreadsheet user's tools would:
the CSV with Python's csv module (semicolons), each WAV with its wave module.
Prints one line per file: the header and the rows per observer, then for each
WAV its format and the sample of every click's onset."""
import csv
import sys
import wave

path = sys.argv[1]
with open(path, newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f, delimiter=";"))
print("header", ";".join(rows[0]))
for name in "AB":
    mine = [r for r in rows[1:] if r[0] == name]
    print("rows", name, len(mine), " ".join(r[6] for r in mine))
for name in sys.argv[2:]:
    with wave.open(path[:-4] + "-" + name + ".wav", "rb") as w:
        samples = w.readframes(w.getnframes())
        onsets = [i for i, s in enumerate(samples)
                  if s != 128 and (i == 0 or samples[i - 1] == 128)]
        print("wav", name, w.getnchannels(), w.getsampwidth(), w.getframerate(),
              len(onsets), " ".join(map(str, onsets)))
