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

test_name=controls-dialog-test
focus_settle=0.5
keys_settle=0.3
# The dialog is the only window titled "Texloom".
dialog_title=Texloom
# shellcheck source=../shell/virtual-display.sh
source "$here/../shell/virtual-display.sh"

close_window() {
  "$wm_close" "$window" || fail "could not ask the dialog to close"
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
