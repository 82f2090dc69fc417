# The plug-ins' exports as host-contract/include/kestrel/host/Exports.h lists
# them, read by the Windows build (module definition files) and by the check
# of the built export directories, so the header stays the one list.
#
# kestrel_read_export_list(<out>) sets <out> to "name:ordinal:argument count"
# items, in the header's order.
set(KESTREL_EXPORTS_HEADER "${CMAKE_CURRENT_LIST_DIR}/../host-contract/include/kestrel/host/Exports.h")

function(kestrel_read_export_list out)
  file(READ "${KESTREL_EXPORTS_HEADER}" header)
  string(REGEX MATCHALL "X\\([A-Za-z]+, [0-9]+, [0-9]+," entries "${header}")
  set(list)
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "X\\(([A-Za-z]+), ([0-9]+), ([0-9]+)," "\\1:\\2:\\3" item "${entry}")
    list(APPEND list "${item}")
  endforeach()
  if(NOT list)
    message(FATAL_ERROR "no exports found in ${KESTREL_EXPORTS_HEADER}")
  endif()
  set(${out} "${list}" PARENT_SCOPE)
endfunction()

# kestrel_write_module_definition(<file> <module file name>) writes the
# module definition file of one plug-in: its module name, and each export
# under its undecorated name and ordinal, bound to the stdcall symbol
# Name@N (N = 4 bytes per argument) so a changed argument count fails the
# link instead of exporting a function the host would call wrongly.
function(kestrel_write_module_definition file module)
  kestrel_read_export_list(exports)
  set(text "LIBRARY \"${module}\"\nEXPORTS\n")
  foreach(item IN LISTS exports)
    string(REPLACE ":" ";" fields "${item}")
    list(GET fields 0 name)
    list(GET fields 1 ordinal)
    list(GET fields 2 arguments)
    math(EXPR bytes "4 * ${arguments}")
    string(APPEND text "  ${name} = ${name}@${bytes} @${ordinal}\n")
  endforeach()
  file(CONFIGURE OUTPUT "${file}" CONTENT "${text}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${KESTREL_EXPORTS_HEADER}")
endfunction()
