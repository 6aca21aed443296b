# In a cross build, the tools that run during the build (embed_bitmaps) are the build
# machine's: those of the native tree, which scripts/build builds first.
set(KIV_BUILD_MACHINE_TOOLS "${CMAKE_SOURCE_DIR}/build/tools"
    CACHE PATH "Folder of the build machine's embed_bitmaps")
add_executable(embed_bitmaps IMPORTED GLOBAL)
set_target_properties(embed_bitmaps PROPERTIES
  IMPORTED_LOCATION "${KIV_BUILD_MACHINE_TOOLS}/embed_bitmaps")
