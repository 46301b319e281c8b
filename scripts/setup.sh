#!/usr/bin/env bash
# Shared set-up of scripts/run, scripts/test, scripts/bench, scripts/fuzz,
# scripts/soak and scripts/package: installs the Debian packages that are
# missing, then configures and builds one build tree.
#
#   scripts/setup.sh [--target TARGET] BUILD_DIR [CMAKE_OPTION...] [--target=TARGET]
#
# With a target only that target and what it needs are built (scripts/run
# builds the program alone); without one, everything: the tests, benchmarks
# and tools too. Either way the tree and its configuration are the same, so
# a later full build finds what the first one made.
# Quick when nothing changed: the package check is one dpkg-query and the
# build is a Ninja no-op.
set -euo pipefail

usage="usage: scripts/setup.sh [--target TARGET] BUILD_DIR [CMAKE_OPTION...] [--target=TARGET]"
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
targets=()
if [ "${1:-}" = --target ]; then
  targets=(--target "${2:?$usage}")
  shift 2
fi
build_dir=${1:?$usage}
shift
options=()
for argument in "$@"; do
  case "$argument" in
    --target=*) targets+=(--target "${argument#--target=}") ;;
    *) options+=("$argument") ;;
  esac
done

# The packages of the release this runs on (scripts/packages.sh says which
# and why).
# shellcheck source=scripts/packages.sh
. "$root/scripts/packages.sh"
if [ -z "$debian_release" ]; then
  echo "quelvar set-up: $debian_release_name is not Debian 12 or 13, the releases quelvar" \
    "is tested on; trying Debian 13's packages" >&2
fi

missing=()
for package in "${quelvar_packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "quelvar set-up: installing missing packages: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    as_root=()
  elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "quelvar set-up: need root or sudo to install: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S "$root" -B "$build_dir" -G Ninja "${options[@]}"
fi
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
