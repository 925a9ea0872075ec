# A virtual X display for the dialog tests, and the words that drive a dialog on it as a user
# would. Sourced by tests/gimp3/dialogs-test.sh and tests/gui/controls-dialog-test.sh; the GIMP 3
# one runs inside the Debian 13 root, where the tree is read-only, so everything written goes
# into a folder of its own under /tmp.
#
# The sourcing script sets first:
#   test_name     its name, which starts its failure messages
#   shots         the folder the screenshots go into
#   wait_seconds  how long any wait lasts at most (a slow machine takes long to start GIMP)
#   focus_settle  seconds a dialog is given once it has the focus, before keys reach it
#   keys_settle   seconds it is given after keys
#   dialog_title  the title of the dialogs that open_dialog waits for, unless it is given one
# and sets harness_pid while GIMP's harness runs in the background, so that it ends with the
# script.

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
  echo "$test_name: $*" >&2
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

# open_dialog CASE [TITLE]: waits for the dialog of CASE and gives it the focus. The next case's
# dialog may open as soon as this case's plug-in has ended, even with the same window id, so a
# case ends when its plug-in's process has ended (dialog_gone).
window=""
plugin_pid=""
open_dialog() {
  echo "dialog: $1"
  window=$(timeout "$wait_seconds" xdotool search --sync --onlyvisible --name "^${2:-$dialog_title}\$" |
    head -n1) || fail "the dialog of case $1 did not appear"
  plugin_pid=$(xdotool getwindowpid "$window") || fail "the dialog of case $1 has no process"
  timeout 30 xdotool windowfocus --sync "$window" || fail "the dialog of case $1 took no focus"
  sleep "$focus_settle"
}

keys() {
  xdotool key --delay 150 "$@"
  sleep "$keys_settle"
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
