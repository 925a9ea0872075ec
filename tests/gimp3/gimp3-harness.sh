#!/usr/bin/env bash
# Runs Python-Fu test files inside GIMP 3 (gimp-console-3.0, or gimp-3.0 on $DISPLAY with
# --gui) in one session with a throwaway profile that holds the plug-in, and fails unless every
# check passed, the files reached their end and no plug-in crashed. Python-Fu's output goes
# nowhere, so the checks write to a results file, which is shown.
#
# usage: gimp3-harness.sh --plugin BINARY [--profile DIR] [--gui] [--timeout S] TEST.py...
#   --plugin BINARY  installed as plug-ins/<name>/<name> (name = the file's name)
#   --profile DIR    use (and keep) this profile instead of a throwaway one
#   --gui            run GIMP with its windows on $DISPLAY (dialog tests)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
harness_name=gimp3-harness
# shellcheck source=../shell/gimp-session.sh
source "$here/../shell/gimp-session.sh"
plugins=()
profile=""
gui=0
timeout_s=900
while [ $# -gt 0 ]; do
  case $1 in
  --plugin) plugins+=("$2"); shift 2 ;;
  --profile) profile=$2; shift 2 ;;
  --gui) gui=1; shift ;;
  --timeout) timeout_s=$2; shift 2 ;;
  -*) echo "gimp3-harness: unknown option $1" >&2; exit 2 ;;
  *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "gimp3-harness: no test file given" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/texloom-gimp3.XXXXXX")
trap 'rm -rf "$work"' EXIT
if [ -z "$profile" ]; then
  profile="$work/profile"
fi
make_profile "$profile" "" "${plugins[@]}"

files=()
for f in "$@"; do
  files+=("$(cd "$(dirname "$f")" && pwd)/$(basename "$f")")
done
export TEXLOOM_RESULTS="$work/results.txt"
export TEXLOOM_TESTS="${files[*]}"
export TEXLOOM_WORK="$work"
export GIMP3_DIRECTORY="$profile"
export HOME="$work"
code="exec(open('$here/harness.py').read())"

log="$work/gimp-output.txt"
status=0
if [ "$gui" -eq 1 ]; then
  timeout "$timeout_s" gimp-3.0 -n -d -f --no-splash --batch-interpreter=python-fu-eval \
    -b "$code" -b "Gimp.get_pdb().run_procedure('gimp-quit', [True])" >"$log" 2>&1 </dev/null ||
    status=$?
else
  timeout "$timeout_s" gimp-console-3.0 -i -d -f --quit --batch-interpreter=python-fu-eval \
    -b "$code" >"$log" 2>&1 </dev/null || status=$?
fi
grep -v -e "scriptfu-WARNING" -e "^$" "$log" || true
echo "--- results"
cat "$TEXLOOM_RESULTS" 2>/dev/null || true

[ "$status" -eq 0 ] || fail "GIMP exited with status $status"
grep -qi "plug-in crashed\|has crashed" "$log" && fail "a plug-in crashed"
grep -qE "AddressSanitizer|LeakSanitizer|runtime error:" "$log" && fail "a sanitizer reported an error"
grep -q "^FAIL" "$TEXLOOM_RESULTS" 2>/dev/null && fail "checks failed: $(grep -c '^FAIL' "$TEXLOOM_RESULTS")"
grep -q "^TEXLOOM-CHECKS-DONE" "$TEXLOOM_RESULTS" 2>/dev/null || fail "the tests did not reach their end"
exit "$failed"
