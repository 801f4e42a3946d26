"""Calculators in parallel threads, cancelling from another thread, timeouts."""

from __future__ import annotations

import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

import pytest

import texcalc

WORKSHEET = "\n".join([
    "a = \\frac{1}{7}",
    "b = e^{a}",
    "\\sqrt{b} + \\sin{a}=",
    "\\int_{0}^{a}{x^2}{dx}=",
    "\\sum_{i=1}^{50}{\\frac{1}{i}}=",
    "10^{20} \\cdot b=",
])
OPTIONS = [texcalc.Options(digits=d, napier_e=d % 2 == 0, integration_steps=50 * d,
                           large_exponent=5 + d) for d in range(1, 9)]
# Never ends in a test's time: about a minute at each 100000 steps.
ENDLESS = "\\int_{0}^{1}{\\sin{x}}{dx}="
ENDLESS_STEPS = 10**7


def _calculate(options: texcalc.Options) -> str:
    with texcalc.Calculator(options) as calc:
        return str(calc.calculate(WORKSHEET))


def test_threads_with_different_options_give_the_serial_results():
    serial = [_calculate(options) for options in OPTIONS]
    assert len(set(serial)) == len(OPTIONS)
    with ThreadPoolExecutor(max_workers=len(OPTIONS)) as pool:
        for _ in range(3):
            assert list(pool.map(_calculate, OPTIONS)) == serial


def test_module_function_serves_each_thread_with_its_own_options():
    expected = {digits: str(texcalc.calculate("\\frac{2}{3}=", digits=digits))
                for digits in range(1, 9)}

    def run(digits: int) -> bool:
        return all(str(texcalc.calculate("\\frac{2}{3}=", digits=digits)) == expected[digits]
                   for _ in range(20))

    with ThreadPoolExecutor(max_workers=8) as pool:
        assert all(pool.map(run, range(1, 9)))


def test_cancel_from_another_thread_stops_the_calculation():
    with texcalc.Calculator(integration_steps=ENDLESS_STEPS) as calc:
        timer = threading.Timer(0.05, calc.cancel)
        timer.start()
        started = time.monotonic()
        with pytest.raises(texcalc.CancelledError) as raised:
            calc.calculate(ENDLESS)
        assert time.monotonic() - started < 5
        assert not isinstance(raised.value, texcalc.CalculationTimeoutError)
        timer.join()
        # The calculator is as it was, and an earlier cancel does not carry over.
        calc.configure(integration_steps=1000)
        calc.cancel()
        assert "0.4596976941" in str(calc.calculate(ENDLESS))


def test_cancel_only_stops_its_own_calculator():
    with texcalc.Calculator(integration_steps=ENDLESS_STEPS) as slow, texcalc.Calculator() as other:
        worker = threading.Thread(target=lambda: pytest.raises(texcalc.CancelledError,
                                                               slow.calculate, ENDLESS))
        worker.start()
        assert "3" in str(other.calculate("1+2="))
        slow.cancel()
        worker.join()


def test_timeout_stops_a_long_calculation():
    with texcalc.Calculator(integration_steps=ENDLESS_STEPS) as calc:
        started = time.monotonic()
        with pytest.raises(texcalc.CalculationTimeoutError):
            calc.calculate(ENDLESS, timeout=0.05)
        assert time.monotonic() - started < 5
        assert "3" in str(calc.calculate("1+2=", timeout=10))
    with pytest.raises(TimeoutError):
        texcalc.calculate(ENDLESS, integration_steps=ENDLESS_STEPS, timeout=0)


def test_a_timeout_must_be_a_time():
    with pytest.raises(ValueError):
        texcalc.calculate("1+2=", timeout=-1)
    with pytest.raises(ValueError):
        texcalc.calculate("1+2=", timeout=float("nan"))


def test_ctrl_c_stops_a_calculation_in_the_main_thread():
    # In a fresh interpreter, whose main thread is free to take the signal.
    code = f"""
import os, signal, threading, time
import texcalc
calc = texcalc.Calculator(integration_steps={ENDLESS_STEPS})
threading.Timer(0.1, os.kill, (os.getpid(), signal.SIGINT)).start()
started = time.monotonic()
try:
    calc.calculate({ENDLESS!r})
except KeyboardInterrupt:
    print("interrupted", time.monotonic() - started < 5)
print(signal.getsignal(signal.SIGINT) is signal.default_int_handler)
threading.Thread(target=lambda: print(calc.calculate("1+2="))).start()
"""
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          timeout=60)
    assert done.stdout.split("\n")[:3] == ["interrupted True", "True", "1+2= 3"], done.stderr


def test_the_interpreter_exits_cleanly_while_a_daemon_thread_calculates():
    code = f"""
import threading, time
import texcalc
calc = texcalc.Calculator(integration_steps={ENDLESS_STEPS})
threading.Thread(target=calc.calculate, args=({ENDLESS!r},), daemon=True).start()
time.sleep(0.1)
"""
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          timeout=60)
    assert done.returncode == 0, done.stderr
