"""texcalc: calculate TeX worksheets, convert plain text to TeX, lay out TeX.

>>> import texcalc
>>> print(texcalc.calculate("1+2=\\n\\\\frac{1}{4}="))
1+2= 3
\\frac{1}{4}= 0.25
>>> texcalc.to_tex("x^2 +1")
'x^{2}+1'

The module-level functions cover the common case; a Calculator keeps its
options and can be cancelled from another thread. Every failure is an
exception derived from TexcalcError.
"""

from __future__ import annotations

import threading
from typing import Optional, Union

from ._calculator import Calculator
from ._convert import to_tex
from ._errors import (CalculationTimeoutError, CancelledError, ClosedError, EmptyLayoutError,
                      InternalError, InvalidInputError, InvalidOptionError, LibraryError,
                      MeasureError, OutOfMemoryError, TexcalcError)
from ._layout import Label, Layout, Rule, layout
from ._native import find_library, lib
from ._options import IntegrationRule, Options, Style
from ._text import status_text
from ._worksheet import Line, LineStatus, Reason, Worksheet

__version__ = "0.2.0"

__all__ = [
    "CalculationTimeoutError", "Calculator", "CancelledError", "ClosedError",
    "EmptyLayoutError", "IntegrationRule", "InternalError", "InvalidInputError",
    "InvalidOptionError", "Label", "Layout", "Line", "LineStatus", "LibraryError",
    "MeasureError", "Options", "OutOfMemoryError", "Reason", "Rule", "Style", "TexcalcError",
    "Worksheet", "calculate", "find_library", "layout", "library_version", "status_text",
    "to_tex",
]

# Each thread keeps one calculator for calculate(): creating one costs more
# than a short calculation, and a calculator may serve one thread only.
_per_thread = threading.local()


def calculate(text: str, *, digits: int = 10, large_exponent: int = 15,
              small_exponent: int = 10, napier_e: bool = True, keep_definitions: bool = True,
              integration_rule: Union[IntegrationRule, str] = IntegrationRule.SIMPSON,
              integration_steps: int = 1000, mark_approximate: bool = True,
              style: Union[Style, str] = Style.STANDARD,
              timeout: Optional[float] = None) -> Worksheet:
    """Calculates a worksheet of TeX lines with the given options (see
    Options) and returns its Worksheet. `timeout` in seconds cancels it
    with CalculationTimeoutError.

    >>> sheet = calculate(r"\\frac{1}{3}=", digits=4)
    >>> str(sheet)
    '\\\\frac{1}{3}= 0.3333'
    >>> sheet[0].status
    <LineStatus.COMPUTED: 0>
    """
    options = Options(digits=digits, large_exponent=large_exponent,
                      small_exponent=small_exponent, napier_e=napier_e,
                      keep_definitions=keep_definitions, integration_rule=integration_rule,
                      integration_steps=integration_steps, mark_approximate=mark_approximate,
                      style=style)
    calculator = getattr(_per_thread, "calculator", None)
    if calculator is None:
        calculator = _per_thread.calculator = Calculator()
    if calculator.options != options:
        calculator.configure(options)
    return calculator.calculate(text, timeout=timeout)


def library_version() -> str:
    """The version of the loaded shared library, "MAJOR.MINOR.PATCH"."""
    return lib().texcalc_version().decode("ascii")
