# kiv_embed_bitmaps(<target> <module symbol> <folder>): adds to the target the folder's
# pictures (<resource id>.png) as the resource module <module symbol>: their pixel tables,
# or on Windows the library's bitmap resources of those ids (a resource script with one
# .bmp file per picture) and an empty module.
function(kiv_embed_bitmaps target symbol folder)
  file(GLOB pictures CONFIGURE_DEPENDS ${folder}/*.png)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_bitmaps.cpp)
  if(WIN32)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_bitmaps/bitmaps.rc)
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${target}_bitmaps)
    set(files "")
    foreach(picture ${pictures})
      get_filename_component(id ${picture} NAME_WE)
      list(APPEND files ${CMAKE_CURRENT_BINARY_DIR}/${target}_bitmaps/${id}.bmp)
    endforeach()
    add_custom_command(OUTPUT ${source} ${script}
      BYPRODUCTS ${files}
      COMMAND embed_bitmaps --windows ${symbol} ${source} ${script} ${pictures}
      DEPENDS embed_bitmaps ${pictures}
      COMMENT "Bitmap resources of ${target}"
      VERBATIM)
    target_sources(${target} PRIVATE ${source} ${script})
  else()
    add_custom_command(OUTPUT ${source}
      COMMAND embed_bitmaps ${symbol} ${source} ${pictures}
      DEPENDS embed_bitmaps ${pictures}
      COMMENT "Embedding the bitmaps of ${target}"
      VERBATIM)
    target_sources(${target} PRIVATE ${source})
  endif()
endfunction()
