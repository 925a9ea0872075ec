#!/usr/bin/env bash
# Runs the README's own instructions for installing into one's own GIMP, as written, in clean
# roots (scripts/clean-root.sh): in Debian 13 with GIMP 3 the apt-get line and
# scripts/install-plugins of "## GIMP 3", in Debian 12 with GIMP 2.10 those of "## Installing
# into your own GIMP", each as a normal user with sudo on a machine that has GIMP. Then that
# user's first GIMP start heals a hole with Heal Selection, and GIMP's own first-run setup must
# be intact: its data folders in the profile, and no "Failed to save" on quitting.
#
# usage: tests/install/readme-install.sh [bookworm|trixie]...   (default: both; needs root and
#        Debian's mirror)
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=../../scripts/clean-root.sh
source scripts/clean-root.sh

user=texloom
declare -A heading=([bookworm]="## Installing into your own GIMP" [trixie]="## GIMP 3")
declare -A profile=([bookworm]=.config/GIMP/2.10 [trixie]=.config/GIMP/3.0)

fail() {
  echo "readme-install: FAIL ($suite): $*" >&2
  exit 1
}

# The first ```sh block after the README's line HEADING.
readme_block() {
  awk -v heading="$1" '
    $0 == heading { found = 1; next }
    found && /^## / { exit }
    found && /^```sh$/ { inside = 1; next }
    inside && /^```$/ { exit }
    inside { print }' README.md
}

# A machine as the README's reader has it: GIMP installed, a user who may use sudo, and the
# source tree in that user's home. apt's answer to "Do you want to continue?" is yes, and its
# downloads are kept between runs.
prepare_machine() {
  in_root apt-get install -y -qq --no-install-recommends ${gimp_packages[$suite]} sudo \
    >"$run/tmp/gimp.log" 2>&1 || { tail -20 "$run/tmp/gimp.log"; fail "GIMP does not install"; }
  echo "$user:x:1000:1000::/home/$user:/bin/bash" >>"$run/etc/passwd"
  echo "$user:x:1000:" >>"$run/etc/group"
  echo "$user:*:19000:0:99999:7:::" >>"$run/etc/shadow"
  printf '%s\n' "Defaults env_keep += \"DEBIAN_FRONTEND\"" "$user ALL=(ALL) NOPASSWD: ALL" \
    >"$run/etc/sudoers.d/$user"
  chmod 440 "$run/etc/sudoers.d/$user"
  echo 'APT::Get::Assume-Yes "true";' >"$run/etc/apt/apt.conf.d/90assume-yes"
  mkdir -p "$run/home/$user/texloom"
  git ls-files -z | tar --null -T - -c | tar -x -C "$run/home/$user/texloom"
  chown -R 1000:1000 "$run/home/$user"
}

# As the user: the README's block, then GIMP's first start with the heal check.
install_and_start() {
  local block
  block=$(readme_block "${heading[$suite]}")
  [[ $block == *"apt-get install"* && $block == *scripts/install-plugins* ]] ||
    fail "README's \"${heading[$suite]}\" has no apt-get line and scripts/install-plugins"
  echo "readme-install: $suite, as the user:"
  sed 's/^/    /' <<<"$block"
  local status=0
  # The user's shell may cap the build's jobs (CMAKE_BUILD_PARALLEL_LEVEL) on a shared machine.
  in_root --user "$user" env CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
    bash -euo pipefail -c "cd ~/texloom && $block" \
    >"$run/tmp/install.log" 2>&1 || status=$?
  cp -n "$run"/var/cache/apt/archives/*.deb "$debs/" 2>/dev/null || true
  [ $status -eq 0 ] || { tail -30 "$run/tmp/install.log"; fail "the install fails"; }

  local checks=/tmp/checks out=/tmp/checks/out
  mkdir -p "$run$checks"
  cp tests/install/heal.scm tests/install/heal.py "$run$checks/"
  chmod -R a+rwX "$run$checks"
  local gimp
  if [ "$suite" = bookworm ]; then
    gimp=(gimp-console-2.10 -i -f
      -b "(begin (define check-out \"$out\") (load \"$checks/heal.scm\"))" -b "(gimp-quit 0)")
  else
    gimp=(env CHECK_OUT=$out gimp-console-3.0 -i -f --quit --batch-interpreter=python-fu-eval
      -b "exec(open('$checks/heal.py').read())")
  fi
  in_root --user "$user" timeout 300 "${gimp[@]}" </dev/null >"$run/tmp/start.log" 2>&1 || true
  local healed
  healed=$(cat "$run$out" 2>/dev/null || true)
  [[ $healed == "healed "* && $healed != "healed 255 0 0" ]] ||
    { tail -30 "$run/tmp/start.log"; fail "GIMP did not heal with Heal Selection: ${healed:-no result}"; }
  ! grep -i "failed to save" "$run/tmp/start.log" || fail "GIMP's quit fails to save its data"
  local folder missing=()
  for folder in brushes gradients patterns palettes scripts; do
    [ -d "$run/home/$user/${profile[$suite]}/$folder" ] || missing+=("$folder")
  done
  [ ${#missing[@]} -eq 0 ] ||
    fail "GIMP's first-run setup was skipped: no ${missing[*]} in ~/${profile[$suite]}"
  echo "readme-install: passed: $suite ($healed at the hole's middle)"
}

test_suite() {
  suite=$1
  mkdir -p "$cache"
  make_base "$suite"
  run=$(mktemp -d "$cache/$suite-install.XXXXXX")
  cp -a "$cache/$suite-base/." "$run/"
  debs=$cache/$suite-install-debs
  mkdir -p "$debs"
  cp -n "$debs"/*.deb "$run/var/cache/apt/archives/" 2>/dev/null || true
  prepare_machine
  install_and_start
  remove_root "$run"
  run=""
}

run=""
trap '[ -z "$run" ] || remove_root "$run"' EXIT
suites=("$@")
[ ${#suites[@]} -gt 0 ] || suites=(trixie bookworm)
for suite in "${suites[@]}"; do
  test_suite "$suite"
done
