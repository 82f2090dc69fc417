# kestrel_add_valgrind_test(<name> <program target> [ARGS <arguments...>] [FIXTURES <fixtures...>])
#
# A test program under valgrind: any invalid access, any use of uninitialised
# memory, and any block lost at exit fails it. Debug information is kept past
# FreeLibrary so a block lost by an unloaded plug-in names the plug-in's code.
# FIXTURES: the CTest fixtures the program's tests need.
# The tests carry the label `valgrind`: valgrind cannot run a program built
# with the sanitizers, so the sanitizer run (scripts/sanitize.sh) leaves them
# out with `ctest -LE valgrind`.
include_guard(GLOBAL)

find_program(KESTREL_VALGRIND valgrind)
function(kestrel_add_valgrind_test name program)
  cmake_parse_arguments(arg "" "" "ARGS;FIXTURES" ${ARGN})
  if(KESTREL_VALGRIND AND NOT WIN32)  # valgrind runs Linux programs only
    add_test(NAME ${name}
      COMMAND ${KESTREL_VALGRIND} --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect
              --keep-debuginfo=yes
              $<TARGET_FILE:${program}> ${arg_ARGS}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(${name} PROPERTIES LABELS valgrind FIXTURES_REQUIRED "${arg_FIXTURES}")
  endif()
endfunction()
