"""Build backend of the texcalc Python package, on the standard library alone.

pip builds a package in an isolated environment and installs the backend's
requirements there from a package index first. This backend requires
nothing, so `pip install ./python` works offline with any pip that knows
in-tree backends (pip 20 and later), Debian's pip 23 included.

The wheel holds the pure Python package and, when one is found, the built
shared library next to it (texcalc/libtexcalc.so), so that the installed
package needs nothing else. The library is taken from, in this order:

  1. the config setting `library` (pip --config-settings library=PATH),
  2. the environment variable TEXCALC_LIBRARY_BUILD (empty: bundle none),
  3. the CMake build beside this folder, ../build/libtexcalc.so.

Without a library the wheel is pure Python and the installed package looks
for the library at run time (TEXCALC_LIBRARY, then the system's search).
"""

from __future__ import annotations

import base64
import hashlib
import io
import os
import re
import sys
import sysconfig
import tarfile
import zipfile
from pathlib import Path
from typing import Dict, List, Optional, Tuple

ROOT = Path(__file__).resolve().parent.parent
PACKAGE = "texcalc"
LIBRARY_NAMES = {"linux": "libtexcalc.so", "darwin": "libtexcalc.dylib", "win32": "texcalc.dll"}
# Fixed timestamps make two builds of the same tree give the same archive.
EPOCH = (1980, 1, 1, 0, 0, 0)


def _project() -> Dict[str, object]:
    """The [project] table of pyproject.toml (the few keys the build uses)."""
    text = (ROOT / "pyproject.toml").read_text(encoding="utf-8")
    try:
        import tomllib
    except ImportError:  # Python before 3.11: the keys are plain strings
        table = text.split("[project]", 1)[1].split("\n[", 1)[0]
        keys = re.findall(r'^(name|version|description|readme|requires-python)\s*=\s*"([^"]*)"',
                          table, re.M)
        return dict(keys)
    return tomllib.loads(text)["project"]


def _library_name() -> str:
    for prefix, name in LIBRARY_NAMES.items():
        if sys.platform.startswith(prefix):
            return name
    return LIBRARY_NAMES["linux"]


def _library(config_settings: Optional[dict]) -> Optional[Path]:
    """The shared library to bundle, or None for a pure Python wheel."""
    chosen = (config_settings or {}).get("library")
    if chosen is None:
        chosen = os.environ.get("TEXCALC_LIBRARY_BUILD")
    if chosen is None:
        default = ROOT.parent / "build" / _library_name()
        return default if default.is_file() else None
    if chosen == "":
        return None
    path = Path(chosen).expanduser()
    if not path.is_absolute():
        path = Path.cwd() / path
    if not path.is_file():
        raise FileNotFoundError(f"texcalc: no shared library at {path}")
    return path


def _wheel_tag(bundled: bool) -> str:
    if not bundled:
        return "py3-none-any"
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return f"py3-none-{platform}"


def _metadata() -> str:
    project = _project()
    lines = [
        "Metadata-Version: 2.1",
        f"Name: {project['name']}",
        f"Version: {project['version']}",
        f"Summary: {project.get('description', '')}",
        f"Requires-Python: {project.get('requires-python', '>=3.8')}",
    ]
    lines += [f"Classifier: {c}" for c in project.get("classifiers", [])]
    readme = ROOT / str(project.get("readme", "README.md"))
    body = readme.read_text(encoding="utf-8") if readme.is_file() else ""
    lines.append("Description-Content-Type: text/markdown")
    return "\n".join(lines) + "\n\n" + body


def _dist_info() -> str:
    project = _project()
    return f"{project['name']}-{project['version']}.dist-info"


def _wheel_file(tag: str) -> str:
    purelib = "true" if tag.endswith("-any") else "false"
    return ("Wheel-Version: 1.0\nGenerator: texcalc_build\n"
            f"Root-Is-Purelib: {purelib}\nTag: {tag}\n")


def _package_files() -> List[Tuple[str, bytes]]:
    """The package's own files as (archive name, content), sorted."""
    source = ROOT / "src" / PACKAGE
    files = []
    for path in sorted(source.rglob("*")):
        if path.is_file() and "__pycache__" not in path.parts and path.suffix != ".pyc":
            name = path.relative_to(source.parent).as_posix()
            files.append((name, path.read_bytes()))
    return files


def _record_line(name: str, data: bytes) -> str:
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}"


def _write_wheel(directory: str, files: List[Tuple[str, bytes]], tag: str) -> str:
    """Writes the wheel of `files` plus its dist-info and returns its name."""
    project = _project()
    dist_info = _dist_info()
    files = files + [
        (f"{dist_info}/METADATA", _metadata().encode()),
        (f"{dist_info}/WHEEL", _wheel_file(tag).encode()),
    ]
    record = [_record_line(name, data) for name, data in files]
    record.append(f"{dist_info}/RECORD,,")
    files.append((f"{dist_info}/RECORD", ("\n".join(record) + "\n").encode()))
    wheel_name = f"{project['name']}-{project['version']}-{tag}.whl"
    with zipfile.ZipFile(Path(directory) / wheel_name, "w", zipfile.ZIP_DEFLATED) as wheel:
        for name, data in files:
            info = zipfile.ZipInfo(name, EPOCH)
            executable = name.endswith((".so", ".dylib", ".dll"))
            info.external_attr = (0o755 if executable else 0o644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            wheel.writestr(info, data)
    return wheel_name


# ----- The hooks pip calls ---------------------------------------------------


def get_requires_for_build_wheel(config_settings: Optional[dict] = None) -> List[str]:
    return []


def get_requires_for_build_sdist(config_settings: Optional[dict] = None) -> List[str]:
    return []


def get_requires_for_build_editable(config_settings: Optional[dict] = None) -> List[str]:
    return []


def prepare_metadata_for_build_wheel(metadata_directory: str,
                                     config_settings: Optional[dict] = None) -> str:
    dist_info = Path(metadata_directory) / _dist_info()
    dist_info.mkdir(parents=True, exist_ok=True)
    (dist_info / "METADATA").write_text(_metadata(), encoding="utf-8")
    tag = _wheel_tag(_library(config_settings) is not None)
    (dist_info / "WHEEL").write_text(_wheel_file(tag), encoding="utf-8")
    return dist_info.name


prepare_metadata_for_build_editable = prepare_metadata_for_build_wheel


def build_wheel(wheel_directory: str, config_settings: Optional[dict] = None,
                metadata_directory: Optional[str] = None) -> str:
    files = _package_files()
    library = _library(config_settings)
    if library is None:
        print("texcalc: bundling no shared library; the package will look for one "
              "at run time (TEXCALC_LIBRARY)", file=sys.stderr)
    else:
        print(f"texcalc: bundling {library}", file=sys.stderr)
        files.append((f"{PACKAGE}/{_library_name()}", library.read_bytes()))
    return _write_wheel(wheel_directory, files, _wheel_tag(library is not None))


def build_editable(wheel_directory: str, config_settings: Optional[dict] = None,
                   metadata_directory: Optional[str] = None) -> str:
    """A wheel whose .pth file puts src/ on the path: edits apply at once.
    The library is not copied; set TEXCALC_LIBRARY or install it."""
    pth = (str(ROOT / "src") + "\n").encode()
    return _write_wheel(wheel_directory, [(f"_{PACKAGE}_editable.pth", pth)], "py3-none-any")


def build_sdist(sdist_directory: str, config_settings: Optional[dict] = None) -> str:
    project = _project()
    base = f"{project['name']}-{project['version']}"
    name = f"{base}.tar.gz"
    with tarfile.open(Path(sdist_directory) / name, "w:gz", format=tarfile.PAX_FORMAT) as sdist:
        for path in sorted(ROOT.rglob("*")):
            relative = path.relative_to(ROOT)
            skip = {"__pycache__", ".pytest_cache", "build", "dist"} & set(relative.parts)
            if path.is_file() and not skip and path.suffix != ".pyc":
                sdist.add(path, arcname=f"{base}/{relative.as_posix()}")
        info = tarfile.TarInfo(f"{base}/PKG-INFO")
        data = _metadata().encode()
        info.size = len(data)
        sdist.addfile(info, io.BytesIO(data))
    return name
