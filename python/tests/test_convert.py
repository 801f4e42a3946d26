"""The text-to-TeX converter."""

from __future__ import annotations

import pytest

import texcalc

CASES = [
    ("a/b", "\\frac{a}{b}"),
    ("x^2 +1", "x^{2}+1"),
    ("√2", "\\sqrt{2}"),
    ("sin x", "\\sin{x}"),
    ("Σ i=1 n i^2", "{\\sum_{i=1}^{n}{i^{2}}}"),
    ("2*3", "2×3"),
    ("😀+1", "😀+1"),
    ("", ""),
]


@pytest.mark.parametrize("text,tex", CASES)
def test_plain_text_becomes_tex(text, tex):
    assert texcalc.to_tex(text) == tex


@pytest.mark.parametrize("text", [
    "a/b\r\nx^2 +1\r√2",
    "1/(2+𝑥)\n\x00*3",
    "∫ 0 1 x^2 dx\n" * 50,
])
def test_conversion_matches_the_first_interface(classic, text):
    assert texcalc.to_tex(text) == classic.to_tex(text.replace("\r\n", "\n").replace("\r", "\n"))


def test_long_text_converts_line_by_line():
    assert texcalc.to_tex("a/b 😀\n" * 100000) == "\\frac{a}{b}😀\n" * 100000


def test_text_that_is_not_characters_is_refused():
    with pytest.raises(texcalc.InvalidInputError):
        texcalc.to_tex("a/\udfff")
