"""Laying out TeX: labels measured by a Python function, placed with rules."""

from __future__ import annotations

import math
from typing import List

import pytest

import texcalc


def by_length(label: texcalc.Label) -> tuple:
    """Ten units per character, smaller in scripts."""
    scale = 0.6 ** (label.superscript_depth + label.subscript_depth)
    return (10 * len(label.text) * scale, 20 * scale)


def test_fraction_stacks_numerator_over_rule_over_denominator():
    result = texcalc.layout("\\frac{1}{2}", by_length)
    one, two = result.labels
    assert (one.text, two.text) == ("1", "2")
    rule, = result.rules
    assert one.y + one.height <= rule.y <= two.y
    assert rule.x <= one.x and one.x + one.width <= rule.x + rule.length
    for x, y, width, height in [label.box for label in result.labels] + [
            (rule.x, rule.y, rule.length, 0)]:
        assert 0 <= x and x + width <= result.width and 0 <= y and y + height <= result.height


@pytest.mark.parametrize("tex", [
    "\\frac{1}{x^{2}}",
    "\\sqrt{a+b}\\cdot\\alpha_{i}^{2}",
    "\\sum_{i=1}^{n}{i} = \\int_{0}^{1}{x}{dx}\n😀 x",
])
def test_labels_and_rules_stand_where_the_first_interface_puts_them(classic, tex):
    def measure(text: str, up: int, down: int) -> tuple:
        return tuple(math.ceil(size) for size in by_length(
            texcalc.Label(text, up, down, 0)))

    result = texcalc.layout(tex, by_length)
    size, labels, rules = classic.layout(tex, measure)
    assert (result.width, result.height) == size
    assert [(label.text,) + label.box for label in result.labels] == labels
    assert [(rule.x, rule.y, rule.length) for rule in result.rules] == rules


def test_measure_sees_each_label_once_in_order_before_placement():
    seen: List[texcalc.Label] = []

    def measure(label: texcalc.Label) -> tuple:
        seen.append(label)
        return (10, 20)

    result = texcalc.layout("x^{2}_{i}+\\sqrt{y}\n😀", measure)
    assert [label.text for label in seen] == [label.text for label in result.labels]
    assert all(label.box == (0, 0, 0, 0) for label in seen)
    depths = {label.text: (label.superscript_depth, label.subscript_depth) for label in seen}
    assert depths["2"] == (1, 0) and depths["i"] == (0, 1) and depths["x"] == (0, 0)
    assert seen[-1].text == "😀" and seen[-1].line == 1
    assert len(result.rules) == 1  # the root's overline


def test_fractional_sizes_are_rounded_up():
    result = texcalc.layout("x", lambda label: (9.2, 19.01))
    assert (result.labels[0].width, result.labels[0].height) == (10, 20)


def test_commands_are_told_from_text():
    result = texcalc.layout("\\sqrt{x}+\\alpha", by_length)
    assert [(label.text, label.command) for label in result.labels] == [
        ("√", True), ("x", False), ("+", False), ("alpha", True)]


def test_an_exception_in_measure_becomes_measure_error_with_its_cause():
    def measure(label: texcalc.Label) -> tuple:
        raise KeyError(label.text)

    with pytest.raises(texcalc.MeasureError) as raised:
        texcalc.layout("\\frac{1}{2}", measure)
    assert isinstance(raised.value.__cause__, KeyError)


@pytest.mark.parametrize("size", [(10,), (10, "20"), (-1, 20), (10, 2**24), (float("inf"), 1),
                                  (float("nan"), 1), None, (True, 1)])
def test_a_size_that_is_no_size_is_measure_error(size):
    with pytest.raises(texcalc.MeasureError):
        texcalc.layout("x", lambda label: size)


@pytest.mark.parametrize("tex", ["", "{}"])
def test_a_formula_without_labels_is_empty_layout_error(tex):
    with pytest.raises(texcalc.EmptyLayoutError):
        texcalc.layout(tex, by_length)


def test_text_that_is_not_characters_is_refused():
    with pytest.raises(texcalc.InvalidInputError):
        texcalc.layout("x^\ud800", by_length)
