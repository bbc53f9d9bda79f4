# `make package`: a Debian package of what `make install` installs. The libraries the program
# links come from dpkg-shlibdeps; what it loads at run time is declared by hand: the GStreamer
# elements the media graph builds from (the sound server's sink is in -good), MediaInfo (opened when asked
# for), FFmpeg and FluidSynth (opened on first use), and the SoundFont for MIDI.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ondarix)
set(CPACK_PACKAGE_VENDOR "Ondarix")
set(CPACK_PACKAGE_CONTACT "Ondarix developers <ondarix@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Compact media player for audio, video, DVDs and internet radio")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-libav, gstreamer1.0-x, libmediainfo0v5, fluid-soundfont-gm")
# The decoding libraries the program opens by soname on first use: the packages that hold them.
get_property(opened_libraries GLOBAL PROPERTY ONDARIX_OPENED_LIBRARIES)
foreach(library IN LISTS opened_libraries)
  file(REAL_PATH ${library} file)
  execute_process(COMMAND dpkg -S ${file} OUTPUT_VARIABLE owner ERROR_QUIET)
  if(owner MATCHES "^([^:]+):")
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${CMAKE_MATCH_1}")
  else()
    message(WARNING "no package holds ${file}; the package will not depend on it")
  endif()
endforeach()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-ugly, qt6-translations-l10n, xdg-utils")
include(CPack)
