#!/usr/bin/env bash
# Runs dialogs.py in GIMP 3 on a virtual X display and answers each dialog it opens with keys,
# as a user would, keeping a screenshot of each; then checks in a second session on the same
# profile that the last values confirmed in a dialog persist.
#
# usage: dialogs-test.sh PLUGIN SCREENSHOT-DIR
set -euo pipefail

plugin=$1
shots=$2
here=$(cd "$(dirname "$0")" && pwd)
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
  echo "dialogs-test: $*" >&2
  exit 1
}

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

# A case ends when the process of its dialog has ended: the next dialog may reuse the window id.
window=""
plugin_pid=""
open_dialog() {
  echo "dialog: $1"
  window=$(timeout "$wait_seconds" xdotool search --sync --onlyvisible --name "^$2\$" |
    head -n1) || fail "the dialog of case $1 did not appear"
  plugin_pid=$(xdotool getwindowpid "$window") || fail "the dialog of case $1 has no process"
  timeout 30 xdotool windowfocus --sync "$window" || fail "the dialog of case $1 took no focus"
  sleep 1
}

keys() {
  xdotool key --delay 150 "$@"
  sleep 0.5
}

shot() {
  mkdir -p "$shots"
  import -window root "$shots/$1.png"
}

dialog_gone() {
  local waited=0
  while kill -0 "$plugin_pid" 2>/dev/null; do
    [ $waited -lt $((wait_seconds * 10)) ] || fail "the dialog's plug-in did not end"
    sleep 0.1
    waited=$((waited + 1))
  done
}

# What the user does in each dialog of dialogs.py, in its order.
drive_dialogs() {
  open_dialog controls-cancel Texloom
  shot controls-options
  keys Escape
  dialog_gone

  open_dialog controls-ok Texloom
  keys alt+w
  shot controls-tweaks
  keys alt+o
  dialog_gone

  open_dialog controls-transfer Texloom
  shot controls-transfer-on
  keys alt+e
  shot controls-transfer-off
  keys alt+o
  dialog_gone

  open_dialog heal "Heal Selection"
  shot heal
  keys alt+m Up
  shot heal-pixel-method
  keys alt+o
  dialog_gone

  open_dialog uncrop Uncrop
  shot uncrop
  keys Escape
  dialog_gone

  open_dialog render "Render Texture"
  shot render
  keys alt+o
  dialog_gone

  open_dialog seamless "Make Seamless"
  shot seamless
  keys alt+o
  dialog_gone
}

profile="$work/profile"
mkdir -p "$profile"
start_display
"$here/gimp3-harness.sh" --timeout "$((wait_seconds * 4))" --profile "$profile" \
  --plugin "$plugin" "$here/dialogs.py" &
harness_pid=$!
drive_dialogs
status=0
wait "$harness_pid" || status=$?
harness_pid=""
[ "$status" -eq 0 ] || exit "$status"
"$here/gimp3-harness.sh" --profile "$profile" --plugin "$plugin" "$here/lastvalues-later.py"
