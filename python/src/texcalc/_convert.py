"""The text-to-TeX converter."""

from __future__ import annotations

import ctypes

from . import _text
from ._native import lib


def to_tex(text: str) -> str:
    """Converts formulas typed as plain text to TeX, line by line (lines
    separated by "\\n", "\\r\\n" or "\\r", joined by "\\n"). Any thread.

    >>> to_tex("a/b")
    '\\\\frac{a}{b}'
    """
    data = _text.encode(text)
    native = lib()
    tex, length = ctypes.c_void_p(), ctypes.c_size_t()
    status = native.texcalc_to_tex(data, len(data), ctypes.byref(tex), ctypes.byref(length))
    try:
        _text.check(status, "converting to TeX")
        return _text.decode(tex.value or 0, length.value)
    finally:
        native.texcalc_free(tex)
