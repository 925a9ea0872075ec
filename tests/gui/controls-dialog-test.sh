#!/usr/bin/env bash
# Runs the control panel's interactive cases in a real GIMP on a virtual X display, and drives
# each dialog they open as a user would, with the steps of controls-dialog-steps.sh; keeps a
# screenshot wherever the steps take one. GIMP runs under gimp-harness.sh, which decides the
# result from the checks of the cases.
#
# usage: controls-dialog-test.sh WM-CLOSE SCREENSHOT-DIR HARNESS-ARGUMENT...
set -euo pipefail

wm_close=$1
shots=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)

# A slow machine may take long to start GIMP and each plug-in; every wait ends by this at last.
wait_seconds=${TEXLOOM_GUI_TEST_WAIT:-240}

work=$(mktemp -d)
xvfb_pid=""
harness_pid=""
cleanup() {
  for pid in "$harness_pid" "$xvfb_pid"; do
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "controls-dialog-test: $*" >&2
  exit 1
}

# Between two dialogs no client may be connected; without -noreset the server would then reset,
# and a plug-in that connects meanwhile would find no display.
start_display() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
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

# The steps' vocabulary. The dialog is the only window titled "Texloom". The next case's dialog
# may open as soon as this case's plug-in has ended, even with the same window id, so a case
# ends when its plug-in's process has ended.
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

start_display
"$here/../gimp/gimp-harness.sh" --timeout "$((wait_seconds * 4))" "$@" &
harness_pid=$!
# shellcheck source=controls-dialog-steps.sh
source "$here/controls-dialog-steps.sh"
drive_dialogs
status=0
wait "$harness_pid" || status=$?
harness_pid=""
exit "$status"
