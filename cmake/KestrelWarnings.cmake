# Compiler warnings for the code of this tree, carried by one interface
# target instead of global flags, so what we only build from others' sources
# (GoogleTest on Windows, see WindowsTree.cmake) and what
# kestrel-windows/build.sh builds keep the warnings their authors chose.
#
# The tree builds without a warning on every build (Linux, sanitizers,
# Windows), so a new one is an error. Another compiler may warn where ours
# does not: -DKESTREL_WARNINGS_AS_ERRORS=OFF keeps the warnings and lets the
# build go on.
option(KESTREL_WARNINGS_AS_ERRORS "Treat compiler warnings in Kestrel's own code as errors" ON)

add_library(kestrel-warnings INTERFACE)
target_compile_options(kestrel-warnings INTERFACE
  $<$<COMPILE_LANGUAGE:C,CXX>:-Wall -Wextra $<$<BOOL:${KESTREL_WARNINGS_AS_ERRORS}>:-Werror>>)

# Links kestrel-warnings into every target that compiles something in
# `directory` and the folders below it, leaving out folders outside the
# source tree (third-party sources added with add_subdirectory). Called once
# at the end of the top-level CMakeLists.txt, so a target added anywhere in
# the tree gets the warnings without naming them.
function(kestrel_link_warnings directory)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_link_libraries(${target} PRIVATE kestrel-warnings)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${subdirectory}" NORMALIZE ours)
    if(ours)
      kestrel_link_warnings("${subdirectory}")
    endif()
  endforeach()
endfunction()
