#!/usr/bin/env bash
# The bash completion of quelvar-table, called as bash calls it: COMP_WORDS
# and COMP_CWORD set, the function run, COMPREPLY read. And held to the tool
# itself: the options it completes are those of quelvar-table --help, and
# every value it offers the tool takes.
#
#   completion_test.sh COMPLETION_FILE QUELVAR_TABLE
set -uo pipefail
completion=${1:?usage: completion_test.sh COMPLETION_FILE QUELVAR_TABLE}
tool=${2:?usage: completion_test.sh COMPLETION_FILE QUELVAR_TABLE}
failures=0

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# shellcheck source=/dev/null
source "$completion" || { echo "FAILED: cannot source $completion"; exit 1; }

registered=$(complete -p quelvar-table 2>/dev/null)
[ "$registered" = "complete -F _quelvar_table quelvar-table" ] ||
    fail "registered as: '$registered'"

# What the completion offers for a command line split into words, the last
# one being completed; one offer a line, sorted.
offers() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _quelvar_table
    if [ ${#COMPREPLY[@]} -gt 0 ]; then printf '%s\n' "${COMPREPLY[@]}" | sort; fi
}

lines() { printf '%s\n' "$@" | sort; }

options=$(lines --zero --elevation --windage --wind-speed --wind-dir --range --format --help \
    --version)
zeros=$(lines 100 200 300 400 500 600 700 800 900 1000)

# Each case: what is expected, then the words (the program's name first).
check() {
    local expected=$1
    shift
    local got
    got=$(offers "$@")
    [ "$got" = "$expected" ] ||
        fail "words [$*]: expected [$(echo $expected)], got [$(echo $got)]"
}

check "$options" quelvar-table ""
check "$options" quelvar-table -
check "$options" quelvar-table --zero 300 ""
check "$(lines --wind-speed --wind-dir --windage)" quelvar-table --wi
check "$(lines --wind-speed --wind-dir)" quelvar-table --wind-
check "--format" quelvar-table --fo
check "" quelvar-table --bogus
check "" quelvar-table 300
# The values of --format and --zero, after a blank and after '=' (which bash
# makes a word of its own, COMP_WORDBREAKS holding it).
check "$(lines text csv json)" quelvar-table --format ""
check "json" quelvar-table --format j
check "csv" quelvar-table --range 100 --format = c
check "$(lines text csv json)" quelvar-table --format =
check "$zeros" quelvar-table --zero ""
check "$(lines 100 1000)" quelvar-table --zero 1
check "$(lines 100 1000)" quelvar-table --zero = 1
check "" quelvar-table --zero 15
# Where '=' is no word break, the word is the whole "--zero=1".
check "$(lines --zero=100 --zero=1000)" quelvar-table --zero=1
check "--format=csv" quelvar-table --format=c
# The numbers and ranges of the other options are the user's own.
for option in --elevation --windage --wind-speed --wind-dir --range; do
    check "" quelvar-table "$option" ""
    check "" quelvar-table "$option" = ""
done
# Nothing follows --help or --version.
check "" quelvar-table --help ""
check "" quelvar-table --zero 300 --version -

# The tool's own options: every "--name" its help starts a line with.
help_options=$("$tool" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p' | sort -u)
[ -n "$help_options" ] || fail "no option found in quelvar-table --help"
completed=$(offers quelvar-table "")
[ "$help_options" = "$completed" ] ||
    fail "--help has [$(echo $help_options)], the completion [$(echo $completed)]"

# Every value offered is one the tool takes.
for value in $(offers quelvar-table --format ""); do
    "$tool" --format "$value" --range 100 >/dev/null 2>&1 || fail "--format $value is refused"
done
for value in $(offers quelvar-table --zero ""); do
    "$tool" --zero "$value" --range 100 >/dev/null 2>&1 || fail "--zero $value is refused"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "the completion of quelvar-table: every case as expected"
