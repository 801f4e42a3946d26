"""The exceptions of the package. Every failure of the library becomes one of
these; each also derives from the built-in exception a caller would expect
(ValueError for unusable input, MemoryError, TimeoutError, OSError)."""

from __future__ import annotations

from typing import Optional


class TexcalcError(Exception):
    """Base of every texcalc exception. `status` is the library's status
    code when the library reported the failure, else None."""

    def __init__(self, message: str, status: Optional[int] = None) -> None:
        super().__init__(message)
        self.status = status


class InvalidInputError(TexcalcError, ValueError):
    """The text cannot be handed to the library: it holds a lone surrogate
    (not a character, so not encodable as UTF-8). `position` is the index
    of the first offending character in the text, when known."""

    def __init__(self, message: str, status: Optional[int] = None,
                 position: Optional[int] = None) -> None:
        super().__init__(message, status)
        self.position = position


class InvalidOptionError(TexcalcError, ValueError):
    """An option has the wrong type or lies outside its range; no option
    changed. `option` names it when known."""

    def __init__(self, message: str, status: Optional[int] = None,
                 option: Optional[str] = None) -> None:
        super().__init__(message, status)
        self.option = option


class CancelledError(TexcalcError):
    """The calculation was stopped by Calculator.cancel() before its end."""


class CalculationTimeoutError(CancelledError, TimeoutError):
    """The calculation was stopped because its timeout ran out."""


class EmptyLayoutError(TexcalcError, ValueError):
    """The TeX text has nothing to lay out (no label)."""


class MeasureError(TexcalcError):
    """The measuring function raised (the exception is the __cause__) or
    returned something other than a size of two numbers from 0 below 2**24."""


class ClosedError(TexcalcError, ValueError):
    """The calculator was closed."""


class LibraryError(TexcalcError, OSError):
    """The shared library is missing, cannot be loaded or is too old."""


class OutOfMemoryError(TexcalcError, MemoryError):
    """The library ran out of memory; the calculator is as it was."""


class InternalError(TexcalcError):
    """The library reported a fault of its own or of this package."""
