"""Shared helpers of the package's tests.

The tests import the installed package: run them from a virtual environment
where the built wheel is installed (tools/ci-python.sh). The source tree is
never on the path, so a test cannot pass against files that were not
installed.
"""

from __future__ import annotations

import ctypes
from pathlib import Path
from typing import Tuple

import pytest

import texcalc
import texcalc._native

SOURCE = Path(__file__).resolve().parent.parent / "src"


def pytest_report_header() -> str:
    return f"texcalc from {Path(texcalc.__file__).parent}, library {texcalc.find_library()}"


def pytest_configure(config: pytest.Config) -> None:
    config.addinivalue_line("markers", "requires(function): needs a function of the library")


def pytest_runtest_setup(item: pytest.Item) -> None:
    # While the library is still growing its second interface, tests of
    # services it does not export yet are skipped, naming the function.
    dll = ctypes.CDLL(texcalc.find_library())
    for marker in item.iter_markers("requires"):
        if not hasattr(dll, marker.args[0]):
            pytest.skip(f"the library has no {marker.args[0]} yet")


def pytest_sessionstart(session: pytest.Session) -> None:
    if SOURCE in Path(texcalc.__file__).resolve().parents:
        raise pytest.UsageError("texcalc was imported from the source tree, not installed")


class ClassicHost:
    """A host of the 22 DLL_* functions of the same library, unit by unit:
    what the classic style must give byte for byte, and what the converter
    gives through its first interface."""

    def __init__(self) -> None:
        self.dll = ctypes.CDLL(texcalc.find_library())
        for family in ("zodezod", "text2tex"):
            getattr(self.dll, f"DLL_{family}_Init").restype = ctypes.c_void_p
            getattr(self.dll, f"DLL_{family}_GetResultCode").restype = ctypes.c_uint32
            getattr(self.dll, f"DLL_{family}_SetCode").argtypes = [ctypes.c_uint32]

    def _feed(self, family: str, text: str) -> None:
        getattr(self.dll, f"DLL_{family}_Init")()
        data = text.encode("utf-16-le")
        set_code = getattr(self.dll, f"DLL_{family}_SetCode")
        for index in range(0, len(data), 2):
            set_code(int.from_bytes(data[index:index + 2], "little"))

    def _drain(self, family: str) -> str:
        size = getattr(self.dll, f"DLL_{family}_GetResultCodeSize")()
        code = getattr(self.dll, f"DLL_{family}_GetResultCode")
        data = b"".join(code().to_bytes(2, "little") for _ in range(size))
        return data.decode("utf-16-le")

    def calculate(self, text: str, options: Tuple[int, ...] = (10, 15, 10, 1, 1, 2, 1000, 1)
                  ) -> str:
        self._feed("zodezod", text)
        assert self.dll.DLL_zodezod_Convert(*options)
        return self._drain("zodezod")

    def to_tex(self, text: str) -> str:
        self._feed("text2tex", text)
        assert self.dll.DLL_text2tex_Convert()
        return self._drain("text2tex")


@pytest.fixture(scope="session")
def classic() -> ClassicHost:
    return ClassicHost()
