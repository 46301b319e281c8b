# The sanitizers' options for every run in the sanitizer and fuzz trees,
# sourced by scripts/test, scripts/fuzz and scripts/soak. Any report ends
# the program with a failure (the trees are also built with
# -fno-sanitize-recover=all); leak checking is on, with the suppressions of
# tools/sanitizers/lsan.supp (leaks inside Qt's, fontconfig's, D-Bus's and
# X11's own libraries only, each with its reason).
sanitizer_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:check_initialization_order=1:strict_init_order=1:detect_invalid_pointer_pairs=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$sanitizer_root/tools/sanitizers/lsan.supp:print_suppressions=0"
