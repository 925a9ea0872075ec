#!/usr/bin/env bash
# Runs a GIMP session through the GIMP test harness with every run of the texloom plug-in
# under valgrind's memcheck, then fails unless each run left a report with no error and no
# definite leak.
#   memcheck-session.sh RUNS HARNESS HARNESS-ARGUMENTS...
# RUNS is how many runs of the plug-in the scripts make; each must leave a report.
set -euo pipefail
runs=$1 harness=$2
shift 2

reports=$(mktemp -d "${TMPDIR:-/tmp}/texloom-memcheck.XXXXXX")
trap 'rm -rf "$reports"' EXIT
# Only definite leaks count as errors: libgimp's GEGL keeps objects that valgrind calls
# possibly lost until the process ends.
export GIMP_PLUGIN_DEBUG_WRAP=texloom
export GIMP_PLUGIN_DEBUG_WRAPPER="valgrind --leak-check=full --errors-for-leak-kinds=definite \
--log-file=$reports/memcheck.%p.log"
"$harness" --timeout 1200 "$@"

failed=0
count=$(find "$reports" -name 'memcheck.*.log' | wc -l)
if [ "$count" -ne "$runs" ]; then
  echo "memcheck-session: $count memcheck reports, expected $runs" >&2
  failed=1
fi
for report in "$reports"/memcheck.*.log; do
  [ -e "$report" ] || continue
  grep -E "definitely lost|ERROR SUMMARY|All heap blocks" "$report"
  if ! grep -q "ERROR SUMMARY: 0 errors" "$report"; then
    echo "memcheck-session: errors or a definite leak in $(basename "$report"):" >&2
    cat "$report" >&2
    failed=1
  fi
done
exit "$failed"
