# kiv_add_plugin(<library name> <core object library> <plug-in record>): a VST 2 plug-in
# library exporting only main, which makes the effects of the plug-in record (a Plugin of
# the core objects), built from the core objects, the frame and the plug-in interface.
function(kiv_add_plugin name core record)
  add_library(${name} MODULE ${CMAKE_SOURCE_DIR}/frame/plugin_main.cpp)
  target_compile_definitions(${name} PRIVATE KIV_PLUGIN_RECORD=${record})
  target_link_libraries(${name} PRIVATE ${core} kiv_frame kiv_vst)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY "${KIV_DIST_DIR}"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(WIN32)
    # A DLL: the module-definition file names its one export.
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/plugin-exports.def)
  elseif(KIV_FUZZ)
    # The sanitizers' and the coverage's runtime is the fuzzer's, found when it loads.
    target_link_options(${name} PRIVATE
      -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/plugin-exports.map
      -Wl,--exclude-libs,ALL ${KIV_FUZZ_SANITIZERS})
  else()
    target_link_options(${name} PRIVATE
      -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/plugin-exports.map
      -Wl,--no-undefined -Wl,--exclude-libs,ALL)
  endif()
  kiv_plugin_code(${name})
  set(KIV_PLUGINS ${KIV_PLUGINS} ${name} CACHE INTERNAL "Plug-in library targets")
  kiv_install_plugin(vst "${KIV_DIST_DIR}/${name}${CMAKE_SHARED_MODULE_SUFFIX}")
  # What the other plug-in interfaces' adapters (formats/) build the plug-in from.
  set_property(GLOBAL APPEND PROPERTY KIV_PLUGIN_CORES ${core})
  set_property(GLOBAL APPEND PROPERTY KIV_PLUGIN_RECORDS ${record})
endfunction()

# kiv_plugin_binary(<target> <core> <record> <exported symbols map>): a plug-in binary of
# another plug-in interface, built from the core objects and the adapter sources the caller
# adds, exporting only the symbols of the map.
function(kiv_plugin_binary target core record exports)
  target_compile_definitions(${target} PRIVATE KIV_PLUGIN_RECORD=${record})
  target_link_libraries(${target} PRIVATE ${core} kiv_frame kiv_vst)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(KIV_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--version-script=${exports}
      -Wl,--exclude-libs,ALL ${KIV_FUZZ_SANITIZERS})
  elseif(NOT WIN32)
    target_link_options(${target} PRIVATE -Wl,--version-script=${exports}
      -Wl,--no-undefined -Wl,--exclude-libs,ALL)
  endif()
  kiv_plugin_code(${target})
endfunction()

# Plug-in code: hidden symbols and no exceptions (nothing in it throws); for fuzzing also
# coverage instrumentation and the sanitizers.
function(kiv_plugin_code target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden
                                             VISIBILITY_INLINES_HIDDEN ON)
  target_compile_options(${target} PRIVATE -fno-exceptions)
  if(KIV_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link ${KIV_FUZZ_SANITIZERS})
  endif()
endfunction()
