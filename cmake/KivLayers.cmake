# Checks that no source includes from a layer above its own, nor reaches past a layer's
# interface: every folder below may include only from itself and the folders its row names.
# formats/ (the adapters of other plug-in interfaces) knows no plug-in folder: it makes
# the plug-ins through their records. kit/platform is the editor kit's own; the plug-ins
# reach the window system through the kit. tools/, tests/, benchmarks/ and fuzz/ may include anything.
#
#   cmake -DSOURCE_DIR=<tree> -P cmake/KivLayers.cmake
cmake_policy(SET CMP0007 NEW)
set(layers
  "base:"
  "vst:base"
  "vst3:"
  "clap:"
  "kit:base vst"
  "dsp:base"
  "frame:base vst kit dsp"
  "widener:base vst kit dsp frame"
  "analyser:base vst kit dsp frame"
  "controller:base vst kit dsp frame"
  "enhancer:base vst kit dsp frame widener"
  "msstereo:base vst kit dsp frame widener"
  "formats:base vst vst3 clap kit dsp frame"
  "host:base vst vst3 clap tools/png"
  "setup:")

set(violations "")
foreach(row IN LISTS layers)
  string(REPLACE ":" ";" parts "${row}")
  list(GET parts 0 folder)
  list(LENGTH parts length)
  set(allowed ${folder})
  if(length GREATER 1)
    list(GET parts 1 below)
    separate_arguments(below UNIX_COMMAND "${below}")
    list(APPEND allowed ${below})
  endif()
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h
       ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^#include \"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
      if(NOT included MATCHES "/")
        continue()  # a file beside it, or a generated one
      endif()
      set(fits FALSE)
      foreach(prefix IN LISTS allowed)
        if(included MATCHES "^${prefix}/")
          set(fits TRUE)
        endif()
      endforeach()
      # The window system is the kit's alone.
      if(included MATCHES "^kit/platform/" AND NOT folder STREQUAL "kit")
        set(fits FALSE)
      endif()
      if(NOT fits)
        list(APPEND violations "${source} includes ${included}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes that climb or skip a layer:\n  ${text}")
endif()
message(STATUS "Every include keeps to its layers")
