#!/usr/bin/env bash
# The bash completion of texcalc, asked as bash asks it: COMP_WORDS up to the
# word being completed.  usage: completion_test.sh TEXCALC COMPLETION_SCRIPT
set -uo pipefail
tool="$1"
source "$2"
failures=0
expect() {  # expect "WORDS..." "COMPLETIONS"
  read -ra COMP_WORDS <<<"$1"
  COMP_WORDS[0]="$tool"
  [[ "$1" == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _texcalc
  local got="${COMPREPLY[*]}"
  if [ "$got" != "$2" ]; then
    echo "completing '$1': got '$got', expected '$2'"
    failures=$((failures + 1))
  fi
}
expect "texcalc --in" "--in-place"
expect "texcalc --ver" "--version"
expect "texcalc --no-" "--no-mark-approximate"
expect "texcalc -" "$("$tool" --help | sed -n 's/^ *\(-h, \)\{0,1\}\(--[a-z-]*\).*/\2/p' | tr '\n' ' ' | sed 's/ $//')"
expect "texcalc --rule s" "simpson"
expect "texcalc --color " "never auto always"
expect "texcalc --style " "standard classic"
expect "texcalc --style c" "classic"
expect "texcalc --digits " ""
expect "texcalc help la" "layout"
expect "texcalc lay" "layout"
expect "texcalc tex --h" "--help"
expect "texcalc --json --str" "--strict"
[ "$failures" -eq 0 ]
