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

test_name=dialogs-test
focus_settle=1
keys_settle=0.5
dialog_title=""
# shellcheck source=../shell/virtual-display.sh
source "$here/../shell/virtual-display.sh"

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
