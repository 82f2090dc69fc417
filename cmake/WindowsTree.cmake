# What the Windows tree needs besides the toolchain: windres for the .rc
# files, GoogleTest built from Debian's sources with the cross compiler (for
# the tests), and Wine to run what the build and the tests execute.
enable_language(RC)

# What ships names no folder of the machine that built it: the source and
# build folders, and Kestrel for Windows' headers (whose inline code names
# its files), in __FILE__ and in debugging information become relative.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/= -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
if(KESTREL_OPENCV_WINDOWS_DIR)
  add_compile_options(-ffile-prefix-map=${KESTREL_OPENCV_WINDOWS_DIR}/=)
endif()

if(BUILD_TESTING)
  set(KESTREL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (Debian package googletest)")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Its targets come with the GTest:: names that find_package gives on Linux.
  add_subdirectory(${KESTREL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

# Header-only libraries that Debian installs for every architecture (JSON for
# the host's frame files, CLI11 for its command line), reached through a
# folder of their own: the cross compiler must not search /usr/include as a
# whole.
find_path(KESTREL_JSON_INCLUDE_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(KESTREL_CLI11_INCLUDE_DIR CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(shared_headers ${CMAKE_BINARY_DIR}/shared-headers)
file(MAKE_DIRECTORY ${shared_headers})
file(CREATE_LINK ${KESTREL_JSON_INCLUDE_DIR}/nlohmann ${shared_headers}/nlohmann SYMBOLIC)
file(CREATE_LINK ${KESTREL_CLI11_INCLUDE_DIR}/CLI ${shared_headers}/CLI SYMBOLIC)
include_directories(SYSTEM ${shared_headers})
# The target name find_package(CLI11) gives on Linux.
add_library(CLI11::CLI11 INTERFACE IMPORTED)

# Every program the build or ctest runs goes through wine-run in the build
# folder: one private Wine prefix there, made on first use, no Mono or Gecko
# prompts, no debug channels.
find_program(KESTREL_WINE wine REQUIRED)
find_program(KESTREL_WINESERVER wineserver REQUIRED)
set(KESTREL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)

# The compiler's runtime (libgcc, libstdc++, winpthread) is a set of DLLs
# for every module of ours, never linked statically. A module that catches
# what OpenCV throws must share one unwinder with it (the dwarf-2 unwinder
# of a static libgcc stops at its module's edge), and a module with a static
# libgcc that starts while libgcc's DLL is loaded hands its unwind tables to
# that DLL (mingw's crtbegin does), so its own unwinder no longer finds them
# and its first exception ends the process. One runtime for all is the only
# arrangement that holds in any load order.
