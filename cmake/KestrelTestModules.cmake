# Test modules: the plug-ins and libraries that only tests load (the test
# plug-ins, the stand-ins' loader and resource modules, the dependency
# layer's probes). They are built into test-modules/ beside bin/, so bin/
# holds the five plug-ins and what runs them, and nothing there that a look
# at bin/*.mfx would take for one of the five.
#
# Test programs stay in bin/, beside the plug-ins they load by file name, and
# reach the test modules through KESTREL_TEST_MODULES_FROM_PROGRAM, the
# folder relative to their own: a relative path holds under Wine as on Linux.
# A test module's references to libraries in bin/ resolve through the build's
# run path on Linux, and on Windows through the modules the test program has
# loaded already (MMFS2.dll).
set(KESTREL_TEST_MODULE_DIR ${CMAKE_BINARY_DIR}/test-modules)
file(RELATIVE_PATH KESTREL_TEST_MODULES_FROM_PROGRAM ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} ${KESTREL_TEST_MODULE_DIR})

# kestrel_test_module(<target>...): built into the test-module folder.
function(kestrel_test_module)
  foreach(target IN LISTS ARGN)
    # A module is a library output; a Windows DLL of a shared library is a
    # runtime output.
    set_target_properties(${target} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${KESTREL_TEST_MODULE_DIR}
      RUNTIME_OUTPUT_DIRECTORY ${KESTREL_TEST_MODULE_DIR})
  endforeach()
endfunction()

# kestrel_finds_test_modules(<target> <PRIVATE|PUBLIC|INTERFACE>): the target's
# sources see KESTREL_TEST_MODULES_FROM_PROGRAM, e.g. "../test-modules".
function(kestrel_finds_test_modules target scope)
  target_compile_definitions(${target} ${scope} KESTREL_TEST_MODULES_FROM_PROGRAM="${KESTREL_TEST_MODULES_FROM_PROGRAM}")
endfunction()
