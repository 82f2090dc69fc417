# kestrel_add_resources(<target> <rc file> [DEPENDS <files>...]) for the
# Linux build, where modules are not PE files: windres compiles the .rc as it
# does for Windows, into the standard binary .res format, and the .res is
# embedded whole in <target>, where the Win32 stand-in's FindResourceA reads
# it (winapi/embedded_resources.h).
#
# The C preprocessor runs as for Windows: with RC_INVOKED defined, the
# target's compile definitions and include directories, the folder of the
# plug-ins' shared template (the framework's target
# kestrel-plugin-resource-template, for #include "plugin.rc") and the .rc's
# own folder, where the bitmaps it names lie. The target is
# rebuilt when the .rc, a file it includes or a bitmap beside it changes;
# DEPENDS names any other file the .rc uses (generated ones too).
find_program(KESTREL_WINDRES NAMES i686-w64-mingw32-windres windres REQUIRED
  DOC "windres of the mingw-w64 binutils (Debian package binutils-mingw-w64-i686)")

function(kestrel_add_resources target rc_file)
  cmake_parse_arguments(arg "" "" "DEPENDS" ${ARGN})
  get_filename_component(rc_path "${rc_file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(rc_dir "${rc_path}" DIRECTORY)
  get_filename_component(rc_name "${rc_path}" NAME)
  set(template_dir "$<TARGET_PROPERTY:kestrel-plugin-resource-template,INTERFACE_INCLUDE_DIRECTORIES>")

  # Per target: one .rc may serve several variants of a plug-in.
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}.resources")
  set(res "${out_dir}/${rc_name}.res")
  set(depfile "${out_dir}/${rc_name}.d")
  set(embedding "${out_dir}/${rc_name}.cpp")
  file(MAKE_DIRECTORY "${out_dir}")

  set(defines "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
  # The lists expand into one argument per item only after generation.
  set(define_flags "$<$<BOOL:${defines}>:-D$<JOIN:${defines},$<SEMICOLON>-D>>")
  set(include_flags "-I${template_dir}" "-I${rc_dir}" "$<$<BOOL:${includes}>:-I$<JOIN:${includes},$<SEMICOLON>-I>>")
  set(preprocessor_args)
  foreach(arg -E -xc -DRC_INVOKED -MD -MF "${depfile}" -MT "${res}")
    list(APPEND preprocessor_args "--preprocessor-arg=${arg}")
  endforeach()
  file(GLOB bitmaps "${rc_dir}/*.bmp")

  add_custom_command(
    OUTPUT "${res}"
    COMMAND "${KESTREL_WINDRES}" "--preprocessor=${CMAKE_C_COMPILER}" ${preprocessor_args}
            ${define_flags} ${include_flags} -O res -o "${res}" "${rc_path}"
    DEPENDS "${rc_path}" ${bitmaps} ${arg_DEPENDS}
    DEPFILE "${depfile}"
    COMMENT "Compiling resources ${rc_name} of ${target}"
    COMMAND_EXPAND_LISTS VERBATIM)

  set(KESTREL_RESOURCE_FILE "${res}")
  set(KESTREL_RC_FILE "${rc_path}")
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbeddedResources.cpp.in" "${embedding}" @ONLY)
  # The .res among the sources has the command run; the embedding, which
  # names it only in assembly, is compiled again whenever it changes. Every
  # target with resources links winapi, whose header the embedding includes.
  target_sources(${target} PRIVATE "${res}" "${embedding}")
  set_source_files_properties("${embedding}" TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS "${res}")

  # A program's resources must be in its dynamic symbol table for dlsym to find them.
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE "LINKER:--export-dynamic-symbol=standinResources")
  endif()
endfunction()
