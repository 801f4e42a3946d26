#!/usr/bin/env bash
# Draws the gallery: every formula of docs/gallery/formulas.txt as an SVG in
# docs/gallery/, and the page docs/gallery.md that shows them, with the texcalc
# tool of build/ (or $TEXCALC_TOOL).
#   tools/make-gallery.sh          write the pictures and the page
#   tools/make-gallery.sh --check  draw them afresh and fail unless the ones in
#                                  the repository are the same (CI runs this)
set -euo pipefail
cd "$(dirname "$0")/.."
tool="${TEXCALC_TOOL:-build/cli/texcalc}"
list=docs/gallery/formulas.txt
check=0
[ "${1:-}" = "--check" ] && check=1
out=docs
if [ "$check" = 1 ]; then
  out="$(mktemp -d)"
  trap 'rm -rf "$out"' EXIT
  mkdir -p "$out/gallery"
fi

page="$out/gallery.md"
{
  echo "# Gallery"
  echo
  echo "Formulas drawn by \`texcalc render\` with Latin Modern Math, made by"
  echo "\`tools/make-gallery.sh\` from [gallery/formulas.txt](gallery/formulas.txt);"
  echo "CI draws them again and fails when a picture here differs from the code's."
  echo "\"calculate\" rows were drawn with \`--calculate\`: the line as calculated."
  echo
  echo "| | TeX | picture |"
  echo "|---|---|---|"
} >"$page"

n=0
while IFS=$'\t' read -r caption kind tex; do
  case "$caption" in ''|'#'*) continue ;; esac
  n=$((n + 1))
  name=$(printf 'gallery/%02d.svg' "$n")
  flags=()
  [ "$kind" = calculate ] && flags=(--calculate)
  printf '%s' "$tex" | sed 's/ *| */\n/g' |
    "$tool" render "${flags[@]}" --size 20 -o "$out/$name"
  code="${tex//|/\\|}"
  echo "| $caption | \`$code\` | ![$caption]($name) |" >>"$page"
done <"$list"

if [ "$check" = 1 ]; then
  if ! diff -r -q docs/gallery "$out/gallery" --exclude=formulas.txt ||
     ! diff -q docs/gallery.md "$page"; then
    echo "make-gallery: the gallery differs from what the code draws; run tools/make-gallery.sh" >&2
    exit 1
  fi
  echo "make-gallery: $n pictures match the code"
else
  echo "make-gallery: drew $n pictures"
fi
