"""Loading the texcalc shared library and declaring its C functions.

The library is found, in this order: the file named by the environment
variable TEXCALC_LIBRARY, the copy bundled inside this package, and the
system's own library search (libtexcalc). It is loaded once, on first use,
so that importing the package never fails for want of it.

ctypes releases the interpreter lock around every call into a CDLL, so
calculations on different handles run in parallel from Python threads.
"""

from __future__ import annotations

import ctypes
import ctypes.util
import os
import sys
import threading
from ctypes import (POINTER, Structure, c_char_p, c_int, c_int32, c_size_t, c_uint32, c_uint64,
                    c_void_p)
from pathlib import Path
from typing import Optional

from ._errors import LibraryError

# The oldest library this package works with, as texcalc_version_number gives
# it, and the first one it does not know (a new major version).
OLDEST_VERSION = 200
NEXT_MAJOR = 10000


class Options(Structure):
    _fields_ = [
        ("size", c_uint32),
        ("fraction_digits", c_int32),
        ("large_exponent", c_int32),
        ("small_exponent", c_int32),
        ("napier_e", c_int32),
        ("keep_definitions", c_int32),
        ("integration_rule", c_int32),
        ("integration_steps", c_int32),
        ("mark_approximate", c_int32),
        ("style", c_int32),
        ("reserved", c_int32 * 8),
    ]


# Text pointers are c_void_p, not c_char_p: text may hold zero bytes, so it
# is always read with its explicit length.
class Line(Structure):
    _fields_ = [
        ("text", c_void_p),
        ("length", c_size_t),
        ("input_start", c_size_t),
        ("input_end", c_size_t),
        ("status", c_int32),
        ("reason", c_int32),
        ("reason_text", c_char_p),
        ("reason_start", c_size_t),
        ("reason_end", c_size_t),
    ]


class Label(Structure):
    _fields_ = [
        ("text", c_void_p),
        ("length", c_size_t),
        ("superscript_depth", c_int32),
        ("subscript_depth", c_int32),
        ("line", c_int32),
        ("command", c_int32),
        ("width", c_int32),
        ("height", c_int32),
        ("x", c_int32),
        ("y", c_int32),
    ]


class Rule(Structure):
    _fields_ = [("x", c_int32), ("y", c_int32), ("length", c_int32)]


PROGRESS_FN = ctypes.CFUNCTYPE(c_int, c_void_p, c_uint64, c_uint64)

# name: (result type, argument types)
_PROTOTYPES = {
    "texcalc_version_number": (c_int32, []),
    "texcalc_version": (c_char_p, []),
    "texcalc_status_text": (c_char_p, [c_int32]),
    "texcalc_free": (None, [c_void_p]),
    "texcalc_options_default": (None, [POINTER(Options)]),
    "texcalc_calculator_create": (c_int, [POINTER(c_void_p)]),
    "texcalc_calculator_free": (None, [c_void_p]),
    "texcalc_calculator_set_options": (c_int, [c_void_p, POINTER(Options)]),
    "texcalc_calculator_get_options": (c_int, [c_void_p, POINTER(Options)]),
    "texcalc_calculator_set_progress": (c_int, [c_void_p, PROGRESS_FN, c_void_p]),
    "texcalc_calculate": (c_int, [c_void_p, c_char_p, c_size_t]),
    "texcalc_calculator_result": (c_int, [c_void_p, POINTER(c_void_p), POINTER(c_size_t)]),
    "texcalc_calculator_line_count": (c_int, [c_void_p, POINTER(c_size_t)]),
    "texcalc_calculator_line": (c_int, [c_void_p, c_size_t, POINTER(Line)]),
    "texcalc_calculator_self_substitution": (c_int, [c_void_p, POINTER(c_int32)]),
    "texcalc_calculator_cancel": (None, [c_void_p]),
    "texcalc_to_tex": (c_int, [c_char_p, c_size_t, POINTER(c_void_p), POINTER(c_size_t)]),
    "texcalc_layout_create": (c_int, [c_char_p, c_size_t, POINTER(c_void_p)]),
    "texcalc_layout_free": (None, [c_void_p]),
    "texcalc_layout_label_count": (c_int, [c_void_p, POINTER(c_size_t)]),
    "texcalc_layout_label": (c_int, [c_void_p, c_size_t, POINTER(Label)]),
    "texcalc_layout_set_size": (c_int, [c_void_p, c_size_t, c_int32, c_int32]),
    "texcalc_layout_construct": (c_int, [c_void_p, POINTER(c_int32), POINTER(c_int32)]),
    "texcalc_layout_rule_count": (c_int, [c_void_p, POINTER(c_size_t)]),
    "texcalc_layout_rule": (c_int, [c_void_p, c_size_t, POINTER(Rule)]),
}


class Library:
    """The loaded library. A function it does not export raises
    LibraryError when the package first needs it, naming the function."""

    def __init__(self, path: str) -> None:
        try:
            self._dll = ctypes.CDLL(path)
        except OSError as error:
            raise LibraryError(f"cannot load the texcalc library {path}: {error}") from None
        self.path = path
        version = self.texcalc_version_number()
        if not OLDEST_VERSION <= version < NEXT_MAJOR:
            raise LibraryError(f"the texcalc library {path} has version {version}; "
                               f"this package needs 0.2 or a later 0.x")

    def __getattr__(self, name: str):
        if name not in _PROTOTYPES:
            raise AttributeError(name)
        try:
            function = getattr(self._dll, name)
        except AttributeError:
            raise LibraryError(f"the texcalc library {self.path} has no function {name}; "
                               "it is older than this package") from None
        function.restype, function.argtypes = _PROTOTYPES[name]
        setattr(self, name, function)
        return function


def _library_file_name() -> str:
    if sys.platform.startswith("win"):
        return "texcalc.dll"
    if sys.platform == "darwin":
        return "libtexcalc.dylib"
    return "libtexcalc.so"


def find_library() -> str:
    """The path of the library that will be loaded, without loading it."""
    chosen = os.environ.get("TEXCALC_LIBRARY")
    if chosen:
        if not Path(chosen).is_file():
            raise LibraryError(f"TEXCALC_LIBRARY names {chosen}, which is not a file")
        return chosen
    bundled = Path(__file__).with_name(_library_file_name())
    if bundled.is_file():
        return str(bundled)
    found = ctypes.util.find_library("texcalc")
    if found:
        return found
    raise LibraryError("the texcalc library was not found: it is not bundled in this package "
                       "and not installed; set TEXCALC_LIBRARY to the path of libtexcalc.so")


_lock = threading.Lock()
_library: Optional[Library] = None


def lib() -> Library:
    """The library, loaded on the first call."""
    global _library
    if _library is None:
        with _lock:
            if _library is None:
                _library = Library(find_library())
    return _library
