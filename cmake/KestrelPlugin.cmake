# kestrel_add_plugin(<name> RESOURCES <file.rc> SOURCES <files...>
#                    [LIBRARIES <targets...>] [FRAMEWORK <framework target>])
#
# A plug-in is a shared library named exactly <name>.mfx, with the framework
# linked in and only the host's exports visible. Its references bind to its own
# definitions first (-Bsymbolic), so two plug-ins in one process never
# interpose each other's framework code. On Windows a module definition file
# made from the export list names the exports and their ordinals, and a DLL
# binds its own references anyway.
include(${CMAKE_CURRENT_LIST_DIR}/ExportList.cmake)

# What a Windows plug-in without OpenCV may import: the system's DLLs, the
# C runtime every Windows has and the compiler's runtime, which goes beside
# the host (KESTREL_RUNTIME_IMPORTS). One with OpenCV imports the dependency
# layer and OpenCV too (KESTREL_OPENCV_IMPORTS). Never the host's surface
# library: its services are bound at run time (kestrel/SurfaceBinding.h).
set(KESTREL_PLUGIN_IMPORTS KERNEL32.dll USER32.dll GDI32.dll msvcrt.dll)

# Whether any of `libraries`, or what they link, is kestrel::opencv.
function(kestrel_links_opencv out)
  set(found FALSE)
  foreach(library IN LISTS ARGN)
    if(library STREQUAL "kestrel::opencv")
      set(found TRUE)
    elseif(TARGET ${library})
      get_target_property(linked ${library} INTERFACE_LINK_LIBRARIES)
      if(linked)
        kestrel_links_opencv(found ${linked})
      endif()
    endif()
    if(found)
      break()
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(kestrel_add_plugin name)
  cmake_parse_arguments(arg "" "RESOURCES;FRAMEWORK" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT arg_FRAMEWORK)
    set(arg_FRAMEWORK kestrel-framework)
  endif()
  kestrel_links_opencv(needs_opencv ${arg_LIBRARIES})
  add_library(${name} MODULE ${arg_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".mfx"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${arg_FRAMEWORK}>" ${arg_LIBRARIES})
  if(WIN32)
    set(definition "${CMAKE_CURRENT_BINARY_DIR}/${name}.def")
    kestrel_write_module_definition("${definition}" "${name}.mfx")
    target_sources(${name} PRIVATE "${definition}")
    set(imports ${KESTREL_PLUGIN_IMPORTS} ${KESTREL_RUNTIME_IMPORTS})
    set(layer)
    if(needs_opencv)
      list(APPEND imports ${KESTREL_OPENCV_IMPORTS})
      set(layer -DLAYER=$<TARGET_FILE:cv-legacy>)
    endif()
    if(BUILD_TESTING)
      add_test(NAME ${name}.export_and_import_tables
        COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DMODULE=$<TARGET_FILE:${name}>
                "-DIMPORTS=${imports}" ${layer}
                -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckPluginTables.cmake)
    endif()
  else()
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic -Wl,--no-undefined)
  endif()
  if(arg_RESOURCES)
    kestrel_add_resources(${name} ${arg_RESOURCES})
  endif()
endfunction()
