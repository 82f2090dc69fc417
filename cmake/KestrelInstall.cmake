# cmake --install: the five plug-ins, the libraries they run on, the simulated
# host and the documentation.
#
# The host looks for plug-ins in its own folder, so on Linux the plug-ins,
# the host and the stand-in libraries go together into lib/kestrel/ (each
# finds the others through the run path $ORIGIN), and bin/kestrel-host is a
# link to the host there. The documentation keeps the tree's layout under
# share/doc/kestrel/, so the links between the pages hold.
#
# On Windows the install is what an author copies into MMF 2
# (kestrel-windows/bundle-README.md, installed as its README.md):
# extensions/ the five plug-ins, dlls/ Kestrel, OpenCV, FFmpeg and the
# compiler's runtime, cascades/ Debian's Haar cascades, docs/ the reference,
# licences/ their notices. The stand-in MMFS2.dll, its binding file and the
# simulated host stay behind: the real host brings its own library, and its
# ordinals come from whoever installs the bundle.
include(GNUInstallDirs)

set(KESTREL_PLUGINS kestrel-camera kestrel-image kestrel-points kestrel-rectangles kestrel-main)
if(WIN32)
  install(TARGETS ${KESTREL_PLUGINS} LIBRARY DESTINATION extensions RUNTIME DESTINATION extensions)
  install(TARGETS cv-legacy RUNTIME DESTINATION dlls)
  install(FILES ${KESTREL_WINDOWS_DLLS} DESTINATION dlls)
  install(FILES kestrel-windows/bundle-README.md DESTINATION . RENAME README.md)
  install(FILES docs/authors-reference.md DESTINATION docs RENAME reference.md)
  install(DIRECTORY docs/ DESTINATION docs FILES_MATCHING PATTERN "*.png" PATTERN tests EXCLUDE)
  install(DIRECTORY ${KESTREL_OPENCV_LICENCES_DIR}/ DESTINATION licences)
  # Debian's Haar cascades (opencv-data), so that "Detect faces" works from
  # the bundle alone.
  set(KESTREL_CASCADES_DIR /usr/share/opencv4/haarcascades CACHE PATH "Haar cascades the bundle ships (opencv-data)")
  set(KESTREL_CASCADES_NOTICE /usr/share/doc/opencv-data/copyright CACHE FILEPATH "their Debian copyright file")
  install(DIRECTORY ${KESTREL_CASCADES_DIR}/ DESTINATION cascades FILES_MATCHING PATTERN "*.xml")
  install(FILES ${KESTREL_CASCADES_NOTICE} DESTINATION licences RENAME opencv-data.debian-copyright)
  if(BUILD_TESTING)
    add_test(NAME windows_bundle_is_complete
      COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DHOST=$<TARGET_FILE:kestrel-host>
              -DSURFACES=$<TARGET_FILE:mmfs2> -DWINE_RUN=${CMAKE_BINARY_DIR}/wine-run -DSTRIP=${CMAKE_STRIP}
              "-DBUILD_PATHS=${CMAKE_SOURCE_DIR};${CMAKE_BINARY_DIR};${KESTREL_OPENCV_WINDOWS_DIR}"
              -DWORK=${CMAKE_BINARY_DIR}/bundle-check -P ${CMAKE_CURRENT_LIST_DIR}/CheckBundle.cmake)
  endif()
  return()
endif()
set(plugin_destination ${CMAKE_INSTALL_LIBDIR}/kestrel)
set(runtime_libraries cv-legacy winapi mmfs2)
# The stand-in's ordinals, beside the plug-ins that bind it.
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/mmfs2-ordinals.txt DESTINATION ${CMAKE_INSTALL_LIBDIR}/kestrel)

foreach(target IN LISTS KESTREL_PLUGINS runtime_libraries)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "MODULE_LIBRARY" OR type STREQUAL "SHARED_LIBRARY")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target}
      LIBRARY DESTINATION ${plugin_destination}
      RUNTIME DESTINATION ${plugin_destination})
  endif()
endforeach()

# A program of lib/kestrel/, reached through a link of the same name in bin/.
function(kestrel_install_program target)
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${target} RUNTIME DESTINATION ${plugin_destination})
  # The prefix is known only when installing (cmake --install --prefix).
  file(RELATIVE_PATH program_from_bin /${CMAKE_INSTALL_BINDIR} /${plugin_destination}/${target})
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${target}\")
    message(STATUS \"Installing: \${link} -> ${program_from_bin}\")
    get_filename_component(folder \"\${link}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${folder}\")
    file(CREATE_LINK \"${program_from_bin}\" \"\${link}\" SYMBOLIC)")
endfunction()

if(TARGET kestrel-host)
  kestrel_install_program(kestrel-host)
endif()
# The face-tracking example plays a video that the repository does not keep:
# its maker is installed, and the install makes the video for the installed
# example, as scripts/demo.sh does for the tree's.
kestrel_install_program(kestrel-demo-video)

set(doc_destination ${CMAKE_INSTALL_DATAROOTDIR}/doc/kestrel)
install(FILES README.md DESTINATION ${doc_destination})
install(DIRECTORY docs/ DESTINATION ${doc_destination}/docs FILES_MATCHING PATTERN "*.md" PATTERN "*.png"
        PATTERN tests EXCLUDE)
install(FILES simulated-host/README.md DESTINATION ${doc_destination}/simulated-host)
install(DIRECTORY examples/ DESTINATION ${doc_destination}/examples FILES_MATCHING PATTERN "*.md" PATTERN "*.json"
        PATTERN tests EXCLUDE PATTERN videos EXCLUDE)
install(CODE "
  set(video \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${doc_destination}/examples/videos/grace-hopper-walk.avi\")
  message(STATUS \"Making: \${video}\")
  get_filename_component(folder \"\${video}\" DIRECTORY)
  file(MAKE_DIRECTORY \"\${folder}\")
  execute_process(COMMAND \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${plugin_destination}/kestrel-demo-video\" \"\${video}\"
                  OUTPUT_QUIET RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR \"kestrel-demo-video could not make \${video}\")
  endif()")
