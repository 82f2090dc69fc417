# kestrel_add_plugin(<name> RESOURCES <file.rc> SOURCES <files...>
#                    [LIBRARIES <targets...>] [FRAMEWORK <framework target>])
#
# A plug-in is a shared library named exactly <name>.mfx, with the framework
# linked in and only the host's exports visible. Its references bind to its own
# definitions first (-Bsymbolic), so two plug-ins in one process never
# interpose each other's framework code.
function(kestrel_add_plugin name)
  cmake_parse_arguments(arg "" "RESOURCES;FRAMEWORK" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT arg_FRAMEWORK)
    set(arg_FRAMEWORK kestrel_framework)
  endif()
  add_library(${name} MODULE ${arg_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".mfx"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${arg_FRAMEWORK}>" ${arg_LIBRARIES})
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic -Wl,--no-undefined)
  if(arg_RESOURCES)
    kestrel_add_resources(${name} ${arg_RESOURCES})
  endif()
endfunction()
