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

# clang-14 and its runtimes (libclang-rt-14-dev holds libFuzzer's) build the
# fuzz targets; the SQLite plugin of Qt SQL holds the training history; Qt
# Charts draws the Progress window's charts (its CMake files need Qt OpenGL's,
# which Debian 12's qt6-charts-dev does not bring: libqt6opengl6-dev); then
# what the packaging checks run: the validators of the desktop entry and the
# metainfo, man, dpkg-deb with dpkg-shlibdeps, file; pdftotext
# (poppler-utils), which reads the text of the score sheet's and the range
# card's PDFs back in their tests; and clang-format-14, the layout that
# scripts/test holds every C++ file to (scripts/format).
packages=(cmake ninja-build g++ qt6-base-dev libgl-dev libx11-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-dejavu-core libqt6sql6-sqlite qt6-charts-dev
          libqt6opengl6-dev clang-14 libclang-rt-14-dev desktop-file-utils appstream man-db dpkg-dev
          file poppler-utils clang-format-14)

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
  cmake -S "$root" -B "$build_dir" -G Ninja "${options[@]}"
fi
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
