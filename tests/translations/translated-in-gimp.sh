#!/usr/bin/env bash
# Runs GIMP in German with the plug-ins installed as a per-user install lays them out, the
# catalogues beside each plug-in: refusals must reach scripts translated, and every menu entry
# must be recorded with the catalogue that translates it.
#
# usage: translated-in-gimp.sh HARNESS LOCALE-FOLDER PLUGIN... -- SCRIPT.scm...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
harness=$1
locale=$2
shift 2
plugin_args=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  plugin_args+=(--plugin "$1")
  shift
done
shift

profile=$(mktemp -d "${TMPDIR:-/tmp}/texloom-de.XXXXXX")
trap 'rm -rf "$profile"' EXIT
# GIMP's C.UTF-8 locale is enough for gettext to follow LANGUAGE: no German locale is needed.
LANG=C.UTF-8 LC_ALL= LANGUAGE=de "$harness" --profile "$profile" --locale "$locale" \
  "${plugin_args[@]}" "$@"
"$here/check-menu-translations.sh" "$profile"
