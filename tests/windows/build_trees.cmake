# Builds the Windows trees under BUILD_ROOT that scripts/build configured; their output
# is shown only when a build fails.
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
set(ENV{MAKEFLAGS} "")  # a build of its own, not a part of the calling make's jobs
foreach(platform win32 win64)
  set(tree ${BUILD_ROOT}/${platform})
  if(EXISTS ${tree}/CMakeCache.txt)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${tree} -j ${cores}
                    RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(failed)
      message(FATAL_ERROR "The build in ${tree} failed:\n${output}")
    endif()
  endif()
endforeach()
