# The libraries of a wasm build, from ENGINE_WASM_PREFIX (scripts/web_libs.sh builds SDL2,
# SDL2_image with libwebp, SDL2_mixer, SDL2_ttf, FreeType and pugixml there), under the
# target names the native build gets from pkg-config and find_package.
set(ENGINE_WASM_PREFIX "" CACHE PATH "Folder of the libraries built for wasm")
set(ENGINE_JSON_INCLUDE "/usr/include" CACHE PATH "Folder holding nlohmann/json.hpp (header-only)")
if(NOT EXISTS "${ENGINE_WASM_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "ENGINE_WASM_PREFIX must name the folder of the wasm libraries "
                      "(got '${ENGINE_WASM_PREFIX}'); scripts/web builds them")
endif()
set(_wasm ${ENGINE_WASM_PREFIX})

function(engine_wasm_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs ${_wasm}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES
                        INTERFACE_INCLUDE_DIRECTORIES "${_wasm}/include;${_wasm}/include/SDL2"
                        INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

engine_wasm_library(PkgConfig::ENGINE_SDL2 SDL2_mixer SDL2)
engine_wasm_library(PkgConfig::ENGINE_SDL2_IMAGE SDL2_image webp)
engine_wasm_library(PkgConfig::ENGINE_SDL2_TTF SDL2_ttf freetype)
engine_wasm_library(pugixml::pugixml pugixml)

# Only nlohmann from the host's headers: the rest of /usr/include is not for wasm.
set(_json ${CMAKE_BINARY_DIR}/wasm-json-include)
file(MAKE_DIRECTORY ${_json})
file(CREATE_LINK ${ENGINE_JSON_INCLUDE}/nlohmann ${_json}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_json})
# Nothing: a browser has no fontconfig (the web backend finds the shipped face instead).
add_library(PkgConfig::ENGINE_FONTCONFIG INTERFACE IMPORTED GLOBAL)
