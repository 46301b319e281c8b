#!/usr/bin/env bash
# shellcheck disable=SC2034  # the os-release texts are read by their names
# The Debian packages set-up asks for (scripts/packages.sh), held two ways:
# - the release is read off the system as each kind of system states it,
#   from a table of made-up roots: Debian 12 and 13 with their os-release
#   files, each with only /etc/debian_version, a testing release, another
#   distribution;
# - on this system, after set-up ran (scripts/test runs it first), every
#   package it asks for is installed as dpkg counts it, so its next run takes
#   the quick path, and the clang it names for the fuzz tree is there. A
#   name that the release only provides is never "installed" and fails here.
#
#   packages_test.sh PACKAGES_SH SCRATCH_DIR
set -uo pipefail
script=${1:?usage: packages_test.sh PACKAGES_SH SCRATCH_DIR}
scratch=${2:?usage: packages_test.sh PACKAGES_SH SCRATCH_DIR}
failures=0

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# shellcheck source=scripts/packages.sh
source "$script" || { echo "FAILED: cannot source $script"; exit 1; }

# A root with the files given, "-" for one it lacks.
make_root() {
    local root=$1 os_release=$2 debian_version=$3
    rm -rf "$root"
    mkdir -p "$root/etc"
    [ "$os_release" = - ] || printf '%s\n' "$os_release" >"$root/etc/os-release"
    [ "$debian_version" = - ] || printf '%s\n' "$debian_version" >"$root/etc/debian_version"
}

# The os-release files of the cases, each named in the table below.
bookworm='PRETTY_NAME="Debian GNU/Linux 12 (bookworm)"
NAME="Debian GNU/Linux"
VERSION_ID="12"
VERSION="12 (bookworm)"
VERSION_CODENAME=bookworm
ID=debian'
trixie='PRETTY_NAME="Debian GNU/Linux 13 (trixie)"
NAME="Debian GNU/Linux"
VERSION_ID="13"
VERSION="13 (trixie)"
VERSION_CODENAME=trixie
DEBIAN_VERSION_FULL=13.1
ID=debian'
forky='PRETTY_NAME="Debian GNU/Linux forky/sid"
NAME="Debian GNU/Linux"
VERSION_CODENAME=forky
ID=debian'
ubuntu='PRETTY_NAME="Ubuntu 24.04.1 LTS"
NAME="Ubuntu"
VERSION_ID="24.04"
ID=ubuntu
ID_LIKE=debian'

# name | os-release (the variable above that holds it) | debian_version | release | clang | name shown | packages in | not in
cases=(
    "bookworm|bookworm|12.11|12|clang++-14|Debian GNU/Linux 12 (bookworm)|clang-14 libclang-rt-14-dev libqt6opengl6-dev clang-format-14|clang-19"
    "trixie|trixie|13.1|13|clang++-19|Debian GNU/Linux 13 (trixie)|clang-19 libclang-rt-19-dev|libqt6opengl6-dev clang-14 clang-format-14"
    "12 without os-release|-|12.5|12|clang++-14|debian 12|clang-14 libqt6opengl6-dev clang-format-14|clang-19"
    "13 without os-release|-|13.0|13|clang++-19|debian 13|clang-19|libqt6opengl6-dev clang-format-14"
    "testing|forky|forky/sid||clang++-19|Debian GNU/Linux forky/sid|clang-19|libqt6opengl6-dev"
    "ubuntu|ubuntu|trixie/sid||clang++-19|Ubuntu 24.04.1 LTS|clang-19|clang-14"
    "nothing to read|-|-||clang++-19|an unknown system|clang-19|libqt6opengl6-dev"
)
common=(cmake ninja-build g++ qt6-base-dev qt6-charts-dev libqt6sql6-sqlite libqt6sql6-psql postgresql
        libpq-dev libsqlite3-dev appstream poppler-utils)

for entry in "${cases[@]}"; do
    IFS='|' read -r label os_release debian_version release clang shown wanted unwanted <<<"$entry"
    [ "$os_release" = - ] || os_release=${!os_release}
    make_root "$scratch/root" "$os_release" "$debian_version"
    quelvar_packages_for "$scratch/root"
    [ "$debian_release" = "$release" ] ||
        fail "$label: release '$debian_release', not '$release'"
    [ "$quelvar_clang" = "$clang" ] || fail "$label: clang '$quelvar_clang', not '$clang'"
    # The layout's clang-format is 14 where the release has it, else none.
    format=""
    [[ " $wanted " == *" clang-format-14 "* ]] && format=clang-format-14
    [ "$quelvar_clang_format" = "$format" ] ||
        fail "$label: clang-format '$quelvar_clang_format', not '$format'"
    [ "$debian_release_name" = "$shown" ] ||
        fail "$label: called '$debian_release_name', not '$shown'"
    listed=" ${quelvar_packages[*]} "
    for package in $wanted "${common[@]}"; do
        [[ $listed == *" $package "* ]] || fail "$label: $package not asked for"
    done
    for package in $unwanted; do
        [[ $listed != *" $package "* ]] || fail "$label: $package asked for"
    done
done

# This system.
quelvar_packages_for
echo "this system: ${debian_release_name} (release '${debian_release}'), packages: ${quelvar_packages[*]}"
for package in "${quelvar_packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)
    [ "$status" = installed ] ||
        fail "$package is '${status:-unknown to dpkg}', so set-up installs it on every run"
done
command -v "$quelvar_clang" >/dev/null || fail "$quelvar_clang, the fuzz tree's compiler, is missing"
if [ -n "$quelvar_clang_format" ]; then
    command -v "$quelvar_clang_format" >/dev/null ||
        fail "$quelvar_clang_format, the layout check's, is missing"
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "the packages of ${#cases[@]} kinds of system, and this one's installed"
