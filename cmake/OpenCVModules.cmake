# Debian builds OpenCV for Linux only. A Windows build compiles against the
# installed headers; it links the plug-ins that use OpenCV only when given
# an OpenCV for 32-bit Windows built with the same compiler
# (KESTREL_OPENCV_WINDOWS_DIR: its headers and the import libraries of the
# six modules), and compiles them without linking otherwise.
if(WIN32)
  set(KESTREL_OPENCV_WINDOWS_DIR "" CACHE PATH "An OpenCV 4.6 built for 32-bit Windows with mingw-w64")
  set(modules core imgproc imgcodecs videoio objdetect highgui)
  if(KESTREL_OPENCV_WINDOWS_DIR)
    set(root "${KESTREL_OPENCV_WINDOWS_DIR}")
    find_path(OpenCV_INCLUDE_DIR opencv2/core.hpp PATHS "${root}/include/opencv4" "${root}/include"
              NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    foreach(module IN LISTS modules)
      find_library(OpenCV_${module}_LIBRARY NAMES opencv_${module}460 opencv_${module}
                   PATHS "${root}/x86/mingw/lib" "${root}/lib" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
      add_library(opencv::${module} UNKNOWN IMPORTED)
      set_target_properties(opencv::${module} PROPERTIES
        IMPORTED_LOCATION "${OpenCV_${module}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${OpenCV_INCLUDE_DIR}")
    endforeach()
    set(KESTREL_OPENCV_LINKABLE TRUE)
  else()
    find_path(OpenCV_INCLUDE_DIR opencv2/core.hpp PATHS /usr/include/opencv4 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    foreach(module IN LISTS modules)
      add_library(opencv::${module} INTERFACE IMPORTED)
      set_target_properties(opencv::${module} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${OpenCV_INCLUDE_DIR}")
    endforeach()
    set(KESTREL_OPENCV_LINKABLE FALSE)
  endif()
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
