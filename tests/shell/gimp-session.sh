# What both GIMP harnesses (tests/gimp/gimp-harness.sh for GIMP 2.10, tests/gimp3/gimp3-harness.sh
# for GIMP 3) do around a session: the throwaway profile with the plug-ins in it, the sanitizers'
# options that GIMP hands on to them, and the failures that decide the result. Sourced by both;
# the package tests copy it beside them, to the same place relative to theirs.
#
# The sourcing script sets harness_name first, which starts its failure messages, and exits
# with $failed once every check has run.

# make_profile PROFILE LOCALE PLUGIN...: the data folders that GIMP expects to write into, and
# each PLUGIN as plug-ins/<name>/<name> (name = the file's name), with the folder of catalogues
# LOCALE (none when empty) beside it as locale/, where a per-user install puts them.
make_profile() {
  local profile=$1 locale=$2 p name
  shift 2
  mkdir -p "$profile"/{plug-ins,brushes,dynamics,gradients,palettes,patterns,tool-presets,fonts}
  for p in "$@"; do
    name=$(basename "$p")
    mkdir -p "$profile/plug-ins/$name"
    cp "$p" "$profile/plug-ins/$name/$name"
    if [ -n "$locale" ]; then
      cp -r "$locale" "$profile/plug-ins/$name/locale"
    fi
  done
}

# GIMP hands its environment to the plug-ins: sanitizer builds of them must not report GIMP's
# own leaks, and must stop at the first error so that it shows as a crash.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:halt_on_error=1"

failed=0
fail() {
  echo "$harness_name: $*" >&2
  failed=1
}
