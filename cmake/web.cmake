# The browser build (`make web`, with Debian's emscripten): the same game library
# compiled by em++, the browser backend in src/platform/web/, and the static site in
# build-web/site/. Beside it, the headless runner for node, so that tests can compare
# its dumps with the native runner's.

# nlohmann-json and SimpleIni are header-only Debian packages: their headers are
# reached through links, so the rest of /usr/include stays out of the wasm build.
set(WEB_INCLUDE ${CMAKE_CURRENT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${WEB_INCLUDE})
foreach(header nlohmann SimpleIni.h)
  if(NOT EXISTS /usr/include/${header})
    message(FATAL_ERROR "/usr/include/${header} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK /usr/include/${header} ${WEB_INCLUDE}/${header} SYMBOLIC)
endforeach()

# Small over fast: the whole first download of the page stays under 200 KB with brotli,
# and the game's frame is light work even so.
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG")
set(CMAKE_C_FLAGS_MINSIZEREL "-Oz -DNDEBUG")
# No exception is caught in the browser builds. The game throws only for a fault of its
# own (a picture or a screen it lacks, which the backends check first) or when memory
# runs out, and both stop the page either way; catching them would route every call
# that unwinds through JavaScript, a third of the wasm and a cost in every frame.
# (emmalloc, the smaller allocator, saves 2 KB but makes the first frame half a second
# later on a mid phone: painting the art allocates a great deal.)
add_compile_options(-flto)
add_link_options(-flto -sALLOW_MEMORY_GROWTH=1)

# No libcurl in the browser: the page and the node runner record what the game asks of
# HTTP, as the runner does everywhere.
list(FILTER GAME_SOURCES EXCLUDE REGEX "src/platform/services/curl_http.cpp")
# The headless runner under node, reading and writing the real file system. Its local
# game services keep their SQLite database as the native runner does; SQLite comes as
# the amalgamation inside an npm package (tests/web/package.json), built for wasm here.
set(STACKWELL_SQLITE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/node_modules/better-sqlite3/deps/sqlite3
    CACHE PATH "Folder of sqlite3.c and sqlite3.h")
if(NOT EXISTS ${STACKWELL_SQLITE_DIR}/sqlite3.c)
  message(FATAL_ERROR "no sqlite3.c in ${STACKWELL_SQLITE_DIR}: run npm ci in tests/web (make web does)")
endif()
enable_language(C)
add_library(web_sqlite STATIC ${STACKWELL_SQLITE_DIR}/sqlite3.c)
target_include_directories(web_sqlite SYSTEM PUBLIC ${STACKWELL_SQLITE_DIR})
target_compile_definitions(web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
target_compile_options(web_sqlite PRIVATE -w)

add_library(stackwell_outside INTERFACE)
target_include_directories(stackwell_outside SYSTEM INTERFACE ${WEB_INCLUDE} ${STACKWELL_SQLITE_DIR})
include(cmake/floors.cmake)
stackwell_floor(stackwell_web FOLDERS platform/web LINKS stackwell_local_services)

add_executable(stackwell_node src/game/node_main.cpp)
target_link_libraries(stackwell_node PRIVATE stackwell_program web_sqlite)
target_link_options(stackwell_node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
set_target_properties(stackwell_node PROPERTIES SUFFIX ".js")

add_executable(web_icon tools/web_icon.cpp)
target_link_libraries(web_icon PRIVATE stackwell_art)
target_link_options(web_icon PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
set_target_properties(web_icon PROPERTIES SUFFIX ".js")

# The page's game.
set(WEB_LIBRARY ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/library.js)
add_executable(stackwell src/game/web_main.cpp)
target_link_libraries(stackwell PRIVATE stackwell_program stackwell_web)
target_link_options(stackwell PRIVATE
  --js-library ${WEB_LIBRARY}
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_sw_dump,_sw_pointer,_sw_key,_sw_text,_sw_pad,_sw_audio_started,_sw_hidden,_sw_shown,_sw_redraw_whole,_sw_fetch_done
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  -sMODULARIZE=0
  -sFILESYSTEM=0)
set_target_properties(stackwell PROPERTIES SUFFIX ".js" LINK_DEPENDS ${WEB_LIBRARY})

# The mix as a wasm of its own for the page's AudioWorklet: the desktop's mixer and
# limiter and the game's clip synthesis, with no JavaScript glue and no exceptions,
# which the worklet instantiates on the audio thread.
add_executable(stackwell_mix src/platform/web/mix/mix_module.cpp src/platform/mixing.cpp src/game/mix_main.cpp
               src/art/sounds.cpp src/art/loudness.cpp src/art/draw.cpp)
target_include_directories(stackwell_mix PRIVATE src)
target_compile_options(stackwell_mix PRIVATE -fno-exceptions)
target_link_options(stackwell_mix PRIVATE -fno-exceptions -sSTANDALONE_WASM --no-entry
  -sEXPORTED_FUNCTIONS=_mix_start,_mix_make_next,_mix_play,_mix_volume,_mix_render)
set_target_properties(stackwell_mix PROPERTIES SUFFIX ".wasm")

# The site: the page, its manifest, service worker, icon and subset typeface.
set(SITE ${CMAKE_CURRENT_BINARY_DIR}/site)
file(GLOB SITE_FILES CONFIGURE_DEPENDS src/platform/web/site/*)
add_custom_command(OUTPUT ${SITE}/index.html
  COMMAND node --no-experimental-fetch $<TARGET_FILE:web_icon> ${CMAKE_CURRENT_BINARY_DIR}/icon.svg
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/scripts/make-site
          --out ${SITE} --pages ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/site
          --game $<TARGET_FILE_DIR:stackwell> --icon ${CMAKE_CURRENT_BINARY_DIR}/icon.svg
          --font /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Black.ttf
  DEPENDS stackwell stackwell_mix web_icon ${SITE_FILES} ${CMAKE_CURRENT_SOURCE_DIR}/scripts/make-site
          ${CMAKE_CURRENT_SOURCE_DIR}/scripts/make-icons
  COMMENT "Putting the site together in ${SITE}")
add_custom_target(site ALL DEPENDS ${SITE}/index.html)
