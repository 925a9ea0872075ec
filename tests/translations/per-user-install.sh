#!/usr/bin/env bash
# Checks that a per-user install of a GIMP's plug-ins puts every catalogue into a "locale"
# folder beside each plug-in program, where the program finds it from its own path.
#
# usage: per-user-install.sh BUILD-DIR COMPONENT PLUGIN-NAME... -- LANGUAGE...
set -euo pipefail
build=$1 component=$2
shift 2
plugins=()
while [ "$1" != -- ]; do
  plugins+=("$1")
  shift
done
shift
prefix=$(mktemp -d "${TMPDIR:-/tmp}/texloom-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --component "$component" --prefix "$prefix" >/dev/null

failed=0
for plugin in "${plugins[@]}"; do
  [ -x "$prefix/$plugin/$plugin" ] || { echo "per-user-install: no program $plugin/$plugin" >&2; failed=1; }
  for lang in "$@"; do
    catalogue=$plugin/locale/$lang/LC_MESSAGES/texloom.mo
    [ -s "$prefix/$catalogue" ] || { echo "per-user-install: no catalogue $catalogue" >&2; failed=1; }
  done
done
exit "$failed"
