"""The label layout: a TeX formula split into labels that the caller
measures, then placed with the rule lines (fraction bars, root overlines)."""

from __future__ import annotations

import ctypes
import dataclasses
import math
import numbers
from typing import Callable, List, Sequence, Tuple

from . import _text
from ._errors import MeasureError
from ._native import Label as _CLabel
from ._native import Rule as _CRule
from ._native import lib

_MAX_SIZE = 2**24


@dataclasses.dataclass(frozen=True)
class Label:
    """A piece of the formula, measured and drawn as a unit.

    text: what to draw; superscript_depth, subscript_depth: the scripts
    around it (draw it smaller the deeper it is); line: the formula's line,
    from 0. command: True when the label stands for a command, its text
    the command's name without the backslash ("alpha") or its sign (√ Σ ∫ ×
    for sqrt, sum, int, times), so that a host can draw it from a symbol
    font; False for text as typed. x, y: its top-left corner; width,
    height: its size as placed (the signs of roots, sums and integrals grow
    with what they hold). As handed to the measuring function, before the
    layout is made, all four are 0.
    """

    text: str
    superscript_depth: int
    subscript_depth: int
    line: int
    command: bool = False
    x: int = 0
    y: int = 0
    width: int = 0
    height: int = 0

    @property
    def box(self) -> Tuple[int, int, int, int]:
        """(x, y, width, height)."""
        return (self.x, self.y, self.width, self.height)


@dataclasses.dataclass(frozen=True)
class Rule:
    """A horizontal rule line from (x, y) to (x + length, y)."""

    x: int
    y: int
    length: int


@dataclasses.dataclass(frozen=True)
class Layout:
    """The placed labels and rule lines of a formula of width x height."""

    labels: Tuple[Label, ...]
    rules: Tuple[Rule, ...]
    width: int
    height: int

    @property
    def box(self) -> Tuple[int, int, int, int]:
        """(0, 0, width, height), the box of the whole formula."""
        return (0, 0, self.width, self.height)


Measure = Callable[[Label], Sequence[float]]


def layout(tex: str, measure: Measure) -> Layout:
    """Lays out a TeX formula. `measure(label)` is called once per label, in
    order, and returns its (width, height) in the caller's units, the
    baseline lying at height / 2 from the top; floats are rounded up.
    An exception in `measure` becomes MeasureError (its cause); a formula
    with no label is EmptyLayoutError.

    >>> result = layout(r"\\frac{1}{2}", lambda label: (10, 20))
    >>> [label.text for label in result.labels], len(result.rules)
    (['1', '2'], 1)
    """
    data = _text.encode(tex, "tex")
    native = lib()
    handle = ctypes.c_void_p()
    _text.check(native.texcalc_layout_create(data, len(data), ctypes.byref(handle)),
                "splitting TeX into labels")
    try:
        for index, label in enumerate(_labels(handle)):
            width, height = _measured(measure, label, index)
            status = native.texcalc_layout_set_size(handle, index, width, height)
            _text.check(status, f"setting the size of label {index}")
        width, height = ctypes.c_int32(), ctypes.c_int32()
        _text.check(native.texcalc_layout_construct(handle, ctypes.byref(width),
                                                    ctypes.byref(height)), "laying out")
        return Layout(tuple(_labels(handle)), tuple(_rules(handle)), width.value, height.value)
    finally:
        native.texcalc_layout_free(handle)


def _labels(handle: ctypes.c_void_p) -> List[Label]:
    native = lib()
    return [Label(_text.decode(raw.text or 0, raw.length), raw.superscript_depth,
                  raw.subscript_depth, raw.line, bool(raw.command), raw.x, raw.y, raw.width,
                  raw.height)
            for raw in _text.read_all(handle, native.texcalc_layout_label_count,
                                      native.texcalc_layout_label, _CLabel, "label")]


def _rules(handle: ctypes.c_void_p) -> List[Rule]:
    native = lib()
    return [Rule(raw.x, raw.y, raw.length)
            for raw in _text.read_all(handle, native.texcalc_layout_rule_count,
                                      native.texcalc_layout_rule, _CRule, "rule")]


def _measured(measure: Measure, label: Label, index: int) -> Tuple[int, int]:
    """The size `measure` gives a label, as two integers in range."""
    try:
        size = measure(dataclasses.replace(label, x=0, y=0, width=0, height=0))
    except Exception as error:
        raise MeasureError(f"measuring label {index} ({label.text!r}) raised "
                           f"{type(error).__name__}: {error}") from error
    try:
        width, height = size
        width, height = _whole(width), _whole(height)
    except (TypeError, ValueError, OverflowError):
        raise MeasureError(f"measuring label {index} ({label.text!r}) gave {size!r}, "
                           "not (width, height)") from None
    if not (0 <= width < _MAX_SIZE and 0 <= height < _MAX_SIZE):
        raise MeasureError(f"measuring label {index} ({label.text!r}) gave {size!r}; sizes "
                           f"lie from 0 below {_MAX_SIZE}")
    return width, height


def _whole(value: object) -> int:
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(value)
    if isinstance(value, numbers.Integral):
        return int(value)
    return math.ceil(value)  # ValueError for nan, OverflowError for inf
