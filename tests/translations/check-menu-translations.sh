#!/usr/bin/env bash
# Checks, in a GIMP profile that a session has just used, that GIMP recorded each texloom menu
# entry with the "texloom" catalogue and a folder whose German catalogue translates the entry's
# label. GIMP shows a plug-in's menu label translated from that catalogue in that folder.
#
# usage: check-menu-translations.sh PROFILE [EXPECTED-FOLDER]
#   EXPECTED-FOLDER  the locale folder every entry must name (e.g. /usr/share/locale); without
#                    it, the folder beside the entry's plug-in
set -euo pipefail
profile=$1
expected_folder=${2:-}
pluginrc=$profile/pluginrc

# The registered label, and what a German GIMP shows.
labels=(
  "_Heal Selection...|Auswahl _heilen …"
  "_Uncrop...|_Rand ergänzen …"
  "Render _Texture...|_Textur erzeugen …"
  "Make _Seamless (Keep the Middle)...|_Nahtlos machen (Mitte behalten) …"
  "_Texloom...|_Texloom …"
)

# The locale folder recorded in the plug-in-def block that registers the label.
recorded_folder() {
  awk -v label="\"$1\"" '
    /^\(plug-in-def / { if (found) exit; program = $2 }
    { line = $0; sub(/^[ \t]+/, "", line) }
    line == label { found = 1 }
    found && line ~ /^\(locale-def "texloom" / {
      sub(/^\(locale-def "texloom" "/, "", line); sub(/"\)+$/, "", line); print program, line; exit
    }' "$pluginrc"
}

# pluginrc writes the profile's and GIMP's own folders as variables.
expand_gimp_folders() {
  local path=${1//'${gimp_dir}'/$profile}
  path=${path//'${gimp_plug_in_dir}'/$gimp_prefix/lib/gimp/2.0}
  echo "${path//'${gimp_installation_dir}'/$gimp_prefix}"
}
gimp_prefix=$(dirname "$(dirname "$(command -v gimp-console-2.10)")")

failed=0
for entry in "${labels[@]}"; do
  label=${entry%%|*}
  german=${entry#*|}
  read -r program folder < <(recorded_folder "$label") || true
  if [ -z "${folder:-}" ]; then
    echo "check-menu-translations: no texloom catalogue recorded for \"$label\"" >&2
    failed=1
    continue
  fi
  folder=$(expand_gimp_folders "$folder")
  program=$(expand_gimp_folders "$program")
  program=${program//\"/}
  want=${expected_folder:-$(dirname "$program")/locale}
  if [ "$folder" != "$want" ]; then
    echo "check-menu-translations: \"$label\" is translated from $folder, not $want" >&2
    failed=1
  fi
  shown=$(LANGUAGE=de LANG=C.UTF-8 TEXTDOMAINDIR=$folder gettext -d texloom "$label")
  if [ "$shown" != "$german" ]; then
    echo "check-menu-translations: \"$label\" shows as \"$shown\", not \"$german\"" >&2
    failed=1
  fi
  unset folder program
done
exit "$failed"
