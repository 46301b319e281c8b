# quelvar_add_fuzz_target(NAME name [SOURCES file...] LIBS target... [DICT file]
#                         [MAX_LEN bytes] [CORPUS folder])
#
# One fuzz target: a source that defines LLVMFuzzerTestOneInput (and, if it
# needs one, LLVMFuzzerInitialize) for the libraries in LIBS. SOURCES default
# to <name>/<name>_fuzz.cpp and CORPUS to <name>/corpus, beside the calling
# CMakeLists.txt; DICT is a libFuzzer dictionary and MAX_LEN the longest
# input libFuzzer makes (its own default when not given). Every target sees
# fuzz/support through an include root of its own.
#
# What it builds depends on the tree:
# - with QUELVAR_TESTS (the test and sanitizer trees): fuzz_<name>_replay, a
#   plain program that runs every file of the committed corpus through the
#   target, registered with CTest as fuzz_<name>_replay;
# - with QUELVAR_FUZZ (clang): fuzz_<name>, the libFuzzer program, listed in
#   the build tree's fuzz/targets.txt for scripts/fuzz and built by the
#   quelvar_fuzz_targets target.
function(quelvar_add_fuzz_target)
  cmake_parse_arguments(ARG "" "NAME;DICT;MAX_LEN;CORPUS" "SOURCES;LIBS" ${ARGN})
  set(name ${ARG_NAME})
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES ${name}/${name}_fuzz.cpp)
  endif()
  if(NOT ARG_CORPUS)
    set(ARG_CORPUS ${name}/corpus)
  endif()
  get_filename_component(corpus ${ARG_CORPUS} ABSOLUTE)
  set(dict "")
  if(ARG_DICT)
    get_filename_component(dict ${ARG_DICT} ABSOLUTE)
  endif()
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "fuzz target ${name}: no corpus folder ${corpus}")
  endif()

  if(QUELVAR_TESTS)
    add_executable(fuzz_${name}_replay ${ARG_SOURCES} ${QUELVAR_FUZZ_REPLAY})
    quelvar_add_include_root(fuzz_${name}_replay PRIVATE fuzz/support)
    target_link_libraries(fuzz_${name}_replay PRIVATE ${ARG_LIBS} quelvar_warnings)
    add_test(NAME fuzz_${name}_replay COMMAND fuzz_${name}_replay ${corpus})
    set_tests_properties(fuzz_${name}_replay PROPERTIES TIMEOUT 300)
  endif()

  if(QUELVAR_FUZZ)
    add_executable(fuzz_${name} ${ARG_SOURCES})
    quelvar_add_include_root(fuzz_${name} PRIVATE fuzz/support)
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS} quelvar_warnings)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(quelvar_fuzz_targets fuzz_${name})
    file(APPEND ${QUELVAR_FUZZ_MANIFEST}
      "${name}|${CMAKE_CURRENT_BINARY_DIR}/fuzz_${name}|${corpus}|${dict}|${ARG_MAX_LEN}\n")
  endif()
endfunction()
