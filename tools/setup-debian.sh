#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
# As root it installs them; otherwise it names the one command to run.
set -euo pipefail

packages=(cmake g++ make libboost-dev libgtest-dev libgmock-dev libbenchmark-dev "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "texcalc: missing Debian packages: ${missing[*]}" >&2
  echo "texcalc: run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
