# shellcheck shell=bash disable=SC2034  # the variables are for the scripts that source this
# The Debian packages that scripts/setup.sh installs, and the clang that
# scripts/fuzz builds with, for the release this runs on. Sourced by both
# (and by the test of this file). What differs between the releases quelvar
# is tested on:
#
#                        Debian 12 (bookworm)      Debian 13 (trixie)
#   clang, libFuzzer     clang-14,                 clang-19,
#                        libclang-rt-14-dev        libclang-rt-19-dev
#   Qt OpenGL's CMake    libqt6opengl6-dev         in qt6-base-dev, which
#   files (Qt Charts'                              provides that name
#   own look for them)
#   clang-format 14,     clang-format-14           none: the release has no
#   the layout scripts/                            clang-format 14, and the
#   test holds every C++                           layout is not checked
#   file to                                        there
#
# The release is read from the system itself (/etc/os-release, else
# /etc/debian_version), never from the package lists: on a fresh system
# those are empty until apt-get update, which set-up runs only when a
# package is missing. A name that a release only provides is not asked for
# there: dpkg-query never reports it installed, so set-up would install it
# on every run. Sourcing this sets
#   debian_release        12 or 13; empty on any other system
#   debian_release_name   what the system calls itself, for messages
#   quelvar_clang         the clang++ that builds the fuzz targets
#   quelvar_clang_format  the clang-format of the layout check; empty where
#                         the release has no clang-format 14
#   quelvar_packages      the packages, this release's column included
#   quelvar_bench_packages what scripts/bench needs besides them
# Any other system gets Debian 13's column (set-up says that it is not a
# release quelvar is tested on).

# quelvar_packages_for [ROOT]: the above for the system under ROOT (/ when
# none is given).
quelvar_packages_for() {
  local root=${1:-}
  local id="" version="" name="" key value
  if [ -r "$root/etc/os-release" ]; then
    # Read, not sourced: only these fields, none of the file's code.
    while IFS='=' read -r key value; do
      value=${value#[\"\']}
      value=${value%[\"\']}
      case "$key" in
        ID) id=$value ;;
        VERSION_ID) version=$value ;;
        PRETTY_NAME) name=$value ;;
      esac
    done <"$root/etc/os-release"
  fi
  if [ -z "$version" ] && [ "${id:-debian}" = debian ] && [ -r "$root/etc/debian_version" ]; then
    # "12.11", "13.1"; a testing system says "forky/sid" and stays unknown.
    version=$(sed -n '1s/^\([0-9][0-9]*\)\..*/\1/p' "$root/etc/debian_version")
    id=debian
  fi
  debian_release_name=${name:-${id:-an unknown system}${version:+ $version}}
  debian_release=""
  if [ "$id" = debian ]; then
    case "$version" in
      12 | 13) debian_release=$version ;;
    esac
  fi

  # The SQLite plugin of Qt SQL holds the training history, and its
  # PostgreSQL plugin a club's history on a server; libsqlite3-dev the
  # headers of the SQLite library that plugin is built on, through whose
  # handle the Progress window reads a file's shots; the server itself
  # (postgresql) is what the test command runs the history's suite against,
  # and libpq-dev the client library's headers for the benchmark's plain
  # SELECT beside the program's reads; Qt Charts draws
  # the Progress window's charts; clang and its runtimes (libclang-rt-*-dev
  # holds libFuzzer's) build the fuzz targets; then what the packaging checks
  # run: the validators of the desktop entry and the metainfo, man, dpkg-deb
  # with dpkg-shlibdeps, file; and pdftotext (poppler-utils), which reads the
  # text of the score sheet's and the range card's PDFs back in their tests.
  quelvar_packages=(cmake ninja-build g++ qt6-base-dev libgl-dev libx11-dev libgtest-dev
                    libgmock-dev libbenchmark-dev fonts-dejavu-core libqt6sql6-sqlite
                    libqt6sql6-psql libsqlite3-dev postgresql libpq-dev qt6-charts-dev)
  case "$debian_release" in
    12)
      quelvar_clang=clang++-14
      quelvar_clang_format=clang-format-14
      quelvar_packages+=(libqt6opengl6-dev clang-14 libclang-rt-14-dev clang-format-14)
      ;;
    *)
      quelvar_clang=clang++-19
      quelvar_clang_format=""
      quelvar_packages+=(clang-19 libclang-rt-19-dev)
      ;;
  esac
  quelvar_packages+=(desktop-file-utils appstream man-db dpkg-dev file poppler-utils)
  # What scripts/bench alone needs: an X server without a screen (xvfb),
  # under which the start-up benchmark times the program's start as a
  # desktop shows it, beside the offscreen platform's start.
  quelvar_bench_packages=(xvfb)
}

quelvar_packages_for ""
