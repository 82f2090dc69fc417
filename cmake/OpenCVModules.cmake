# Windows: Kestrel for 32-bit Windows, built from Debian's source packages by
# kestrel-windows/build.sh (scripts/build-windows.sh passes its folder), or
# any OpenCV 4.6 built with the same compiler as one DLL (opencv_world).
# OpenCV, the dependency layer and the compiler's runtime are DLLs that go
# beside the host; they are copied into bin/ so the build's programs and
# the plug-ins loaded there find them.
if(WIN32)
  set(KESTREL_OPENCV_WINDOWS_DIR "" CACHE PATH "OpenCV 4.6 for 32-bit Windows (kestrel-windows/build.sh)")
  if(NOT KESTREL_OPENCV_WINDOWS_DIR)
    message(FATAL_ERROR "The Windows build needs KESTREL_OPENCV_WINDOWS_DIR: run scripts/build-windows.sh, "
                        "which builds it (kestrel-windows/build.sh), or pass an OpenCV 4.6 built with mingw-w64")
  endif()
  set(root "${KESTREL_OPENCV_WINDOWS_DIR}")
  # What was found in another folder (a build with an earlier cache key) is
  # looked for again in this one.
  if(NOT KESTREL_OPENCV_WINDOWS_DIR STREQUAL KESTREL_OPENCV_WINDOWS_DIR_SEARCHED)
    foreach(found OpenCV_INCLUDE_DIR OpenCV_world_LIBRARY OpenCV_world_DLL KESTREL_JPEG_INCLUDE_DIR KESTREL_JPEG_LIBRARY)
      unset(${found} CACHE)
    endforeach()
    set(KESTREL_OPENCV_WINDOWS_DIR_SEARCHED "${KESTREL_OPENCV_WINDOWS_DIR}" CACHE INTERNAL "")
  endif()
  find_path(OpenCV_INCLUDE_DIR opencv2/core.hpp PATHS "${root}/include/opencv4" "${root}/include"
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  find_library(OpenCV_world_LIBRARY NAMES opencv_world460.dll opencv_world460
               PATHS "${root}/x86/mingw/lib" "${root}/lib" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  find_file(OpenCV_world_DLL NAMES libopencv_world460.dll opencv_world460.dll
            PATHS "${root}/x86/mingw/bin" "${root}/bin" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  foreach(module core imgproc imgcodecs videoio objdetect highgui)
    add_library(opencv::${module} SHARED IMPORTED)
    set_target_properties(opencv::${module} PROPERTIES
      IMPORTED_IMPLIB "${OpenCV_world_LIBRARY}"
      IMPORTED_LOCATION "${OpenCV_world_DLL}"
      INTERFACE_INCLUDE_DIRECTORIES "${OpenCV_INCLUDE_DIR}")
  endforeach()

  # The runtime DLLs of the compiler that OpenCV and all our modules import
  # (cmake/WindowsTree.cmake says why).
  set(KESTREL_WINDOWS_RUNTIME_DLLS)
  foreach(dll libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll libgomp-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}")
      find_file(path_${dll} ${dll} PATHS /usr/${KESTREL_MINGW_PREFIX}/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
      set(path "${path_${dll}}")
    endif()
    list(APPEND KESTREL_WINDOWS_RUNTIME_DLLS "${path}")
  endforeach()
  # The FFmpeg DLLs that OpenCV reads video files with, beside its own (none
  # for an OpenCV built without FFmpeg).
  get_filename_component(opencv_bin "${OpenCV_world_DLL}" DIRECTORY)
  file(GLOB KESTREL_FFMPEG_DLLS "${opencv_bin}/avformat-*.dll" "${opencv_bin}/avcodec-*.dll"
       "${opencv_bin}/avutil-*.dll" "${opencv_bin}/swscale-*.dll")
  set(KESTREL_WINDOWS_DLLS ${KESTREL_WINDOWS_RUNTIME_DLLS} "${OpenCV_world_DLL}" ${KESTREL_FFMPEG_DLLS})
  file(COPY ${KESTREL_WINDOWS_DLLS} DESTINATION ${CMAKE_BINARY_DIR}/bin)
  # What every module imports besides the system's DLLs, and what one that
  # uses OpenCV imports too.
  set(KESTREL_RUNTIME_IMPORTS)
  foreach(dll IN LISTS KESTREL_WINDOWS_RUNTIME_DLLS)
    get_filename_component(name "${dll}" NAME)
    list(APPEND KESTREL_RUNTIME_IMPORTS "${name}")
  endforeach()
  get_filename_component(name "${OpenCV_world_DLL}" NAME)
  set(KESTREL_OPENCV_IMPORTS cv-legacy.dll "${name}")
  set(KESTREL_OPENCV_LICENCES_DIR "${root}/licences")
  return()
endif()

# Debian's i386 OpenCV module packages ship no CMake config, so the modules are
# found by file name. Every target that uses OpenCV links `kestrel::opencv`,
# which puts our legacy C layer (cv-legacy) ahead of the OpenCV libraries: the
# installed libraries still export stubs under the same names
# (cvCreateFileCapture, cvQueryFrame, ...) and the first definition in the
# search order is the one that binds.
find_path(OpenCV_INCLUDE_DIR opencv2/core.hpp PATHS /usr/include/opencv4 REQUIRED)
foreach(module core imgproc imgcodecs videoio objdetect highgui)
  find_library(OpenCV_${module}_LIBRARY NAMES opencv_${module}
               PATHS /usr/lib/i386-linux-gnu NO_DEFAULT_PATH REQUIRED)
  add_library(opencv::${module} SHARED IMPORTED)
  set_target_properties(opencv::${module} PROPERTIES
    IMPORTED_LOCATION "${OpenCV_${module}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${OpenCV_INCLUDE_DIR}")
endforeach()
