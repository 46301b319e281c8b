#!/usr/bin/env bash
# Shared set-up of scripts/run, scripts/test, scripts/bench and
# scripts/package: installs the Debian packages that are missing, then
# configures and builds one build tree.
#
#   scripts/setup.sh [--target TARGET] BUILD_DIR [CMAKE_OPTION...]
#
# With --target only that target and what it needs are built (scripts/run
# builds the program alone); without it, everything: the tests, benchmarks
# and tools too. Either way the tree and its configuration are the same, so
# a later full build finds what the first one made.
#
# Quick when nothing changed: the package check is one dpkg-query and the
# build is a Ninja no-op.
set -euo pipefail

usage="usage: scripts/setup.sh [--target TARGET] BUILD_DIR [CMAKE_OPTION...]"
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
target=()
if [ "${1:-}" = --target ]; then
  target=(--target "${2:?$usage}")
  shift 2
fi
build_dir=${1:?$usage}
shift

# The build's, then what the packaging checks run: the validators of the
# desktop entry and the metainfo, man, dpkg-deb with dpkg-shlibdeps, file.
packages=(cmake ninja-build g++ qt6-base-dev libgl-dev libx11-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-dejavu-core libqt6sql6-sqlite
          desktop-file-utils appstream man-db dpkg-dev file)

missing=()
for package in "${packages[@]}"; do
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
  cmake -S "$root" -B "$build_dir" -G Ninja "$@"
fi
cmake --build "$build_dir" --parallel "$(nproc)" "${target[@]}"
