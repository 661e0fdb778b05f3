# The scenario content sits below the games, the progress records and the inventory: nothing
# under content/ may include them (the player composes them onto the content in app/).
# Run as: cmake -DROOT=<source dir> -P layering_check.cmake
file(GLOB_RECURSE sources "${ROOT}/content/*.h" "${ROOT}/content/*.cpp")
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](minigames|progress|inventory)/")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH name "${ROOT}" "${source}")
    string(APPEND found "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "content/ includes a layer above it:${found}")
endif()
