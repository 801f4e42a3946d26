"""Ctrl-C for calculations in the main thread."""

from __future__ import annotations

import signal
import threading
from typing import Any, List

from ._native import PROGRESS_FN, lib


def calculate_interruptibly(handle: int, data: bytes) -> int:
    """texcalc_calculate, so that Ctrl-C (a notebook's interrupt) stops it.

    Python runs signal handlers in the main thread between bytecodes, never
    inside a call into the library. So while the main thread calculates
    under Python's own SIGINT handler, a handler of ours notes the signal,
    and a progress callback, which the library calls at least every 50 ms,
    lets it run (entering Python code runs pending handlers) and stops the
    calculation once it has. KeyboardInterrupt is raised after the call,
    as Python would.
    """
    native = lib()
    if (threading.current_thread() is not threading.main_thread()
            or signal.getsignal(signal.SIGINT) is not signal.default_int_handler):
        return native.texcalc_calculate(handle, data, len(data))
    interrupted: List[bool] = []

    def note(signum: int, frame: Any) -> None:
        interrupted.append(True)

    def progress(user_data: Any, done: int, total: int) -> int:
        return int(bool(interrupted))

    callback = PROGRESS_FN(progress)
    signal.signal(signal.SIGINT, note)
    try:
        native.texcalc_calculator_set_progress(handle, callback, None)
        try:
            status = native.texcalc_calculate(handle, data, len(data))
        finally:
            native.texcalc_calculator_set_progress(handle, PROGRESS_FN(), None)
    finally:
        signal.signal(signal.SIGINT, signal.default_int_handler)
    if interrupted:
        raise KeyboardInterrupt
    return status
