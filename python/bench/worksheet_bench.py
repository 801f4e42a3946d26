"""A 100-line worksheet through the installed package beside a native C host
of the same library, run side by side; prints both medians and their ratio.

    python worksheet_bench.py [--runs N]

Run it with the Python of an environment where texcalc is installed, from the
repository (it compiles native_host.c with cc against build/libtexcalc.so,
or the library TEXCALC_LIBRARY names).
"""

from __future__ import annotations

import argparse
import os
import statistics
import subprocess
import tempfile
import time
from pathlib import Path

import texcalc

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent


def worksheet(lines: int = 100) -> str:
    """Definitions, arithmetic, functions, an integral and a sum, in turn."""
    kinds = [
        "a_{{{i}}} = \\frac{{{i}}}{{7}}",
        "a_{{{i}}} \\cdot 3 + {i}^{{2}} =",
        "\\sqrt{{{i}}} + \\sin{{{i}°}} =",
        "\\int_{{0}}^{{1}}{{x^{{{i}}}}}{{dx}} =",
        "\\sum_{{k=1}}^{{{i}}}{{k}} =",
    ]
    return "\n".join(kinds[i % len(kinds)].format(i=i) for i in range(1, lines + 1))


def native_median(text: str, runs: int) -> float:
    library = Path(os.environ.get("TEXCALC_LIBRARY", ROOT / "build" / "libtexcalc.so"))
    with tempfile.TemporaryDirectory() as folder:
        host = Path(folder) / "native_host"
        subprocess.run(["cc", "-O2", "-I", str(ROOT / "interface"), str(HERE / "native_host.c"),
                        "-o", str(host), str(library), f"-Wl,-rpath,{library.parent}"],
                       check=True)
        done = subprocess.run([str(host), str(runs)], input=text.encode(), check=True,
                              capture_output=True)
    return float(done.stdout)


def package_median(text: str, runs: int) -> float:
    seconds = []
    with texcalc.Calculator() as calc:
        for _ in range(runs):
            start = time.perf_counter()
            sheet = calc.calculate(text)
            seconds.append(time.perf_counter() - start)
    assert len(sheet) == 100 and sheet.computed, [line for line in sheet if not line.computed]
    return statistics.median(seconds)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=20)
    runs = parser.parse_args().runs
    text = worksheet()
    native = native_median(text, runs)
    package = package_median(text, runs)
    print(f"100-line worksheet, median of {runs} runs")
    print(f"  native C host   {native * 1e3:9.3f} ms")
    print(f"  Python package  {package * 1e3:9.3f} ms")
    print(f"  ratio           {package / native:9.3f}")


if __name__ == "__main__":
    main()
