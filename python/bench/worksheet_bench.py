"""A 100-line worksheet through the installed package beside a native C host
of the same library, in alternating rounds; prints both medians and their
ratio, and the same for 100 lines that cost the library little, where what
the package itself adds shows.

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
        "3 × a_{{{j}}} + {i}^{{2}} =",
        "\\sqrt{{{i}}} + \\sin{{{i}°}} =",
        "\\int_{{0}}^{{1}}{{x^{{{i}}}}}{{dx}} =",
        "\\sum_{{k=1}}^{{{i}}}{{k}} =",
    ]
    return "\n".join(kinds[(i - 1) % len(kinds)].format(i=i, j=i - 1) for i in range(1, lines + 1))


class NativeHost:
    """native_host.c, compiled once against the library, run each round."""

    def __init__(self, folder: str) -> None:
        library = Path(os.environ.get("TEXCALC_LIBRARY", ROOT / "build" / "libtexcalc.so"))
        self.path = Path(folder) / "native_host"
        subprocess.run(["cc", "-O2", "-I", str(ROOT / "interface"), str(HERE / "native_host.c"),
                        "-o", str(self.path), str(library), f"-Wl,-rpath,{library.parent}"],
                       check=True)

    def seconds(self, text: str) -> float:
        # The median of a few runs in one process leaves out its cold first run.
        done = subprocess.run([str(self.path), "5"], input=text.encode(), check=True,
                              capture_output=True)
        return float(done.stdout)


def package_seconds(calc: texcalc.Calculator, text: str) -> float:
    start = time.perf_counter()
    sheet = calc.calculate(text)
    seconds = time.perf_counter() - start
    assert len(sheet) == 100 and sheet.computed, [line for line in sheet if line.reason]
    return seconds


def compare(name: str, text: str, runs: int, host: NativeHost, calc: texcalc.Calculator) -> None:
    native, package = [], []
    # Alternating rounds, so that both sides see the same machine load.
    for _ in range(runs):
        native.append(host.seconds(text))
        package.append(package_seconds(calc, text))
    native_median, package_median = statistics.median(native), statistics.median(package)
    print(f"{name}, median of {runs} runs")
    print(f"  native C host   {native_median * 1e3:9.3f} ms")
    print(f"  Python package  {package_median * 1e3:9.3f} ms")
    print(f"  ratio           {package_median / native_median:9.3f}")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=20)
    runs = parser.parse_args().runs
    with tempfile.TemporaryDirectory() as folder, texcalc.Calculator() as calc:
        host = NativeHost(folder)
        compare("100-line worksheet", worksheet(), runs, host, calc)
        # Lines that cost the library little show what the package adds.
        short = "\n".join(f"{i} + 1 =" for i in range(100))
        compare("100 short lines", short, runs, host, calc)


if __name__ == "__main__":
    main()
