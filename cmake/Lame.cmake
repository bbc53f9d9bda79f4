# libmp3lame has no pkg-config file. The version found here is compiled in, so the program can
# tell at start when another library is loaded than the one it was built against.
if(NOT TARGET Lame::Lame)
  find_path(LAME_INCLUDE_DIR lame/lame.h REQUIRED)
  find_library(LAME_LIBRARY mp3lame REQUIRED)
  add_library(Lame::Lame UNKNOWN IMPORTED)
  set_target_properties(Lame::Lame PROPERTIES IMPORTED_LOCATION ${LAME_LIBRARY}
                        INTERFACE_INCLUDE_DIRECTORIES ${LAME_INCLUDE_DIR})
  if(NOT DEFINED LAME_BUILD_VERSION)
    set(_probe ${CMAKE_BINARY_DIR}/lame_version_probe.c)
    file(WRITE ${_probe} "#include <stdio.h>\n#include <lame/lame.h>\nint main(void){puts(get_lame_short_version());return 0;}\n")
    try_run(_run _compiled ${CMAKE_BINARY_DIR}/lame_probe ${_probe}
            LINK_LIBRARIES ${LAME_LIBRARY} RUN_OUTPUT_VARIABLE _version)
    if(NOT _compiled OR NOT _run EQUAL 0)
      message(FATAL_ERROR "cannot query the libmp3lame version")
    endif()
    string(STRIP "${_version}" _version)
    set(LAME_BUILD_VERSION "${_version}" CACHE INTERNAL "libmp3lame version built against")
  endif()
  set_property(TARGET Lame::Lame APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS
               ONDARIX_LAME_BUILD_VERSION="${LAME_BUILD_VERSION}")
endif()
