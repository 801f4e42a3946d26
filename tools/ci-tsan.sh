#!/usr/bin/env bash
# The threading tests under ThreadSanitizer: DLL_zodezod_Cancel from a
# second thread while DLL_zodezod_Convert runs, calculator handles of the
# handle interface on eight threads at once with cancel and progress from
# other threads, and the texcalc tool cancelling on Ctrl-C and the timeout
# from its watcher thread while it shows progress. Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
tools/setup-debian.sh
jobs="$(nproc)"
cmake --preset tsan >/dev/null
cmake --build build-tsan -j "$jobs" --target api_tests cli_tests texcalc_cli
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
ctest --test-dir build-tsan -j "$jobs" --output-on-failure -R 'Cancel|HandleThreads|CtrlC|Progress|Sheet'
echo "ci-tsan: finished in $(( $(date +%s) - start )) s"
