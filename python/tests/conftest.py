"""Shared helpers of the package's tests.

The tests import the installed package: run them from a virtual environment
where the built wheel is installed (tools/ci-python.sh). The source tree is
never on the path, so a test cannot pass against files that were not
installed.
"""

from __future__ import annotations

import ctypes
from pathlib import Path
from typing import Callable, List, Tuple

import pytest

import texcalc
import texcalc._native

SOURCE = Path(__file__).resolve().parent.parent / "src"


def pytest_report_header() -> str:
    return f"texcalc from {Path(texcalc.__file__).parent}, library {texcalc.find_library()}"


def pytest_sessionstart(session: pytest.Session) -> None:
    if SOURCE in Path(texcalc.__file__).resolve().parents:
        raise pytest.UsageError("texcalc was imported from the source tree, not installed")


class ClassicHost:
    """A host of the 22 DLL_* functions of the same library, unit by unit:
    what the classic style must give byte for byte, and what the converter
    gives through its first interface, and the layout of the DLL protocol."""

    def __init__(self) -> None:
        self.dll = ctypes.CDLL(texcalc.find_library())
        for family in ("zodezod", "text2tex", "tex2label"):
            getattr(self.dll, f"DLL_{family}_Init").restype = ctypes.c_void_p
            getattr(self.dll, f"DLL_{family}_SetCode").argtypes = [ctypes.c_uint32]
        for family in ("zodezod", "text2tex"):
            getattr(self.dll, f"DLL_{family}_GetResultCode").restype = ctypes.c_uint32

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

    def layout(self, tex: str, measure: Callable[[str, int, int], Tuple[int, int]]
               ) -> Tuple[Tuple[int, int], List[Tuple[str, int, int, int, int]],
                          List[Tuple[int, int, int]]]:
        """The formula's size, its labels as (text, x, y, width, height) and
        its rules as (x, y, length), measure(text, superscript depth,
        subscript depth) giving each label's size."""
        dll, number = self.dll, ctypes.c_int32
        self._feed("tex2label", tex)
        assert dll.DLL_tex2label_InitLabel()
        for index in range(dll.DLL_tex2label_GetLabelNum()):
            buffer = (ctypes.c_uint16 * 4096)()
            up, down = number(), number()
            units = dll.DLL_tex2label_GetLabelText(index, buffer, 4096, ctypes.byref(up),
                                                   ctypes.byref(down))
            text = bytes(buffer)[:2 * units].decode("utf-16-le")
            assert dll.DLL_tex2label_SetLabelSize(index, *measure(text, up.value, down.value))
        width, height = number(), number()
        assert dll.DLL_tex2label_ConstructLabel(ctypes.byref(width), ctypes.byref(height))
        labels = []
        for index in range(dll.DLL_tex2label_GetLabelNum()):
            buffer = (ctypes.c_uint16 * 4096)()
            units = dll.DLL_tex2label_GetLabelText(index, buffer, 4096, None, None)
            box = [number() for _ in range(4)]
            assert dll.DLL_tex2label_GetLabelData(index, *map(ctypes.byref, box))
            w, h, x, y = (value.value for value in box)
            labels.append((bytes(buffer)[:2 * units].decode("utf-16-le"), x, y, w, h))
        rules = []
        for index in range(dll.DLL_tex2label_GetLabelLineNum()):
            line = [number() for _ in range(3)]
            assert dll.DLL_tex2label_GetLabelLineData(index, *map(ctypes.byref, line))
            rules.append(tuple(value.value for value in line))
        return (width.value, height.value), labels, rules

    def to_tex(self, text: str) -> str:
        self._feed("text2tex", text)
        assert self.dll.DLL_text2tex_Convert()
        return self._drain("text2tex")


@pytest.fixture(scope="session")
def classic() -> ClassicHost:
    return ClassicHost()
