#!/usr/bin/env bash
# Heal Selection and texloom-cli --heal take their texture from the same pixels: one hole in one
# layer, healed from the whole layer (the defaults of both) and from a band of 12 pixels, comes
# out of both byte for byte the same.
#
# usage: heal-like-cli-test.sh TEXLOOM_CLI WORK_DIR HARNESS -- HARNESS_ARGUMENTS...
#   HARNESS_ARGUMENTS  the plug-ins and scripts; heal-like-cli.scm writes the layer, the hole and
#                      its heals into WORK_DIR, whose name the harness gets first, as a script
set -euo pipefail

cli=$1
work=$2
harness=$3
shift 4
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
printf '(define heal-like-cli-folder "%s/")\n' "$work" >"$work/folder.scm"
# The folder's name must be known before the scripts that use it: after the plug-ins, which
# come first.
arguments=()
scripts=()
while [ $# -gt 0 ]; do
  case $1 in
  --*) arguments+=("$1" "$2"); shift 2 ;;
  *) scripts+=("$1"); shift ;;
  esac
done
"$harness" "${arguments[@]}" "$work/folder.scm" "${scripts[@]}"

status=0
for how in "whole:" "band:12"; do
  name=${how%%:*}
  radius=${how#*:}
  # shellcheck disable=SC2086
  "$cli" "$work/layer.png" --mask "$work/hole.png" --heal $radius --quiet -o "$work/cli-$name.png"
  if ! cmp -s <(convert "$work/cli-$name.png" -depth 8 rgb:-) \
      <(convert "$work/gimp-$name.png" -depth 8 rgb:-); then
    echo "FAIL: healed from the $name, texloom-cli and Heal Selection differ" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "both heals agree byte for byte"
exit $status
