# The game as one library, the same for every host (included by the top CMakeLists.txt and by
# hosts/web/CMakeLists.txt). It is compiled against the engine's core only; its Java calls
# (engine/java_call.h) are made by the backend PITCREW_JAVA_CALLS names, linked but not
# included: engine_jni natively, engine_web in a page.
configure_file(${CMAKE_CURRENT_LIST_DIR}/app/build_settings.cpp.in
               ${CMAKE_BINARY_DIR}/generated/build_settings.cpp @ONLY)
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/replay/replay_build_id.cmake)
get_filename_component(PITCREW_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
pitcrew_replay_build_id(${PITCREW_ROOT} ${CMAKE_BINARY_DIR}/generated/replay_build_id.cpp)
add_library(pitcrew_game STATIC ${GAME_SOURCES} ${CMAKE_BINARY_DIR}/generated/build_settings.cpp
            ${CMAKE_BINARY_DIR}/generated/replay_build_id.cpp)
target_include_directories(pitcrew_game PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(pitcrew_game PUBLIC engine PRIVATE engine_headless ${PITCREW_JAVA_CALLS}
                      nlohmann_json::nlohmann_json)
