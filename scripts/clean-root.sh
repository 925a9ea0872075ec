# Clean Debian roots for the tests that install something as a user of that release would
# (sourced by scripts/test-package and tests/install/readme-install.sh): bookworm for Debian 12
# with GIMP 2.10, trixie for Debian 13 with GIMP 3.
#
# Each clean root is made once with mmdebstrap and kept in /var/cache/texloom/SUITE-base
# together with the packages GIMP needs, downloaded but not installed; each run works in a copy
# of it ($run), which is deleted afterwards. Whatever is mounted for a run lives in a mount
# namespace of its own, so it vanishes with the run's processes and never outlives them inside
# the copy.

cache=/var/cache/texloom
mirror=http://deb.debian.org/debian
security=http://deb.debian.org/debian-security
# What a base holds beyond apt, and what it keeps downloaded for the runs (GIMP, for GIMP 3's
# Python-Fu, which the tests are written in, its bindings, and Debian 13's own lintian, which
# checks a package for Debian 13 where this machine's checks one for Debian 12); a change of
# either makes a new base. Debian 13's gettext ignores LANGUAGE under the C.UTF-8 locale, so
# its base also holds a German locale for the German checks.
declare -A base_include=([bookworm]="man-db,gettext-base" [trixie]="man-db,gettext-base,locales")
declare -A base_download=([bookworm]="gimp" [trixie]="gimp gir1.2-gimp-3.0 python3-gi lintian")
declare -A gimp_packages=([bookworm]="gimp" [trixie]="gimp gir1.2-gimp-3.0 python3-gi")
declare -A base_locales=([bookworm]="" [trixie]="de_DE.UTF-8")

# Refuses to delete a folder while anything is mounted at or under it: deleting a root with the
# machine's /dev bound inside would delete the machine's own device files.
remove_root() {
  local dir=$1
  [ -e "$dir" ] || return 0
  if findmnt -rn -o TARGET | grep -qE "^$dir(/|$)"; then
    echo "${0##*/}: not deleting $dir: something is mounted inside it:" >&2
    findmnt -rn -o TARGET | grep -E "^$dir(/|$)" >&2
    return 1
  fi
  rm -rf --one-file-system "$dir"
}

make_base() {
  local suite=$1
  local base=$cache/$suite-base
  local stamp="$suite apt ${base_include[$suite]} | ${base_download[$suite]}"
  [ -z "${base_locales[$suite]}" ] || stamp="$stamp | ${base_locales[$suite]}"
  if [ -f "$base/etc/texloom-base" ] && [ "$(cat "$base/etc/texloom-base")" = "$stamp" ]; then
    return 0
  fi
  echo "${0##*/}: making a clean $suite root in $base"
  remove_root "$base.partial"
  remove_root "$base"
  local locale_hook=true
  [ -z "${base_locales[$suite]}" ] ||
    locale_hook="echo '${base_locales[$suite]} UTF-8' >\"\$1/etc/locale.gen\" && chroot \"\$1\" locale-gen"
  mmdebstrap --mode=root --variant=apt --include="${base_include[$suite]}" \
    --skip=cleanup/apt/lists,cleanup/apt/cache \
    --customize-hook="chroot \"\$1\" apt-get install -y -qq -d --no-install-recommends ${base_download[$suite]}" \
    --customize-hook="$locale_hook" \
    --customize-hook="echo '$stamp' >\"\$1/etc/texloom-base\"" \
    "$suite" "$base.partial" \
    "deb $mirror $suite main" "deb $mirror $suite-updates main" \
    "deb $security $suite-security main" >"$cache/$suite-base.log" 2>&1 ||
    { tail -40 "$cache/$suite-base.log"; exit 1; }
  mv "$base.partial" "$base"
}

# in_root [--user NAME] CMD...: runs a command inside the run's root, as root or as the root's
# user NAME (in its home), with /proc mounted in a mount namespace of its own that ends with the
# command. The root's /dev holds the device nodes mmdebstrap made; nothing of the machine's is
# bound into it.
in_root() {
  local userspec=() home=/root
  if [ "$1" = --user ]; then
    userspec=(--userspec="$2:$2")
    home=/home/$2
    shift 2
  fi
  unshare --mount --propagation private --fork --pid --mount-proc="$run/proc" \
    chroot "${userspec[@]}" "$run" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$home" \
    LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}
