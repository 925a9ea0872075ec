#!/usr/bin/env bash
# Runs Script-Fu test scripts inside a headless GIMP with a throwaway profile that holds the
# given plug-ins, and fails unless every check passed and no plug-in crashed.
#
# usage: gimp-harness.sh [--plugin BINARY]... [--locale FOLDER] [--profile FOLDER]
#                        [--expect TEXT]... [--timeout SECONDS] SCRIPT.scm...
#   --plugin BINARY  install BINARY as plug-ins/<name>/<name> (name = the file's name)
#   --locale FOLDER  copy FOLDER (of <lang>/LC_MESSAGES/*.mo) beside every plug-in as locale/,
#                    where a per-user install puts the catalogues
#   --profile DIR    make the profile in the empty folder DIR and keep it afterwards, for a
#                    caller to read what GIMP wrote there (pluginrc)
#   --expect TEXT    GIMP's output must contain TEXT (for messages that scripts cannot see)
#   --timeout S      give up after S seconds (default 900)
#   SCRIPT.scm       loaded in order, after harness.scm, in one GIMP session
#
# The scripts use harness.scm: every failed check prints "FAIL: ...", and the last script
# ends with (checks-done), which prints the marker this harness waits for.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
harness_name=gimp-harness
# shellcheck source=../shell/gimp-session.sh
source "$here/../shell/gimp-session.sh"
plugins=()
locale=""
kept_profile=""
expects=()
timeout_s=900
while [ $# -gt 0 ]; do
  case $1 in
  --plugin) plugins+=("$2"); shift 2 ;;
  --locale) locale=$2; shift 2 ;;
  --profile) kept_profile=$2; shift 2 ;;
  --expect) expects+=("$2"); shift 2 ;;
  --timeout) timeout_s=$2; shift 2 ;;
  --) shift; break ;;
  -*) echo "gimp-harness: unknown option $1" >&2; exit 2 ;;
  *) break ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "gimp-harness: no script given" >&2
  exit 2
fi

if [ -n "$kept_profile" ]; then
  profile=$(mkdir -p "$kept_profile" && cd "$kept_profile" && pwd)
else
  profile=$(mktemp -d "${TMPDIR:-/tmp}/texloom-gimp.XXXXXX")
  trap 'rm -rf "$profile"' EXIT
fi
make_profile "$profile" "$locale" "${plugins[@]}"

# Each batch command runs in a Script-Fu process of its own, so one command loads them all.
loads="(load \"$here/harness.scm\")"
for s in "$@"; do
  loads+=" (load \"$(cd "$(dirname "$s")" && pwd)/$(basename "$s")\")"
done
batch=(-b "(begin $loads)" -b "(gimp-quit 0)")

export GIMP2_DIRECTORY="$profile"

log="$profile/gimp-output.txt"
status=0
timeout "$timeout_s" gimp-console-2.10 -i -d -f "${batch[@]}" >"$log" 2>&1 </dev/null || status=$?
cat "$log"

[ "$status" -eq 0 ] || fail "GIMP exited with status $status"
grep -q "Plug-in crashed" "$log" && fail "a plug-in crashed"
grep -qE "AddressSanitizer|LeakSanitizer|runtime error:" "$log" && fail "a sanitizer reported an error"
grep -q "batch command experienced an execution error" "$log" && fail "a script stopped on an error"
grep -q "FAIL: " "$log" && fail "checks failed: $(grep -c 'FAIL: ' "$log")"
grep -q "TEXLOOM-CHECKS-DONE" "$log" || fail "the scripts did not reach (checks-done)"
for e in "${expects[@]}"; do
  grep -qF -- "$e" "$log" || fail "GIMP's output lacks: $e"
done
exit "$failed"
