#!/usr/bin/env bash
# Fuzz smoke test: builds the libFuzzer targets (clang, debug assertions,
# AddressSanitizer, UndefinedBehaviorSanitizer) and runs each on a scratch
# copy of its seed corpus for FUZZ_SECONDS (default 30). A crash, a failed
# assertion, a sanitizer report, a leak, or one input running longer than
# FUZZ_TIMEOUT seconds (default 5) fails.
# The inputs that fail are left in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
seconds="${FUZZ_SECONDS:-30}"
timeout="${FUZZ_TIMEOUT:-5}"
# shellcheck disable=SC2046
tools/setup-debian.sh clang libclang-rt-14-dev $(grep -v '^#' tools/render-packages.txt)
cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j "$(nproc)"
mkdir -p build-fuzz/artifacts
status=0
for target in calculator converter label handle render; do
  binary="build-fuzz/fuzz/fuzz_${target}"
  if [ ! -x "$binary" ]; then
    echo "ci-fuzz: fuzz_${target} not built (its functions are missing)"
    continue
  fi
  work="build-fuzz/corpus-${target}"
  rm -rf "$work" && mkdir -p "$work"
  t0=$(date +%s)
  dict=()
  [ -f "fuzz/${target}.dict" ] && dict=(-dict="fuzz/${target}.dict")
  if ! "$binary" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 \
      -max_len=4096 -print_final_stats=1 "${dict[@]}" \
      -artifact_prefix="build-fuzz/artifacts/${target}-" \
      "$work" "fuzz/corpus/${target}" >"build-fuzz/fuzz-${target}.log" 2>&1; then
    status=1
    echo "ci-fuzz: fuzz_${target} FAILED; its log:"
    tail -n 60 "build-fuzz/fuzz-${target}.log"
  fi
  stats=$(grep -E '^stat::number_of_executed_units' "build-fuzz/fuzz-${target}.log" | awk '{print $2}')
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "build-fuzz/fuzz-${target}.log" | tail -n 1)
  echo "ci-fuzz: fuzz_${target}: ${stats:-?} runs, ${cov:-no coverage line}, $(( $(date +%s) - t0 )) s"
done
echo "ci-fuzz: finished in $(( $(date +%s) - start )) s"
exit "$status"
