# The committed glyph tables are what the generator makes from the font today.
foreach(face "small_face;11;smallFace" "very_small_face;9;verySmallFace")
  list(GET face 0 file)
  list(GET face 1 height)
  list(GET face 2 symbol)
  execute_process(COMMAND ${GENERATOR} ${FONT} ${height} ${symbol} ${OUT}/${file}.cpp
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "make_font_tables failed for ${file}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${file}.cpp
                          ${SOURCE}/kit/fonts/${file}.cpp RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "kit/fonts/${file}.cpp is not what the generator makes: run scripts/generate-fonts")
  endif()
endforeach()
