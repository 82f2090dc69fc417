# kestrel_add_resources(<target> <rc file> [DEPENDS <files>...])
#
# Compiles <rc file> as Windows' resource compilers do and links the result
# into <target> as its resource table, which FindResourceA and the functions
# built on it read. The C preprocessor runs first, as with rc and windres:
# with RC_INVOKED defined, the target's compile definitions and include
# directories, and the folder of the plug-ins' shared template
# (framework/resources, for #include "plugin.rc"). Files the .rc names
# (bitmaps, raw data) are looked for next to the .rc, then in those include
# directories. The target is rebuilt when the .rc, any file it includes or
# any file it names changes. DEPENDS names generated files the .rc uses.
function(kestrel_add_resources target rc_file)
  cmake_parse_arguments(arg "" "" "DEPENDS" ${ARGN})
  get_filename_component(rc_path "${rc_file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(rc_name "${rc_path}" NAME)
  get_filename_component(template_dir "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../../framework/resources" ABSOLUTE)
  get_filename_component(winapi_include "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../winapi/include" ABSOLUTE)

  # Per target: one .rc may serve several variants of a plug-in.
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}.resources")
  set(preprocessed "${out_dir}/${rc_name}.i")
  set(table "${out_dir}/${rc_name}.cpp")
  set(depfile "${out_dir}/${rc_name}.d")
  file(MAKE_DIRECTORY "${out_dir}")

  set(defines "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
  # The lists expand into one argument per item only after generation.
  set(define_flags "$<$<BOOL:${defines}>:-D$<JOIN:${defines},$<SEMICOLON>-D>>")
  set(include_flags "-I${template_dir}" "$<$<BOOL:${includes}>:-I$<JOIN:${includes},$<SEMICOLON>-I>>")

  add_custom_command(
    OUTPUT "${table}"
    COMMAND "${CMAKE_C_COMPILER}" -E -x c -DRC_INVOKED ${define_flags} ${include_flags} "${rc_path}"
            -o "${preprocessed}"
    # By file: a cross-compiling build does not turn target names into paths.
    COMMAND "$<TARGET_FILE:kestrel-rc>" "${preprocessed}" --rc "${rc_path}" -o "${table}" --depfile "${depfile}" ${include_flags}
    DEPENDS "${rc_path}" kestrel-rc ${arg_DEPENDS}
    DEPFILE "${depfile}"
    COMMENT "Compiling resources ${rc_name} of ${target}"
    COMMAND_EXPAND_LISTS VERBATIM)
  target_sources(${target} PRIVATE "${table}")
  set_source_files_properties("${table}" TARGET_DIRECTORY ${target}
    PROPERTIES INCLUDE_DIRECTORIES "${winapi_include}")

  # A program's table must be in its dynamic symbol table for dlsym to find it.
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE "LINKER:--export-dynamic-symbol=standinResourceTable")
  endif()
endfunction()
