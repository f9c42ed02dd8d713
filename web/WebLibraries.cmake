# The libraries of the browser build, built for WebAssembly from Debian's source packages by
# scripts/build-web-deps into ORBLING_WEB_DEPS, linked by their full paths: emscripten's own
# "-l" names for them would switch on its library ports, which download from the web.
# Threads in a page need cross-origin isolation headers that plain static hosts do not send, and
# SDL's audio breaks when a worker opens it: the browser build loads on the main thread.
if(ORBLING_THREADS)
  message(FATAL_ERROR "The browser build has no threads: configure it with -DORBLING_THREADS=OFF (./play-web does)")
endif()
set(ORBLING_WEB_DEPS ${ORBLING_ROOT}/build/web-deps/prefix CACHE PATH "Prefix of the WebAssembly libraries")
if(NOT EXISTS ${ORBLING_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "No WebAssembly libraries in ${ORBLING_WEB_DEPS}: run scripts/build-web-deps (./web does)")
endif()
# Chipmunk's and RapidJSON's headers are found there too (build-web-deps links RapidJSON's in:
# the host's /usr/include must never be on a WebAssembly include path).
list(PREPEND CMAKE_FIND_ROOT_PATH ${ORBLING_WEB_DEPS})

target_include_directories(orbling_sdl SYSTEM INTERFACE ${ORBLING_WEB_DEPS}/include/SDL2)
# Link order: each library before the ones it uses.
foreach(library SDL2_image SDL2_mixer SDL2_ttf freetype SDL2)
  target_link_libraries(orbling_sdl INTERFACE ${ORBLING_WEB_DEPS}/lib/lib${library}.a)
endforeach()

# The save reader catches exceptions, which WebAssembly builds leave off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# RapidJSON 1.1's iterators declare == and != in a way C++20 finds ambiguous; clang reports it at
# every loop over a JSON object in our code, although the header is a system header.
add_compile_options(-Wno-ambiguous-reversed-operator)

# Debian's emcc finds its JavaScript tools (acorn) only through NODE_PATH; the link needs them.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
