# kestrel_add_resources(<target> <rc file> [DEPENDS <files>...]) for the
# Windows build: windres compiles the .rc files, as it does on Linux
# (StandinResources.cmake), with the target's definitions and include folders,
# the folder of the plug-ins' shared template (the framework's target
# kestrel-plugin-resource-template, for #include "plugin.rc") and the .rc's
# own folder, where the bitmaps it names lie. DEPENDS names generated files
# the .rc uses.
function(kestrel_add_resources target rc_file)
  cmake_parse_arguments(arg "" "" "DEPENDS" ${ARGN})
  get_filename_component(rc_path "${rc_file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(rc_dir "${rc_path}" DIRECTORY)
  # Read now, not at generation: OBJECT_DEPENDS takes no generator expressions.
  get_target_property(template_dir kestrel-plugin-resource-template INTERFACE_INCLUDE_DIRECTORIES)
  target_sources(${target} PRIVATE "${rc_path}")
  # windres's own dependency scan sees #include, not the files a BITMAP names.
  file(GLOB named_files "${rc_dir}/*.bmp")
  set_source_files_properties("${rc_path}" TARGET_DIRECTORY ${target} PROPERTIES
    INCLUDE_DIRECTORIES "${template_dir};${rc_dir}"
    OBJECT_DEPENDS "${template_dir}/plugin.rc;${named_files};${arg_DEPENDS}")
endfunction()
