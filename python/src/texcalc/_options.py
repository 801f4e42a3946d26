"""The options of a calculation, as a frozen dataclass over texcalc_options."""

from __future__ import annotations

import ctypes
import dataclasses
import enum
from typing import Any, Dict, Union

from . import _native
from ._errors import InvalidOptionError



def _in_int32(value: int) -> bool:
    # Compared, not `in range(...)`: a range tests an int subclass (an enum
    # member) by walking all of its values.
    return -(2**31) <= value < 2**31


class _OpenEnum(enum.IntEnum):
    """An IntEnum that also holds values a newer library may report."""

    @classmethod
    def _missing_(cls, value: object) -> Any:
        if not isinstance(value, int):
            return None
        member = int.__new__(cls, value)
        member._name_ = f"UNKNOWN_{value}"
        member._value_ = value
        return member


class IntegrationRule(_OpenEnum):
    """The rule of numerical integration."""

    RECTANGLE = 0
    TRAPEZOID = 1
    SIMPSON = 2


class Style(_OpenEnum):
    """How results are written. STANDARD, the default, keeps the typed text
    and writes only what a result mark asks for, after its equals sign.
    CLASSIC writes the whole line back, as the DLL_zodezod_* functions do,
    byte for byte."""

    STANDARD = 0
    CLASSIC = 1


@dataclasses.dataclass(frozen=True)
class Options:
    """Every option of a calculation.

    digits: digits after the decimal point, 0 to 1000; 0 writes every digit.
    large_exponent: a value of at least 10**large_exponent is written with a
        power of ten; small_exponent: one below 10**-small_exponent.
    napier_e: the letter e is Napier's constant (else a plain letter).
    keep_definitions: definitions whose value was used stay in the output.
    integration_rule, integration_steps: how integrals are approximated.
    mark_approximate: approximate results carry the style's marker.
    style: Style.STANDARD, or Style.CLASSIC for what the DLL_zodezod_*
        functions write.

    >>> Options(digits=4).digits
    4
    """

    digits: int = 10
    large_exponent: int = 15
    small_exponent: int = 10
    napier_e: bool = True
    keep_definitions: bool = True
    integration_rule: IntegrationRule = IntegrationRule.SIMPSON
    integration_steps: int = 1000
    mark_approximate: bool = True
    style: Style = Style.STANDARD

    def __post_init__(self) -> None:
        for field in dataclasses.fields(self):
            value = getattr(self, field.name)
            object.__setattr__(self, field.name, _CHECKS[field.name](field.name, value))

    def replace(self, **changes: Any) -> "Options":
        """A copy with some options changed; InvalidOptionError for a name
        that is no option."""
        unknown = set(changes) - set(_CHECKS)
        if unknown:
            name = sorted(unknown)[0]
            raise InvalidOptionError(f"no option is named {name!r}", option=name)
        return dataclasses.replace(self, **changes)

    def to_c(self) -> _native.Options:
        """The texcalc_options struct of these options."""
        options = _native.Options()
        _native.lib().texcalc_options_default(ctypes.byref(options))
        for name, value in self._c_fields().items():
            setattr(options, name, value)
        return options

    def _c_fields(self) -> Dict[str, int]:
        return {
            "fraction_digits": self.digits,
            "large_exponent": self.large_exponent,
            "small_exponent": self.small_exponent,
            "napier_e": int(self.napier_e),
            "keep_definitions": int(self.keep_definitions),
            "integration_rule": int(self.integration_rule),
            "integration_steps": self.integration_steps,
            "mark_approximate": int(self.mark_approximate),
            "style": int(self.style),
        }

    @classmethod
    def from_c(cls, options: _native.Options) -> "Options":
        return cls(digits=options.fraction_digits, large_exponent=options.large_exponent,
                   small_exponent=options.small_exponent, napier_e=bool(options.napier_e),
                   keep_definitions=bool(options.keep_definitions),
                   integration_rule=IntegrationRule(options.integration_rule),
                   integration_steps=options.integration_steps,
                   mark_approximate=bool(options.mark_approximate), style=Style(options.style))


def _integer(name: str, value: Any) -> int:
    if isinstance(value, bool) or not isinstance(value, int):
        raise InvalidOptionError(f"option {name} must be an int, not {value!r}", option=name)
    if not _in_int32(value):
        raise InvalidOptionError(f"option {name}={value} is outside its range", option=name)
    return value


def _flag(name: str, value: Any) -> bool:
    if isinstance(value, bool) or (isinstance(value, int) and value in (0, 1)):
        return bool(value)
    raise InvalidOptionError(f"option {name} must be a bool, not {value!r}", option=name)


def _choice(kind: type) -> Any:
    def check(name: str, value: Union[str, int]) -> Any:
        if isinstance(value, str):
            try:
                return kind[value.upper()]
            except KeyError:
                pass
        elif isinstance(value, int) and not isinstance(value, bool) and _in_int32(value):
            return kind(value)
        names = ", ".join(repr(member.name.lower()) for member in kind)
        raise InvalidOptionError(f"option {name} must be one of {names}, not {value!r}",
                                 option=name)
    return check


_CHECKS = {
    "digits": _integer,
    "large_exponent": _integer,
    "small_exponent": _integer,
    "napier_e": _flag,
    "keep_definitions": _flag,
    "integration_rule": _choice(IntegrationRule),
    "integration_steps": _integer,
    "mark_approximate": _flag,
    "style": _choice(Style),
}

OPTION_NAMES = tuple(_CHECKS)
