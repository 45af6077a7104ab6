# The web target's libraries: static archives in one prefix (scripts/web/build-deps), linked by
# their full paths. Emscripten turns -lSDL2_mixer and friends into its own ports, which download
# their sources at build time, and its sysroot's SDL2 config means the same: neither is used.
# The targets carry the names the desktop build gets from pkg-config, so the libraries' own
# CMake files are the same for both.
set(PELLARO_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web/deps/prefix" CACHE PATH "Prefix of the web libraries")
set(_p "${PELLARO_WEB_PREFIX}")
if(NOT EXISTS "${_p}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${_p}: scripts/web/build-deps builds them")
endif()

function(_pellaro_web_lib name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(_libs)
  foreach(_a ${ARGN})
    list(APPEND _libs "${_p}/lib/${_a}")
  endforeach()
  # Not as system headers: Emscripten's sysroot puts an SDL 1 of its own among those, ahead of
  # any -isystem folder, and <SDL.h> would find it first.
  set_target_properties(${name} PROPERTIES SYSTEM FALSE
    INTERFACE_INCLUDE_DIRECTORIES "${_p}/include;${_p}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${_libs}")
endfunction()

_pellaro_web_lib(PkgConfig::SDL2 libSDL2.a)
_pellaro_web_lib(PkgConfig::SDL2_IMAGE libSDL2_image.a)
_pellaro_web_lib(PkgConfig::SDL2_TTF libSDL2_ttf.a libfreetype.a)
_pellaro_web_lib(PkgConfig::SDL2_MIXER libSDL2_mixer.a)
_pellaro_web_lib(PkgConfig::PUGIXML libpugixml.a)
_pellaro_web_lib(SQLite::SQLite3 libsqlite3.a)
set(RAPIDJSON_INCLUDE_DIR "${_p}/include" CACHE PATH "RapidJSON headers" FORCE)

# wasm-ld, like lld, finds symbols in archives wherever they come on the line: the game's
# libraries need no group around them.
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN "" "")
# A layer linked whole (src/CMakeLists.txt's checks of each layer alone).
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
