"""Finding and loading the shared library."""

from __future__ import annotations

import os
import subprocess
import sys
from pathlib import Path

import texcalc


def _run(code: str, library: str) -> subprocess.CompletedProcess:
    """Runs `code` in a fresh interpreter (the library loads once a process)."""
    env = dict(os.environ, TEXCALC_LIBRARY=library)
    return subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True,
                          timeout=60)


def test_the_installed_package_carries_its_library():
    path = Path(texcalc.find_library())
    assert path.parent == Path(texcalc.__file__).parent
    assert texcalc.library_version() == texcalc.__version__


def test_texcalc_library_names_the_library_to_load(tmp_path):
    copy = tmp_path / "libtexcalc-copy.so"
    copy.write_bytes(Path(texcalc.find_library()).read_bytes())
    done = _run("import texcalc; print(texcalc.find_library()); print(texcalc.to_tex('a/b'))",
                str(copy))
    assert done.stdout.split("\n")[:2] == [str(copy), "\\frac{a}{b}"], done.stderr


def test_a_library_that_is_missing_or_no_texcalc_is_library_error(tmp_path):
    not_a_library = tmp_path / "libtexcalc.so"
    not_a_library.write_text("not a library")
    code = ("import texcalc\ntry:\n    texcalc.to_tex('a')\nexcept texcalc.LibraryError as e:\n"
            "    print('LibraryError', isinstance(e, OSError))\n")
    for library in (str(tmp_path / "missing.so"), str(not_a_library)):
        done = _run(code, library)
        assert done.stdout == "LibraryError True\n", done.stderr
    # Importing never needs the library.
    assert _run("import texcalc", str(tmp_path / "missing.so")).returncode == 0
