# The Windows deliverables (dist/win32, dist/win64), cross-built with Debian's mingw-w64 in
# trees of their own, <build>/win32 and <build>/win64, which this build configures and
# brings up to date every time it runs. Their build-time tool (embed_bitmaps) is this
# tree's. windows_deliverables stands for both.
include(ExternalProject)
set(trees "")
foreach(tree win32:mingw-i686 win64:mingw-x86_64)
  string(REPLACE ":" ";" parts ${tree})
  list(GET parts 0 platform)
  list(GET parts 1 toolchain)
  ExternalProject_Add(${platform}_deliverables
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/${platform}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchains/${toolchain}.cmake
      -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      -DKIV_WARNINGS_AS_ERRORS=${KIV_WARNINGS_AS_ERRORS}
      -DKIV_BUILD_MACHINE_TOOLS=${CMAKE_BINARY_DIR}/tools
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    DEPENDS embed_bitmaps)
  list(APPEND trees ${platform}_deliverables)
endforeach()
add_custom_target(windows_deliverables DEPENDS ${trees})
