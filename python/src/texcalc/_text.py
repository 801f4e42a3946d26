"""Text across the C boundary: Python strings to UTF-8 and back, byte
offsets into the UTF-8 to indices of the Python string, and status codes to
exceptions."""

from __future__ import annotations

import ctypes
from typing import Any, Callable, Dict, Iterable, List, NoReturn, Type, TypeVar

from . import _errors
from ._native import lib

T = TypeVar("T")

OK = 0
NULL_ARGUMENT = 1
INVALID_UTF8 = 2
INVALID_ARGUMENT = 3
OUT_OF_RANGE = 4
OUT_OF_MEMORY = 5
CANCELLED = 6
WRONG_ORDER = 7
EMPTY = 8
CALLBACK = 9
INTERNAL = 10

_EXCEPTIONS = {
    INVALID_UTF8: _errors.InvalidInputError,
    INVALID_ARGUMENT: _errors.InvalidOptionError,
    OUT_OF_MEMORY: _errors.OutOfMemoryError,
    CANCELLED: _errors.CancelledError,
    EMPTY: _errors.EmptyLayoutError,
    CALLBACK: _errors.MeasureError,
}

# The bytes that start a UTF-8 sequence (all but 10xxxxxx).
_LEADING_BYTES = bytes(b for b in range(256) if b & 0xC0 != 0x80)


def status_text(status: int) -> str:
    """The library's English text for a status code.

    >>> status_text(0)
    'ok'
    """
    return lib().texcalc_status_text(status).decode("utf-8")


def raise_status(status: int, what: str) -> NoReturn:
    exception = _EXCEPTIONS.get(status, _errors.InternalError)
    raise exception(f"{what}: {status_text(status)}", status)


def check(status: int, what: str) -> None:
    """Raises the exception of a status other than OK."""
    if status != OK:
        raise_status(status, what)


def read_all(handle: Any, count: Callable[..., int], item: Callable[..., int],
             struct: Type[T], what: str) -> List[T]:
    """Every item of a handle's list: `count(handle, &n)`, then
    `item(handle, index, &struct)` for each index below n."""
    total = ctypes.c_size_t()
    check(count(handle, ctypes.byref(total)), f"counting {what}s")
    items = []
    for index in range(total.value):
        raw = struct()
        check(item(handle, index, ctypes.byref(raw)), f"reading {what} {index}")
        items.append(raw)
    return items


def encode(text: str, what: str = "text") -> bytes:
    """The UTF-8 of `text`; InvalidInputError for a lone surrogate."""
    if not isinstance(text, str):
        raise TypeError(f"{what} must be str, not {type(text).__name__}")
    try:
        return text.encode("utf-8")
    except UnicodeEncodeError as error:
        raise _errors.InvalidInputError(
            f"{what} holds a lone surrogate U+{ord(text[error.start]):04X} at index "
            f"{error.start}, which is not a character", INVALID_UTF8, error.start) from None


def decode(address: int, length: int) -> str:
    """The string of `length` UTF-8 bytes at `address` (null with 0 is empty)."""
    if length == 0:
        return ""
    data = ctypes.string_at(address, length)
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError as error:
        raise _errors.InternalError(f"the library returned text that is not UTF-8: {error}",
                                    INTERNAL) from None


def string_indices(data: bytes, offsets: Iterable[int]) -> Dict[int, int]:
    """Maps byte offsets into the UTF-8 `data` to indices into its string.

    An offset inside a character's sequence counts as the end of that
    character, one past the data as its end. One pass serves all offsets.
    """
    wanted = sorted(set(offsets))
    if data.isascii():
        return {offset: min(offset, len(data)) for offset in wanted}
    indices = {}
    done_bytes = done_chars = 0
    for offset in wanted:
        end = min(offset, len(data))
        # Characters between the last offset and this one: their leading bytes.
        piece = data[done_bytes:end]
        done_chars += len(piece) - len(piece.translate(None, _LEADING_BYTES))
        done_bytes = end
        indices[offset] = done_chars
    return indices
