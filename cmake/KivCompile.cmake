# Compiler settings of every target. Audio must be bit-exact: no contraction into fused
# multiply-adds, no fast-math, and SSE arithmetic rather than x87 on 32-bit x86.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
# GCC 12's straight-line vectoriser can drop the rounding of a double to a float when the
# float is both stored and widened again (seen in the controller's scalar reference): it
# would break the rule that every named value is a float, so it is off, but for the
# kernels (kiv_hand_vectorised), whose lane code it helps twofold and whose every output
# the tests compare bit for bit with the scalar references built without it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fno-tree-slp-vectorize)
endif()

# kiv_hand_vectorised(<sources>...): the processing kernels of this folder.
function(kiv_hand_vectorised)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -ftree-slp-vectorize)
  endif()
endfunction()
if(KIV_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$" OR CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_compile_options(-msse2 -mfpmath=sse)
  if(WIN32)
    # 32-bit Windows hosts call in with stacks aligned to 4 bytes only; SSE spills need 16.
    add_compile_options(-mstackrealign)
  endif()
endif()
if(WIN32)
  # Windows deliverables need no DLL beyond the system's own: libgcc, the C++ library and
  # winpthread are linked in.
  add_link_options(-static)
endif()

# Where deliverables land: dist/<platform>/.
if(NOT KIV_PLATFORM AND WIN32)
  math(EXPR KIV_POINTER_BITS "${CMAKE_SIZEOF_VOID_P} * 8")
  set(KIV_PLATFORM "win${KIV_POINTER_BITS}")
elseif(NOT KIV_PLATFORM)
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" KIV_PLATFORM)
  if(KIV_PLATFORM STREQUAL "linux-amd64")
    set(KIV_PLATFORM "linux-x86_64")
  endif()
endif()
set(KIV_DIST_DIR "${CMAKE_SOURCE_DIR}/dist/${KIV_PLATFORM}" CACHE PATH "Deliverables folder")
