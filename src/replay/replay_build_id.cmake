# Included by the desktop and the web builds: generates the replay build id into
# ${OUT_SOURCE}. Bump the rules version when a change of rules is not in these files.
set(PITCREW_RULES_VERSION 1)
function(pitcrew_replay_build_id ROOT OUT_SOURCE)
  file(GLOB rules CONFIGURE_DEPENDS ${ROOT}/src/game/*.cpp ${ROOT}/src/game/*.h
       ${ROOT}/src/replay/replay_player.cpp ${ROOT}/engine/src/director*.cpp
       ${ROOT}/engine/src/touch.cpp ${ROOT}/engine/src/scheduler.cpp ${ROOT}/engine/src/node.cpp
       ${ROOT}/engine/src/sprite.cpp ${ROOT}/engine/src/geometry.cpp
       ${ROOT}/engine/src/action_*.cpp ${ROOT}/tools/assetgen/*.cpp)
  # One argument: a ;-list would be split into several.
  string(REPLACE ";" "|" joined "${rules}")
  add_custom_command(OUTPUT ${OUT_SOURCE}
                     COMMAND ${CMAKE_COMMAND} -DRULES_VERSION=${PITCREW_RULES_VERSION}
                             -DOUTPUT=${OUT_SOURCE} "-DSOURCES=${joined}"
                             -P ${ROOT}/src/replay/build_id.cmake
                     DEPENDS ${rules} ${ROOT}/src/replay/build_id.cmake
                     COMMENT "Hashing the game's rules for the replay build id" VERBATIM)
endfunction()
