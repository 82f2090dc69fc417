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
# compiler's runtime, docs/ the reference, licences/ their notices. The stand-in
# MMFS2.dll and the simulated host stay behind: the real host brings its own.
include(GNUInstallDirs)

set(KESTREL_PLUGINS kestrel-camera kestrel-image kestrel-points kestrel-rectangles kestrel-main)
if(WIN32)
  install(TARGETS ${KESTREL_PLUGINS} LIBRARY DESTINATION extensions RUNTIME DESTINATION extensions)
  install(TARGETS cvlegacy RUNTIME DESTINATION dlls)
  install(FILES ${KESTREL_WINDOWS_DLLS} DESTINATION dlls)
  install(FILES kestrel-windows/bundle-README.md DESTINATION . RENAME README.md)
  install(FILES docs/reference.md DESTINATION docs)
  install(DIRECTORY docs/ DESTINATION docs FILES_MATCHING PATTERN "*.png" PATTERN tests EXCLUDE)
  install(DIRECTORY ${KESTREL_OPENCV_LICENCES_DIR}/ DESTINATION licences)
  if(BUILD_TESTING)
    add_test(NAME windows_bundle_is_complete
      COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DHOST=$<TARGET_FILE:kestrel-host>
              -DSURFACES=$<TARGET_FILE:mmfs2> -DWINE_RUN=${CMAKE_BINARY_DIR}/wine-run
              -DWORK=${CMAKE_BINARY_DIR}/bundle-check -P ${CMAKE_CURRENT_LIST_DIR}/CheckBundle.cmake)
  endif()
  return()
endif()
set(plugin_destination ${CMAKE_INSTALL_LIBDIR}/kestrel)
set(runtime_libraries cvlegacy winapi mmfs2)

foreach(target IN LISTS KESTREL_PLUGINS runtime_libraries)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "MODULE_LIBRARY" OR type STREQUAL "SHARED_LIBRARY")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target}
      LIBRARY DESTINATION ${plugin_destination}
      RUNTIME DESTINATION ${plugin_destination})
  endif()
endforeach()

if(TARGET kestrel-host)
  set_target_properties(kestrel-host PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS kestrel-host RUNTIME DESTINATION ${plugin_destination})
  # The prefix is known only when installing (cmake --install --prefix).
  file(RELATIVE_PATH host_from_bin /${CMAKE_INSTALL_BINDIR} /${plugin_destination}/kestrel-host)
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kestrel-host\")
    message(STATUS \"Installing: \${link} -> ${host_from_bin}\")
    get_filename_component(folder \"\${link}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${folder}\")
    file(CREATE_LINK \"${host_from_bin}\" \"\${link}\" SYMBOLIC)")
endif()

set(doc_destination ${CMAKE_INSTALL_DATAROOTDIR}/doc/kestrel)
install(FILES README.md DESTINATION ${doc_destination})
install(DIRECTORY docs/ DESTINATION ${doc_destination}/docs FILES_MATCHING PATTERN "*.md" PATTERN "*.png"
        PATTERN tests EXCLUDE)
install(FILES simulated-host/README.md DESTINATION ${doc_destination}/simulated-host)
install(DIRECTORY examples/ DESTINATION ${doc_destination}/examples FILES_MATCHING PATTERN "*.md" PATTERN "*.json"
        PATTERN tests EXCLUDE PATTERN videos EXCLUDE)
