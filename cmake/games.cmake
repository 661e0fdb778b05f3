# Games join the build by their folder alone. A game folder's CMakeLists.txt calls
#
#   rovanter_game(lantern SOURCES ... DESCRIPTOR Rovanter::Lantern::Descriptor)
#
# which builds the game's library (linked to the framework and configuration) and records the
# descriptor function, declared in the folder's descriptor.h. rovanter_games_library() then
# generates the `games` library whose AllGames() lists every recorded descriptor. A generated
# list rather than self-registering statics: the linker drops unreferenced objects of static
# libraries, and with them any registration they would do.

# Where game folders live: one folder per game under these, and map/ itself.
set(ROVANTER_GAME_FAMILIES minigames/puzzles minigames/action narrative media)
set(ROVANTER_GAME_SINGLES map)

function(rovanter_game name)
  cmake_parse_arguments(G "" "DESCRIPTOR" "SOURCES;DEPS" ${ARGN})
  if(NOT G_DESCRIPTOR)
    message(FATAL_ERROR "rovanter_game(${name}): DESCRIPTOR names the function that returns the game's descriptor")
  endif()
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/descriptor.h)
    message(FATAL_ERROR "rovanter_game(${name}): ${CMAKE_CURRENT_SOURCE_DIR}/descriptor.h declares ${G_DESCRIPTOR}")
  endif()
  set(target game_${name})
  rovanter_module(${target} SOURCES ${G_SOURCES} DEPS minigames_framework configuration ${G_DEPS})
  file(RELATIVE_PATH header ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/descriptor.h)
  set_property(GLOBAL APPEND PROPERTY ROVANTER_GAME_TARGETS ${target})
  set_property(GLOBAL APPEND PROPERTY ROVANTER_GAME_HEADERS ${header})
  set_property(GLOBAL APPEND PROPERTY ROVANTER_GAME_DESCRIPTORS ${G_DESCRIPTOR})
endfunction()

# Adds every game folder that has a CMakeLists.txt, in a stable (sorted) order. The build looks
# again at every run, so a new folder joins without a hand-run configure.
function(rovanter_add_game_folders)
  foreach(family ${ROVANTER_GAME_FAMILIES})
    file(GLOB lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${family}/*/CMakeLists.txt)
    list(SORT lists)
    foreach(list_file ${lists})
      get_filename_component(dir ${list_file} DIRECTORY)
      add_subdirectory(${dir})
    endforeach()
  endforeach()
  foreach(single ${ROVANTER_GAME_SINGLES})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${single}/CMakeLists.txt)
      add_subdirectory(${PROJECT_SOURCE_DIR}/${single})
    endif()
  endforeach()
endfunction()

function(rovanter_games_library)
  get_property(targets GLOBAL PROPERTY ROVANTER_GAME_TARGETS)
  get_property(headers GLOBAL PROPERTY ROVANTER_GAME_HEADERS)
  get_property(descriptors GLOBAL PROPERTY ROVANTER_GAME_DESCRIPTORS)
  set(ROVANTER_GAME_INCLUDES "")
  set(ROVANTER_GAME_ADDS "")
  foreach(header ${headers})
    string(APPEND ROVANTER_GAME_INCLUDES "#include \"${header}\"\n")
  endforeach()
  foreach(descriptor ${descriptors})
    string(APPEND ROVANTER_GAME_ADDS "        registry.Add(${descriptor}());\n")
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/minigames/all_games.cpp.in ${PROJECT_BINARY_DIR}/generated/all_games.cpp @ONLY)
  rovanter_module(games SOURCES ${PROJECT_BINARY_DIR}/generated/all_games.cpp DEPS minigames_framework PRIVATE_DEPS ${targets})
endfunction()
