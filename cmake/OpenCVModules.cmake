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
