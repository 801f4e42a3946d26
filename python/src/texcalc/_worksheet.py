"""The result of a calculation: its output lines with what became of each,
and its notebook representations."""

from __future__ import annotations

import dataclasses
import html
from typing import Iterator, Optional, Sequence, Tuple, overload

from ._options import _OpenEnum


class LineStatus(_OpenEnum):
    """What became of one output line."""

    COMPUTED = 0      #: every result mark got its value
    AS_TYPED = 1      #: nothing was asked: handed back as typed
    NOT_COMPUTED = 2  #: a result mark got no value; see the reason
    APPROXIMATE = 3   #: computed by a numerical approximation
    LIMIT = 4         #: not computed: a limit of the calculator was hit


class Reason(_OpenEnum):
    """Why a result mark got no value."""

    NONE = 0
    NOT_COMPUTABLE = 1
    UNDEFINED_NAME = 2
    DIVISION_BY_ZERO = 3
    DOMAIN = 4
    TOO_MANY_TERMS = 5
    TOO_DEEP = 6
    TABLE_FULL = 7
    UNKNOWN_COMMAND = 8
    UNBALANCED = 9
    CANCELLED = 10
    TOO_LONG = 11


Span = Tuple[int, int]


@dataclasses.dataclass(frozen=True)
class Line:
    """One output line.

    output: the line as TeX, results written in.
    status: a LineStatus.
    reason, reason_text: why a result mark got no value (Reason.NONE and ""
        when computed).
    span: (start, end) of the worksheet line it came from, as indices into
        the text given to calculate: text[start:end].
    reason_span: the part of the text the reason concerns.
    source: text[span[0]:span[1]].
    """

    output: str
    status: LineStatus
    reason: Reason
    reason_text: str
    span: Span
    reason_span: Span
    source: str

    @property
    def computed(self) -> bool:
        """True when every result mark of the line got a value."""
        return self.status in (LineStatus.COMPUTED, LineStatus.APPROXIMATE)


class Worksheet(Sequence[Line]):
    """The lines of one calculation, in order; str() gives the whole output.

    >>> sheet = Worksheet("1+2=", "1+2= 3", [Line("1+2= 3", LineStatus.COMPUTED,
    ...     Reason.NONE, "", (0, 4), (0, 4), "1+2=")], False)
    >>> str(sheet), len(sheet), sheet[0].span
    ('1+2= 3', 1, (0, 4))
    """

    __slots__ = ("text", "output", "lines", "self_substitution")

    def __init__(self, text: str, output: str, lines: Sequence[Line],
                 self_substitution: bool) -> None:
        self.text = text                  #: the worksheet as given
        self.output = output              #: the output lines joined by "\n"
        self.lines = tuple(lines)         #: the Line objects
        #: True when a defined name was substituted into a line defining it
        #: (x = 1 followed by x = x + 1).
        self.self_substitution = self_substitution

    def __str__(self) -> str:
        return self.output

    def __repr__(self) -> str:
        return f"<texcalc.Worksheet of {len(self.lines)} lines: {self.output[:60]!r}>"

    def __len__(self) -> int:
        return len(self.lines)

    @overload
    def __getitem__(self, index: int) -> Line: ...

    @overload
    def __getitem__(self, index: slice) -> Sequence[Line]: ...

    def __getitem__(self, index):  # type: ignore[no-untyped-def]
        return self.lines[index]

    def __iter__(self) -> Iterator[Line]:
        return iter(self.lines)

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, Worksheet):
            return NotImplemented
        return (self.text, self.output, self.lines, self.self_substitution) == (
            other.text, other.output, other.lines, other.self_substitution)

    __hash__ = None  # type: ignore[assignment]

    @property
    def computed(self) -> bool:
        """True when no line has a result mark without its value."""
        return all(line.computed or line.status == LineStatus.AS_TYPED for line in self.lines)

    def _repr_latex_(self) -> Optional[str]:
        """The output as one display formula, a line per row."""
        if not self.lines:
            return None
        rows = r" \\ ".join(line.output for line in self.lines)
        return "$$\\begin{array}{l}" + rows + "\\end{array}$$"

    def _repr_html_(self) -> str:
        """A table: each line as math, with its reason beside it."""
        rows = []
        for line in self.lines:
            math = html.escape(line.output)
            reason = html.escape(line.reason_text)
            css = "computed" if line.computed else line.status.name.lower().replace("_", "-")
            rows.append(f'<tr class="texcalc-{css}"><td style="text-align:left">\\({math}\\)'
                        f'</td><td style="text-align:left">{reason}</td></tr>')
        return '<table class="texcalc-worksheet">' + "".join(rows) + "</table>"
