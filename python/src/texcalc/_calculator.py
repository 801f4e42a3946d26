"""The calculator: one handle of the library with its options.

A Calculator runs one calculation at a time (further calls from other
threads wait their turn); different Calculators run in parallel, because
ctypes releases the interpreter lock during the call and the library shares
nothing between handles.

Cancelling: the library's cancel stops the calculation running on the
handle, but a cancel that arrives just before the calculation has begun
inside the library is lost. cancel() therefore repeats it every couple of
milliseconds until the calculation it was aimed at has ended; the timeout
runs the same cancel from a timer thread.
"""

from __future__ import annotations

import ctypes
import enum
import threading
import weakref
from typing import Any, List, Optional

from . import _text
from ._errors import CalculationTimeoutError, CancelledError, ClosedError, InvalidOptionError
from ._native import Line as _CLine
from ._native import Options as _COptions
from ._interrupt import calculate_interruptibly
from ._native import lib
from ._options import OPTION_NAMES, Options
from ._worksheet import Line, LineStatus, Reason, Worksheet

_CANCEL_RETRY_SECONDS = 0.002


class Calculator:
    """A calculator that keeps its options between calculations.

    >>> with Calculator(digits=3) as calc:
    ...     print(calc.calculate(r"\\frac{1}{3}="))
    \\frac{1}{3}= 0.333
    """

    def __init__(self, options: Optional[Options] = None, **changes: Any) -> None:
        """Creates a calculator with `options` (the defaults when None) and
        then the named changes, e.g. Calculator(digits=4, style="classic")."""
        handle = ctypes.c_void_p()
        _text.check(lib().texcalc_calculator_create(ctypes.byref(handle)), "creating a calculator")
        self._handle: Optional[int] = handle.value
        self._finalizer = weakref.finalize(self, lib().texcalc_calculator_free, handle.value)
        # Not at exit: a daemon thread may still be calculating on the handle
        # then, and the process frees everything anyway.
        self._finalizer.atexit = False
        self._calculating = threading.Lock()      # one calculation at a time
        self._state = threading.Condition()       # guards _handle and _running
        self._running = 0                         # number of the running calculation, 0: none
        self._count = 0
        self._options = Options()
        self.configure(options or Options(), **changes)

    # ----- lifetime -----

    def close(self) -> None:
        """Frees the library's calculator, after a running calculation ends.
        Closing twice is allowed; any other use afterwards is ClosedError."""
        with self._calculating, self._state:
            self._handle = None
            self._finalizer()

    def __enter__(self) -> "Calculator":
        return self

    def __exit__(self, *exc_info: object) -> None:
        self.close()

    @property
    def closed(self) -> bool:
        return self._handle is None

    def _live_handle(self) -> int:
        if self._handle is None:
            raise ClosedError("the calculator is closed")
        return self._handle

    # ----- options -----

    @property
    def options(self) -> Options:
        """The options in force, as an Options object."""
        return self._options

    def configure(self, options: Optional[Options] = None, **changes: Any) -> None:
        """Sets the options: `options` as a whole (the current ones when None)
        with the named changes. Nothing changes when one is invalid
        (InvalidOptionError).

        >>> calc = Calculator()
        >>> calc.configure(digits=2, integration_rule="trapezoid")
        >>> calc.options.digits, calc.options.integration_rule.name
        (2, 'TRAPEZOID')
        """
        wanted = (options or self._options).replace(**changes)
        with self._calculating:
            handle = self._live_handle()
            status = lib().texcalc_calculator_set_options(handle, ctypes.byref(wanted.to_c()))
            if status == _text.INVALID_ARGUMENT:
                raise self._option_error(wanted)
            _text.check(status, "setting options")
            self._options = wanted

    def _option_error(self, wanted: Options) -> InvalidOptionError:
        """Names the option the library refused, trying each change alone
        on top of the defaults."""
        for name in OPTION_NAMES:
            if getattr(wanted, name) == getattr(Options(), name):
                continue
            alone = Options().replace(**{name: getattr(wanted, name)})
            probe = ctypes.byref(alone.to_c())
            if lib().texcalc_calculator_set_options(self._live_handle(), probe) != _text.OK:
                lib().texcalc_calculator_set_options(self._live_handle(),
                                                     ctypes.byref(self._options.to_c()))
                return InvalidOptionError(f"option {name}={_shown(getattr(wanted, name))} is "
                                          "outside the range this library accepts",
                                          _text.INVALID_ARGUMENT, name)
        lib().texcalc_calculator_set_options(self._live_handle(),
                                             ctypes.byref(self._options.to_c()))
        return InvalidOptionError("these options together are outside their range",
                                  _text.INVALID_ARGUMENT)

    def library_options(self) -> Options:
        """The options as the library reports them (the same as `options`)."""
        with self._calculating:
            options = _COptions()
            options.size = ctypes.sizeof(options)
            _text.check(lib().texcalc_calculator_get_options(self._live_handle(),
                                                             ctypes.byref(options)),
                        "reading options")
            return Options.from_c(options)

    # ----- calculating -----

    def calculate(self, text: str, *, timeout: Optional[float] = None) -> Worksheet:
        """Calculates a worksheet: lines separated by "\\n", "\\r\\n" or "\\r"
        that see each other's definitions. Text of any length and any
        characters; a lone surrogate is InvalidInputError.

        timeout: seconds after which the calculation is cancelled
        (CalculationTimeoutError); None waits for its end.
        cancel() from another thread stops it with CancelledError.

        >>> calc = Calculator()
        >>> sheet = calc.calculate("x = 2\\ny + x =")
        >>> [(line.status.name, line.reason_text) for line in sheet]
        [('AS_TYPED', ''), ('NOT_COMPUTED', 'y has no value')]
        """
        data = _text.encode(text)
        if timeout is not None and not timeout >= 0:
            raise ValueError(f"timeout must be None or at least 0, not {timeout!r}")
        with self._calculating:
            handle = self._live_handle()
            status, timed_out = self._run(handle, data, timeout)
            if status == _text.CANCELLED:
                if timed_out:
                    raise CalculationTimeoutError(
                        f"the calculation took longer than {timeout} s", status)
                raise CancelledError("the calculation was cancelled", status)
            _text.check(status, "calculating")
            return self._worksheet(handle, text, data)

    def _run(self, handle: int, data: bytes, timeout: Optional[float]) -> "tuple[int, bool]":
        """Runs the library's calculation, with a timer thread for a timeout."""
        with self._state:
            self._count += 1
            self._running = number = self._count
        timer: Optional[threading.Timer] = None
        timed_out: List[bool] = []
        if timeout is not None:
            def expire() -> None:
                timed_out.append(True)
                self._cancel(number)
            timer = threading.Timer(timeout, expire)
            timer.daemon = True
            timer.start()
        try:
            status = calculate_interruptibly(handle, data)
        finally:
            with self._state:
                self._running = 0
                self._state.notify_all()
            if timer is not None:
                timer.cancel()
        return status, bool(timed_out)

    def cancel(self) -> None:
        """Stops the calculation running on this calculator, if any: it
        raises CancelledError in its thread. Any thread may call it; it
        returns once that calculation has ended (within milliseconds). A
        cancel while nothing runs has no effect on later calculations."""
        with self._state:
            number = self._running
        if number:
            self._cancel(number)

    def _cancel(self, number: int) -> None:
        with self._state:
            while self._running == number and self._handle is not None:
                lib().texcalc_calculator_cancel(self._handle)
                self._state.wait(_CANCEL_RETRY_SECONDS)

    def _worksheet(self, handle: int, text: str, data: bytes) -> Worksheet:
        """Reads the result and the lines of the last calculation."""
        native = lib()
        address, length = ctypes.c_void_p(), ctypes.c_size_t()
        _text.check(native.texcalc_calculator_result(handle, ctypes.byref(address),
                                                     ctypes.byref(length)), "reading the result")
        output = _text.decode(address.value or 0, length.value)
        raw = [(_text.decode(line.text or 0, line.length), line.status, line.reason,
                (line.reason_text or b"").decode("utf-8", "replace"), line.input_start,
                line.input_end, line.reason_start, line.reason_end)
               for line in _text.read_all(handle, native.texcalc_calculator_line_count,
                                          native.texcalc_calculator_line, _CLine, "line")]
        happened = ctypes.c_int32()
        _text.check(native.texcalc_calculator_self_substitution(handle, ctypes.byref(happened)),
                    "reading self-substitution")
        return Worksheet(text, output, _lines(text, data, raw), bool(happened.value))


def _shown(value: Any) -> str:
    """An option's value as a caller would write it: "standard", not
    <Style.STANDARD: 0>."""
    if isinstance(value, enum.Enum):
        return repr(value.name.lower())
    return repr(value)


def _lines(text: str, data: bytes, raw: List[tuple]) -> List[Line]:
    """Line objects with their byte spans turned into string indices."""
    index = _text.string_indices(data, (offset for entry in raw for offset in entry[4:]))
    lines = []
    for output, status, reason, reason_text, start, end, reason_start, reason_end in raw:
        span = (index[start], index[end])
        lines.append(Line(output, LineStatus(status), Reason(reason), reason_text, span,
                          (index[reason_start], index[reason_end]), text[span[0]:span[1]]))
    return lines
