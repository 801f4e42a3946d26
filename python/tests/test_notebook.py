"""How a worksheet shows in a notebook."""

from __future__ import annotations

import texcalc


def test_latex_shows_every_output_line_as_one_display():
    sheet = texcalc.calculate("x = 2\nx^2 =")
    latex = sheet._repr_latex_()
    assert latex.startswith("$$") and latex.endswith("$$")
    for line in sheet:
        assert line.output in latex
    assert latex.count("\\\\") == len(sheet) - 1


def test_html_shows_each_line_with_its_reason_beside_it():
    sheet = texcalc.calculate("1<2\ny+1=\n1+1=")
    page = sheet._repr_html_()
    assert page.count("<tr") == 3
    assert "1&lt;2" in page and "1<2" not in page
    rows = page.split("<tr")[1:]
    assert sheet[1].reason_text and sheet[1].reason_text in rows[1]
    assert 'class="texcalc-not-computed"' in rows[1]
    assert 'class="texcalc-computed"' in rows[2]

