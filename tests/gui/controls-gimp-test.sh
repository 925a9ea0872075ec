#!/usr/bin/env bash
# Runs the control panel's cases in a real GIMP, with a throwaway profile that holds both
# plug-ins. "batch" runs controls-batch-cases.scm, which opens no window. "dialog" starts a
# virtual X display, runs controls-dialog-cases.scm there and drives each dialog it opens with
# the steps of controls-dialog-steps.sh, keeping a screenshot where the steps ask for one.
#
# Usage: controls-gimp-test.sh batch|dialog TEXLOOM-GUI TEXLOOM [WM-CLOSE SCREENSHOT-DIR]
set -euo pipefail

mode=$1
gui_program=$2
engine_program=$3
wm_close=${4:-}
shots=${5:-}
here=$(cd "$(dirname "$0")" && pwd)

# A slow machine may take long to start GIMP and each plug-in; every wait ends by this at last.
wait_seconds=${TEXLOOM_GUI_TEST_WAIT:-240}

work=$(mktemp -d)
xvfb_pid=""
gimp_pid=""
cleanup() {
  for pid in "$gimp_pid" "$xvfb_pid"; do
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -f "$work/gimp.log" ]; then
    echo "--- GIMP's output" >&2
    cat "$work/gimp.log" >&2
  fi
  exit 1
}

make_profile() {
  export GIMP2_DIRECTORY=$work/profile
  mkdir -p "$GIMP2_DIRECTORY"/{brushes,dynamics,gradients,palettes,patterns,tool-presets}
  for program in "$engine_program" "$gui_program"; do
    local name
    name=$(basename "$program")
    mkdir -p "$GIMP2_DIRECTORY/plug-ins/$name"
    cp "$program" "$GIMP2_DIRECTORY/plug-ins/$name/$name"
  done
  # GIMP hands its environment to the plug-ins; in a sanitizer build they carry ASan, and GIMP's
  # own libraries leak by design.
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
}

start_display() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local waited=0
  until [ -s "$work/display" ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    [ $waited -lt 300 ] || fail "Xvfb did not report its display"
    sleep 0.1
    waited=$((waited + 1))
  done
  export DISPLAY=:$(head -n1 "$work/display")
}

start_gimp() {
  local cases=$1
  timeout "$((wait_seconds * 4))" gimp-console-2.10 -i -d -f \
    -b "(begin (define results-file \"$work/results\") (load \"$here/controls-common.scm\")
               (load \"$here/$cases\"))" \
    -b '(gimp-quit 0)' >"$work/gimp.log" 2>&1 &
  gimp_pid=$!
}

# The dialog steps' vocabulary. The dialog is the only window titled "Texloom". The next case's
# dialog may open as soon as the plug-in of this one has ended, and may even get the same window
# id, so a case ends when its plug-in process has ended.
window=""
plugin_pid=""
open_dialog() {
  echo "dialog: $1"
  window=$(timeout "$wait_seconds" xdotool search --sync --onlyvisible --name '^Texloom$' |
    head -n1) || fail "the dialog of case $1 did not appear"
  plugin_pid=$(xdotool getwindowpid "$window") || fail "the dialog of case $1 has no process"
  timeout 30 xdotool windowfocus --sync "$window" || fail "the dialog of case $1 took no focus"
  sleep 0.5
}

keys() {
  xdotool key --delay 150 "$@"
  sleep 0.3
}

shot() {
  [ -n "$shots" ] || return 0
  mkdir -p "$shots"
  import -window root "$shots/$1.png"
}

close_window() {
  "$wm_close" "$window" || fail "could not ask the dialog to close"
}

dialog_gone() {
  local waited=0
  while kill -0 "$plugin_pid" 2>/dev/null; do
    [ $waited -lt $((wait_seconds * 10)) ] || fail "the dialog's plug-in did not end"
    sleep 0.1
    waited=$((waited + 1))
  done
}

check_log() { :; }

make_profile
case $mode in
batch)
  unset DISPLAY
  start_gimp controls-batch-cases.scm
  ;;
dialog)
  start_display
  start_gimp controls-dialog-cases.scm
  # shellcheck source=controls-dialog-steps.sh
  source "$here/controls-dialog-steps.sh"
  drive_dialogs
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac

wait "$gimp_pid" || fail "GIMP ended with status $?"
gimp_pid=""
grep -E 'AddressSanitizer|runtime error:|[Pp]lug-in crashed' "$work/gimp.log" &&
  fail "a plug-in failed"
[ -f "$work/results" ] || fail "the cases wrote no results"
cat "$work/results"
grep -q '^FAIL' "$work/results" && fail "some checks failed"
grep -q '^DONE$' "$work/results" || fail "the cases did not run to their end"
check_log "$work/gimp.log"
echo "all checks passed"
