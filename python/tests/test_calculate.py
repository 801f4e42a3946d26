"""Calculating worksheets: outputs, line statuses and reasons, spans, options."""

from __future__ import annotations

import ctypes

import pytest

import texcalc
from texcalc import LineStatus, Reason

WORKSHEETS = [
    "1+2=",
    "x = 2\nx^2 + 1 =",
    "\\frac{1}{3}=",
    "\\sin{30°}=",
    "\\int_{0}^{1}{x^2}{dx}=",
    "\\sum_{i=1}^{100}{i}=",
    "y+1=",
    "\\sqrt{-4}=",
    "x=1\nx=x+1\nx=",
    "a = 3\nb = a^2\n\\frac{b}{a}=",
    "𝑥=2\n𝑥+1=",
    "",
]

# (keyword options, the same as the eight arguments of DLL_zodezod_Convert)
OPTION_SETS = [
    ({}, (10, 15, 10, 1, 1, 2, 1000, 1)),
    ({"digits": 3, "large_exponent": 4, "small_exponent": 2}, (3, 4, 2, 1, 1, 2, 1000, 1)),
    ({"napier_e": False, "keep_definitions": False}, (10, 15, 10, 0, 0, 2, 1000, 1)),
    ({"integration_rule": "trapezoid", "integration_steps": 10, "mark_approximate": False},
     (10, 15, 10, 1, 1, 1, 10, 0)),
]


@pytest.mark.parametrize("text", WORKSHEETS)
@pytest.mark.parametrize("options,arguments", OPTION_SETS)
def test_classic_style_writes_what_the_first_interface_writes(classic, text, options,
                                                              arguments):
    sheet = texcalc.calculate(text, style="classic", **options)
    assert str(sheet) == classic.calculate(text, arguments)


def test_worksheet_joins_its_lines_and_keeps_the_text():
    text = "x = 2\nx^2 + 1 =\n\\frac{1}{4}="
    sheet = texcalc.calculate(text)
    assert str(sheet) == "\n".join(line.output for line in sheet)
    assert sheet.text == text
    assert len(sheet) == 3 and sheet[-1] is sheet.lines[2]
    assert sheet[1].output.startswith("x^2 + 1 =") and "5" in sheet[1].output
    assert "0.25" in sheet[2].output


@pytest.mark.parametrize("text,status,reason", [
    ("1+2=", LineStatus.COMPUTED, Reason.NONE),
    ("x = 2", LineStatus.AS_TYPED, Reason.NONE),
    ("\\int_{0}^{1}{x^2}{dx}=", LineStatus.APPROXIMATE, Reason.NONE),
    ("y+1=", LineStatus.NOT_COMPUTED, Reason.UNDEFINED_NAME),
    ("\\frac{1}{0}=", LineStatus.NOT_COMPUTED, Reason.DIVISION_BY_ZERO),
    ("\\sqrt{-4}=", LineStatus.NOT_COMPUTED, Reason.DOMAIN),
])
def test_each_line_says_what_became_of_it(text, status, reason):
    line, = texcalc.calculate(text)
    assert (line.status, line.reason) == (status, reason)
    assert line.computed == (status in (LineStatus.COMPUTED, LineStatus.APPROXIMATE))
    assert (line.reason_text == "") == (reason == Reason.NONE)


def test_spans_index_the_python_string_across_astral_characters_and_crlf():
    text = "😀 = 1\r\n𝑥 = 2\r𝑥+😀=\nπ="
    sheet = texcalc.calculate(text)
    assert [line.source for line in sheet] == ["😀 = 1", "𝑥 = 2", "𝑥+😀=", "π="]
    for line in sheet:
        assert text[line.span[0]:line.span[1]] == line.source


def test_spans_stay_exact_through_a_long_worksheet_of_astral_characters():
    text = "".join(f"𝑥_{{{i}}} = {i}😀\n" if i % 2 else f"α + 𝑥_{{{i - 1}}} =\n"
                   for i in range(1, 1001))
    sheet = texcalc.calculate(text)
    assert len(sheet) == 1000
    for line in sheet[::97]:
        assert text[line.span[0]:line.span[1]] == line.source
        start, end = line.reason_span
        assert text[start:end] == ("α" if line.reason == Reason.UNDEFINED_NAME else line.source)


def test_reason_span_names_the_undefined_name():
    text = "😀 = 1\nα + 😀 ="
    line = texcalc.calculate(text)[1]
    assert line.reason == Reason.UNDEFINED_NAME
    start, end = line.reason_span
    assert text[start:end] == "α"
    assert "α" in line.reason_text


def test_self_substitution_is_reported():
    assert texcalc.calculate("x=1\nx=x+1").self_substitution
    assert not texcalc.calculate("x=1\ny=x+1").self_substitution


def test_zero_bytes_and_long_lines_are_text_like_any_other():
    sheet = texcalc.calculate("1\x00+2=\n" + "1+" * 20000 + "1=")
    assert len(sheet) == 2
    assert "20001" in sheet[1].output


def test_calculator_keeps_its_options_until_changed():
    with texcalc.Calculator(digits=2) as calc:
        assert "0.33" in str(calc.calculate("\\frac{1}{3}="))
        assert "0.67" in str(calc.calculate("\\frac{2}{3}="))
        calc.configure(digits=5)
        assert "0.33333" in str(calc.calculate("\\frac{1}{3}="))
        assert calc.options == texcalc.Options(digits=5)
        assert calc.library_options() == calc.options


@pytest.mark.parametrize("changes,option", [
    ({"digits": 1001}, "digits"),
    ({"digits": -1}, "digits"),
    ({"integration_steps": 0}, "integration_steps"),
    ({"style": "fancy"}, "style"),
    ({"style": 7}, "style"),
    ({"napier_e": 2}, "napier_e"),
    ({"digits": "3"}, "digits"),
    ({"colour": 1}, "colour"),
])
def test_an_invalid_option_changes_nothing(changes, option):
    with texcalc.Calculator(digits=4) as calc:
        with pytest.raises(texcalc.InvalidOptionError) as raised:
            calc.configure(integration_rule="rectangle", **changes)
        assert raised.value.option == option
        assert calc.options == texcalc.Options(digits=4)
        assert calc.library_options() == calc.options
        assert "0.3333" in str(calc.calculate("\\frac{1}{3}="))


def test_the_standard_style_keeps_the_typed_text_and_adds_the_result():
    sheet = texcalc.calculate("x = 3\n\\frac{x}{2} =", style="standard")
    assert sheet[-1].output == "\\frac{x}{2} = 1.5"
    assert sheet[-1].status == texcalc.LineStatus.COMPUTED


@pytest.mark.parametrize("text,output", [
    ("x = 3\n\\frac{x}{2} =", "x = 3\n\\frac{x}{2} = 1.5"),
    ("e=", "e= 2.7182818285"),
    ("2x = 6", "2x = 6 \\quad\\Rightarrow\\quad x = 3"),
    ("\\int_0^1 x\\,dx=", "\\int_0^1 x\\,dx= 0.5 \\quad(\\approx)"),
    ("y + 1 =", "y + 1 ="),
])
def test_the_standard_style_is_the_default(text, output):
    assert str(texcalc.calculate(text)) == output
    with texcalc.Calculator() as calc:
        assert calc.options.style == texcalc.Style.STANDARD
        assert str(calc.calculate(text)) == output
    assert str(texcalc.calculate(text, style="classic")) != output


def test_text_that_is_not_characters_is_refused():
    with pytest.raises(texcalc.InvalidInputError) as raised:
        texcalc.calculate("1+2=\n\ud800=")
    assert raised.value.position == 5
    with pytest.raises(TypeError):
        texcalc.calculate(b"1+2=")  # type: ignore[arg-type]


def test_a_closed_calculator_refuses_work():
    calc = texcalc.Calculator()
    calc.close()
    calc.close()
    assert calc.closed
    with pytest.raises(texcalc.ClosedError):
        calc.calculate("1+2=")
    with pytest.raises(texcalc.ClosedError):
        calc.configure(digits=3)


def test_the_default_options_are_the_librarys():
    defaults = texcalc._native.Options()
    texcalc._native.lib().texcalc_options_default(ctypes.byref(defaults))
    assert texcalc.Options.from_c(defaults) == texcalc.Options()
