# cmake -DBUILD=<build folder> -DHOST=<kestrel-host.exe> -DSURFACES=<MMFS2.dll>
#       -DWINE_RUN=<wine-run> -DSTRIP=<strip> "-DBUILD_PATHS=<folder>;..."
#       -DWORK=<folder> -P CheckBundle.cmake
#
# The bundle an author installs holds everything the plug-ins need: installed
# into a folder of its own, and its extensions and DLLs put beside a host that
# has nothing else (the simulated host and its stand-in surface library, with
# no binding file), each of the five plug-ins loads and shows its editor
# view. A DLL missing from the bundle makes Windows refuse the plug-in that
# needs it. It ships the frontal-face cascade, and, stripped as
# scripts/bundle-windows.sh strips it, no module names a folder of the
# machine that built it.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${WORK}/bundle"
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
file(GLOB extensions "${WORK}/bundle/extensions/*.mfx")
file(GLOB dlls "${WORK}/bundle/dlls/*.dll")
list(LENGTH extensions count)
if(NOT count EQUAL 5)
  message(FATAL_ERROR "the bundle holds ${count} extensions, not 5: ${extensions}")
endif()
if(NOT EXISTS "${WORK}/bundle/cascades/haarcascade_frontalface_default.xml")
  message(FATAL_ERROR "the bundle holds no frontal-face cascade")
endif()
if(EXISTS "${WORK}/bundle/extensions/mmfs2-ordinals.txt")
  message(FATAL_ERROR "the bundle binds the stand-in's ordinals, which are not the host's")
endif()
foreach(module IN LISTS extensions dlls)
  execute_process(COMMAND "${STRIP}" --strip-debug "${module}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${STRIP} cannot strip ${module}")
  endif()
  foreach(folder IN LISTS BUILD_PATHS)
    if(folder)
      file(STRINGS "${module}" named LIMIT_COUNT 1 REGEX "${folder}")
      if(named)
        message(FATAL_ERROR "${module} names the build machine's ${folder}: ${named}")
      endif()
    endif()
  endforeach()
endforeach()
file(COPY ${extensions} ${dlls} "${HOST}" "${SURFACES}" DESTINATION "${WORK}/host")
get_filename_component(host_name "${HOST}" NAME)
foreach(extension IN LISTS extensions)
  get_filename_component(name "${extension}" NAME)
  execute_process(COMMAND "${WINE_RUN}" "${WORK}/host/${host_name}" editor "${WORK}/host/${name}"
                  OUTPUT_VARIABLE shown ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT shown MATCHES "identifier:")
    message(FATAL_ERROR "${name} does not load beside the bundle's DLLs alone (status ${status}):\n${errors}${shown}")
  endif()
  message(STATUS "${name} loads with the bundle's DLLs alone")
endforeach()
file(REMOVE_RECURSE "${WORK}")
