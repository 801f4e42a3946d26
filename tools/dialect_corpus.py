#!/usr/bin/env python3
"""Checks the expected values of the dialect corpus against mpmath.

The corpus (tests/data/dialect_corpus.tsv) has one formula a row: the
worksheet (its lines joined by U+00B6), the expected value of the last line's
result (or "-" when the calculator must hand the line back), and the mpmath
expression the value was computed from. This script computes every
expression again with 40 digits and fails when a stored value is off by more
than one part in 10^15, so that a value typed into the corpus by hand cannot
go unnoticed.

    tools/dialect_corpus.py tests/data/dialect_corpus.tsv
"""
import sys

import mpmath
from mpmath import mp


def evaluate(expression):
    names = {name: getattr(mpmath, name) for name in dir(mpmath) if not name.startswith("_")}
    names["__builtins__"] = {}
    return mp.mpf(eval(expression, names))  # the corpus is this project's own file


def main(path):
    mp.dps = 40
    failures = 0
    rows = 0
    with open(path, encoding="utf-8") as corpus:
        for number, row in enumerate(corpus, 1):
            if row.startswith("#") or not row.strip():
                continue
            rows += 1
            worksheet, expected, expression = row.rstrip("\n").split("\t")
            if expected == "-":
                if expression != "-":
                    print(f"{path}:{number}: a handed-back row has an expression", file=sys.stderr)
                    failures += 1
                continue
            value = evaluate(expression)
            stored = mp.mpf(expected)
            if abs(value - stored) > mp.mpf("1e-15") * max(1, abs(value)):
                print(f"{path}:{number}: {worksheet}: stored {expected}, mpmath gives "
                      f"{mp.nstr(value, 20)}", file=sys.stderr)
                failures += 1
    print(f"{rows} rows, {failures} wrong")
    return 1 if failures or rows < 150 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
