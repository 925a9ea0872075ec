#!/usr/bin/env bash
# Checks the message catalogues against the sources: po/texloom.pot holds exactly the texts that
# the sources mark today, and every catalogue translates each of them, with no fuzzy entry and
# with the same format directives.
#
# usage: check-catalogues.sh SOURCE-DIR XGETTEXT-ARGUMENT...
set -euo pipefail
src=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/texloom-po.XXXXXX")
trap 'rm -rf "$work"' EXIT

cd "$src"
mapfile -t sources < <(find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
xgettext "$@" --output="$work/fresh.pot" "${sources[@]}"

failed=0
# Both ways round: a text marked in the sources but missing from the template, or one left in
# the template that no source marks any more.
if ! msgcmp --use-untranslated po/texloom.pot "$work/fresh.pot" ||
  ! msgcmp --use-untranslated "$work/fresh.pot" po/texloom.pot; then
  echo "check-catalogues: po/texloom.pot is out of date; run the target pot, then update-po" >&2
  failed=1
fi
while read -r lang; do
  case $lang in '' | '#'*) continue ;; esac
  if ! msgcmp "po/$lang.po" "$work/fresh.pot"; then
    echo "check-catalogues: po/$lang.po lacks translations (or has fuzzy ones)" >&2
    failed=1
  fi
  msgfmt --check --output-file=/dev/null "po/$lang.po" || failed=1
done <po/LINGUAS
exit "$failed"
