# The floors of src/, each its own library, lowest first. A floor's headers are reachable
# only through the include folder of its own library, a folder of links in the build tree
# (floors/NAME/FOLDER -> src/FOLDER), and a library sees only its own folder and those of
# the floors it links. So a file that includes a header of a floor above its own fails to
# compile: the build keeps the floors, not only tests/scripts/floors.sh (which also
# keeps the folders of one floor apart).
#
# Before including: stackwell_outside, an interface target with the outside headers every
# floor may use (nlohmann-json, SimpleIni), and GAME_SOURCES, every source of the floors.

# stackwell_floor(NAME FOLDERS folder... [LINKS target...]): the library NAME of the
# sources in the given folders of src/ (each folder's own, not those of its sub-folders
# named by another floor), linked to the floors below it.
function(stackwell_floor name)
  cmake_parse_arguments(F "" "" "FOLDERS;LINKS;SOURCES" ${ARGN})
  set(include_dir ${CMAKE_CURRENT_BINARY_DIR}/floors/${name})
  set(sources ${F_SOURCES})
  foreach(folder ${F_FOLDERS})
    string(REGEX MATCH "^[^/]+" top ${folder})
    if(NOT EXISTS ${include_dir}/${top})
      file(MAKE_DIRECTORY ${include_dir})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/src/${top} ${include_dir}/${top} SYMBOLIC)
    endif()
    foreach(src ${GAME_SOURCES})
      file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR}/src ${src})
      get_filename_component(dir ${rel} DIRECTORY)
      if(dir STREQUAL folder)
        list(APPEND sources ${src})
      endif()
    endforeach()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY STACKWELL_FLOORED ${sources})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${include_dir})
  target_link_libraries(${name} PUBLIC ${F_LINKS})
endfunction()

# The screens' folders, and the floor of what sits on the board.
set(SCREEN_FOLDERS screens/title screens/options screens/startup screens/game screens/gameover screens/shop
    screens/howtoplay screens/stats screens/watch)

stackwell_floor(stackwell_platform FOLDERS platform LINKS stackwell_outside)
target_include_directories(stackwell_platform PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/generated)
# The local providers of the outside services, and the headless backend on them.
stackwell_floor(stackwell_local_services FOLDERS platform/services LINKS stackwell_platform)
stackwell_floor(stackwell_headless FOLDERS platform/headless LINKS stackwell_local_services)
stackwell_floor(stackwell_art FOLDERS art LINKS stackwell_platform)
stackwell_floor(stackwell_kit FOLDERS kit LINKS stackwell_art)
stackwell_floor(stackwell_core FOLDERS core LINKS stackwell_kit)
stackwell_floor(stackwell_features FOLDERS assist tutorial services LINKS stackwell_core)
stackwell_floor(stackwell_screens FOLDERS ${SCREEN_FOLDERS} LINKS stackwell_features)
# Just below the tops: the assembled game (the screen registry, the hooks filled in, the
# saved game), which the game's programs and the server both build their runs on.
stackwell_floor(stackwell_registry FOLDERS registry LINKS stackwell_screens)
# The top: the command line and the program that the game's mains share.
stackwell_floor(stackwell_program FOLDERS game LINKS stackwell_registry stackwell_headless)
# The mains are not part of it; each executable brings its own.
get_target_property(program_sources stackwell_program SOURCES)
list(FILTER program_sources EXCLUDE REGEX "src/game/(main|node_main|web_main|mix_main)\\.cpp$")
set_property(TARGET stackwell_program PROPERTY SOURCES ${program_sources})

# A source in a folder that no floor names would be left out of every library: give its
# folder a floor (the backends of the window and the page and the server have their own).
get_property(floored GLOBAL PROPERTY STACKWELL_FLOORED)
foreach(src ${GAME_SOURCES})
  if(NOT src IN_LIST floored AND NOT src MATCHES "src/(platform/sdl|platform/web|server)/|src/game/(main|node_main|web_main|mix_main)\\.cpp$")
    message(FATAL_ERROR "${src}: its folder has no floor in cmake/floors.cmake")
  endif()
endforeach()

# Every floor but the mains and the window's and the page's backends: what the tests,
# the benchmarks and the server link.
add_library(stackwell_game INTERFACE)
target_link_libraries(stackwell_game INTERFACE stackwell_registry stackwell_headless)

# The second top, the game-services server, where its branch brings it.
if(NOT EMSCRIPTEN AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/src/server/CMakeLists.txt)
  add_subdirectory(src/server)
endif()
