# cmake -DOBJDUMP=<objdump> -DMODULE=<file.mfx> "-DIMPORTS=<dll>;..."
#       [-DLAYER=<cv-legacy.dll>] -P CheckPluginTables.cmake
#
# Reads the export directory of a built Windows plug-in as the loader and the
# host see it and checks it against the export list: the module name is the
# file's name, every export has its name and its ordinal, and nothing else is
# exported, by name or by ordinal alone. Its imports come from the DLLs of
# IMPORTS only: a user's machine has the system's, not the compiler's. With
# LAYER, every function the dependency layer exports that the plug-in calls
# is imported from the layer: opencv_world exports stubs under some of the
# same names (cvQueryFrame, cvCreateFileCapture, ...), and the import table
# fixes for good which DLL a name binds to.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ExportList.cmake)

execute_process(COMMAND "${OBJDUMP}" -p "${MODULE}" OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${MODULE}")
endif()
get_filename_component(file_name "${MODULE}" NAME)
set(faults)

if(NOT dump MATCHES "\nName[ \t]+[0-9a-fA-F]+ ([^\n]*)\n")
  message(FATAL_ERROR "${MODULE} has no export directory")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL file_name)
  list(APPEND faults "module name is '${CMAKE_MATCH_1}', not '${file_name}'")
endif()

string(REGEX MATCH "Ordinal Base[ \t]+([0-9]+)" _ "${dump}")
set(base ${CMAKE_MATCH_1})
# objdump numbers the name table's entries from the ordinal base.
string(REGEX REPLACE ".*\\[Ordinal/Name Pointer\\] Table\n" "" name_table "${dump}")
string(REGEX REPLACE "\n\n.*" "" name_table "${name_table}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" named "${name_table}")
set(actual)
foreach(line IN LISTS named)
  string(REGEX REPLACE "\\[ *([0-9]+)\\] (.+)" "\\1;\\2" fields "${line}")
  list(GET fields 0 index)
  list(GET fields 1 name)
  math(EXPR ordinal "${index} + ${base}")
  list(APPEND actual "${name}:${ordinal}")
endforeach()

kestrel_read_export_list(expected_exports)
set(expected)
foreach(item IN LISTS expected_exports)
  string(REGEX REPLACE ":[0-9]+$" "" name_and_ordinal "${item}")
  list(APPEND expected "${name_and_ordinal}")
endforeach()

# Adds a fault "<before> Name at ordinal N<after>" for each export of
# `present` that `other` lacks.
function(add_absent_exports present other before after)
  foreach(item IN LISTS ${present})
    if(NOT item IN_LIST ${other})
      string(REPLACE ":" " at ordinal " text "${item}")
      list(APPEND faults "${before} ${text}${after}")
    endif()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()
add_absent_exports(expected actual "missing" "")
add_absent_exports(actual expected "exports" ", which is not in the export list")

string(REGEX MATCHALL "\\+base\\[ *[0-9]+\\]" addressed "${dump}")
list(LENGTH addressed address_count)
list(LENGTH expected expected_count)
if(NOT address_count EQUAL expected_count)
  list(APPEND faults "${address_count} addresses in the export table for ${expected_count} exports")
endif()

# DLL names are not case-sensitive.
string(TOLOWER "${IMPORTS}" allowed)
list(JOIN IMPORTS ", " allowed_text)
string(REGEX MATCHALL "DLL Name: [^\n]+" imported "${dump}")
foreach(line IN LISTS imported)
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(TOLOWER "${dll}" dll_lower)
  if(NOT dll_lower IN_LIST allowed)
    list(APPEND faults "imports ${dll}, which is not among ${allowed_text}")
  endif()
endforeach()

if(LAYER)
  execute_process(COMMAND "${OBJDUMP}" -p "${LAYER}" OUTPUT_VARIABLE layer_dump RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${LAYER}")
  endif()
  get_filename_component(layer_name "${LAYER}" NAME)
  string(REGEX REPLACE ".*\\[Ordinal/Name Pointer\\] Table\n" "" layer_table "${layer_dump}")
  string(REGEX REPLACE "\n\n.*" "" layer_table "${layer_table}")
  string(REGEX REPLACE "\\[ *[0-9]+\\] " "" layer_table "${layer_table}")
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z_0-9@]*" layer_functions "${layer_table}")
  # The import directory, one block per DLL: its name, then its functions.
  # (Brackets would keep CMake from splitting the list at the semicolons.)
  string(REPLACE "[" "(" blocks "${dump}")
  string(REPLACE "]" ")" blocks "${blocks}")
  string(REPLACE ";" "," blocks "${blocks}")
  string(REGEX REPLACE "DLL Name: " ";DLL Name: " blocks "${blocks}")
  set(bound_to_layer 0)
  foreach(block IN LISTS blocks)
    if(NOT block MATCHES "^DLL Name: ([^\n]+)\n")
      continue()
    endif()
    set(dll "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "\n\t[0-9a-f]+\t +[0-9]+  [A-Za-z_0-9@]+" entries "${block}")
    foreach(entry IN LISTS entries)
      string(REGEX REPLACE ".* ([A-Za-z_0-9@]+)$" "\\1" function "${entry}")
      if(function IN_LIST layer_functions)
        if(dll STREQUAL layer_name)
          math(EXPR bound_to_layer "${bound_to_layer} + 1")
        else()
          list(APPEND faults "imports ${function} from ${dll}, not from ${layer_name}, which defines it")
        endif()
      endif()
    endforeach()
  endforeach()
endif()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${file_name}:\n  ${text}")
endif()
list(LENGTH actual count)
message(STATUS "${file_name}: module name and ${count} exports by name and ordinal as listed; imports from ${allowed_text} only")
if(LAYER)
  message(STATUS "${file_name}: its ${bound_to_layer} calls of the dependency layer's functions import them from ${layer_name}")
endif()
