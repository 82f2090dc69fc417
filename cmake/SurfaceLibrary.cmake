# kestrel_add_surface_library(<target> FIRST_ORDINAL <n> [REVERSED]
#                             SOURCES <files...> BINDING_FILES <files...>)
#
# A surface library as the host has one: a shared library named MMFS2 (the
# DLL MMFS2.dll; libMMFS2.so on Linux) that exports each service of
# host-contract/include/kestrel/host/Surface.h by ordinal only, under no
# name. The sources define each service as mmfs2_<service> (declared from
# the same table). The ordinals run from FIRST_ORDINAL in the table's order,
# or in its reverse order; each of BINDING_FILES gets them as a binding file,
# which is how the plug-ins beside it bind the library.

# "name:argument count" items, in the table's order; <header_file> is set to the
# table's file.
function(kestrel_read_surface_services out header_file)
  set(header_path "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../host-contract/include/kestrel/host/Surface.h")
  set(${header_file} "${header_path}" PARENT_SCOPE)
  file(READ "${header_path}" header)
  string(REGEX MATCHALL "X\\([A-Za-z0-9]+, KESTREL_STDCALL, [0-9]+," entries "${header}")
  set(list)
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "X\\(([A-Za-z0-9]+), KESTREL_STDCALL, ([0-9]+)," "\\1:\\2" item "${entry}")
    list(APPEND list "${item}")
  endforeach()
  if(NOT list)
    message(FATAL_ERROR "no surface services found in ${header_path}")
  endif()
  set(${out} "${list}" PARENT_SCOPE)
endfunction()

function(kestrel_add_surface_library target)
  cmake_parse_arguments(arg "REVERSED" "FIRST_ORDINAL" "SOURCES;BINDING_FILES" ${ARGN})
  kestrel_read_surface_services(services header)
  list(LENGTH services count)
  set(binding "# The ordinals of the surface services of the MMFS2.dll this build makes.\n")
  set(definition "LIBRARY \"MMFS2.dll\"\nEXPORTS\n")
  set(table "")
  set(index 0)
  foreach(item IN LISTS services)
    string(REPLACE ":" ";" fields "${item}")
    list(GET fields 0 name)
    list(GET fields 1 arguments)
    if(arg_REVERSED)
      math(EXPR ordinal "${arg_FIRST_ORDINAL} + ${count} - 1 - ${index}")
    else()
      math(EXPR ordinal "${arg_FIRST_ORDINAL} + ${index}")
    endif()
    math(EXPR bytes "4 * ${arguments}")
    string(APPEND binding "${name} = ${ordinal}\n")
    string(APPEND definition "  mmfs2_${name}@${bytes} @${ordinal} NONAME\n")
    string(APPEND table "    {${ordinal}, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&mmfs2_${name}))},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${header}")
  foreach(file IN LISTS arg_BINDING_FILES)
    file(CONFIGURE OUTPUT "${file}" CONTENT "${binding}" @ONLY)
  endforeach()

  add_library(${target} SHARED ${arg_SOURCES})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME MMFS2 CXX_VISIBILITY_PRESET hidden)
  if(WIN32)
    set_target_properties(${target} PROPERTIES PREFIX "")
    set(exports "${CMAKE_CURRENT_BINARY_DIR}/${target}.def")
    file(CONFIGURE OUTPUT "${exports}" CONTENT "${definition}" @ONLY)
  else()
    # ELF has no ordinals: the Win32 stand-in's GetProcAddress reads them
    # from this table (winapi/ordinal_exports.h).
    set(exports "${CMAKE_CURRENT_BINARY_DIR}/${target}-ordinal-exports.cpp")
    set(text "// Made by kestrel_add_surface_library.\n#include \"kestrel/host/Surface.h\"\n#include \"winapi/ordinal_exports.h\"\n\n")
    string(APPEND text "#define DECLARE(name, convention, arguments, result, parameters) \\\n")
    string(APPEND text "  extern \"C\" result convention mmfs2_##name parameters;\nKESTREL_SURFACE_SERVICES(DECLARE)\n\n")
    string(APPEND text "namespace {\nconst StandinOrdinalExport kEntries[] = {\n${table}};\n}  // namespace\n\n")
    string(APPEND text "extern \"C\" __attribute__((visibility(\"default\"))) const StandinOrdinalExports standinOrdinalExports = {\n")
    string(APPEND text "    kEntries, int(sizeof kEntries / sizeof kEntries[0])};\n")
    file(CONFIGURE OUTPUT "${exports}" CONTENT "${text}" @ONLY)
  endif()
  target_sources(${target} PRIVATE "${exports}")
endfunction()
