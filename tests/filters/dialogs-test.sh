#!/usr/bin/env bash
# Opens each filter's dialog in a headless GIMP on a virtual screen, answers it with Cancel and
# then with OK, and keeps a screenshot of every dialog for a person to look at.
#
# usage: dialogs-test.sh HARNESS SHOTS_DIR -- HARNESS_ARGUMENTS...
#   HARNESS    tests/gimp/gimp-harness.sh, which runs dialogs.scm and its checks
#   SHOTS_DIR  where the screenshots go (emptied first)
set -euo pipefail
[ -n "${DIALOGS_TRACE:-}" ] && set -x

# Always a virtual screen of its own, whatever display the caller has.
if [ -z "${TEXLOOM_DIALOGS_ON_XVFB:-}" ]; then
  export TEXLOOM_DIALOGS_ON_XVFB=1
  # -noreset: between two dialogs no client may be connected, and a resetting server would turn
  # away the next plug-in.
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" "$0" "$@"
fi

harness=$1
shots=$2
shift 3
rm -rf "$shots"
mkdir -p "$shots"

# The dialogs in the order dialogs.scm opens them, and the key that answers each.
answers=("Heal Selection:alt+c" "Heal Selection:alt+o" "Uncrop:alt+c" "Uncrop:alt+o"
         "Render Texture:alt+c" "Render Texture:alt+o" "Make Seamless:alt+o")

"$harness" "$@" &
gimp_pid=$!

# TRUE while the window with this id is still shown under this title.
still_shown() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -qx "$2"
}

# Under load a key can reach the window before it takes the focus, and a window found during
# its mapping can vanish again (BadWindow): the same window is answered again until it goes.
answer() {
  local title=$1 key=$2 shot=$3 id
  id=$(timeout 120 xdotool search --sync --onlyvisible --name "^$title\$" | head -1) || return 1
  sleep 1 # let the dialog draw itself before it is photographed
  import -window root "$shots/$shot.png"
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    xdotool key "$key" 2>/dev/null || true
    for _ in $(seq 100); do
      still_shown "$title" "$id" || return 0
      sleep 0.2
    done
  done
  return 1
}

n=0
for a in "${answers[@]}"; do
  n=$((n + 1))
  title=${a%%:*}
  if ! answer "$title" "${a#*:}" "$n-$(echo "$title" | tr ' ' '-')"; then
    echo "dialogs-test: the dialog \"$title\" (answer $n) did not come or go" >&2
    kill "$gimp_pid" 2>/dev/null || true
    wait "$gimp_pid" || true
    exit 1
  fi
done
wait "$gimp_pid"
