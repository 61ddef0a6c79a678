# The web build (emscripten): the toolchain gaps of Debian's emscripten filled from include/,
# and the libraries scripts/web-deps built for WebAssembly from Debian's source packages as the
# targets the folders link. Nothing here is used by the desktop build.
set(ZENTARA_WEB ON)
set(ZENTARA_WEB_DEPS "" CACHE PATH "the folder scripts/web-deps built (lib/, include/)")
if(NOT EXISTS "${ZENTARA_WEB_DEPS}/stamp")
  message(FATAL_ERROR "ZENTARA_WEB_DEPS must name a folder built by scripts/web-deps (got '${ZENTARA_WEB_DEPS}')")
endif()

include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/include ${ZENTARA_WEB_DEPS}/include)
# The engine throws and catches (settings, the codec's reader, the options parser).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(zentara_web_library name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${ZENTARA_WEB_DEPS}/lib/${file})
endfunction()
zentara_web_library(web::sqlite3 libsqlite3.a)
zentara_web_library(web::bullet libbullet.a)
zentara_web_library(web::pugixml libpugixml.a)
zentara_web_library(web::mbedcrypto libmbedcrypto.a)
set_target_properties(web::bullet PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${ZENTARA_WEB_DEPS}/include/bullet)

# Debian's header-only libraries, seen without the rest of the host's /usr/include.
set(header_links ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${header_links})
foreach(dir glm nlohmann toml++ stb fast_float fmt)
  if(NOT EXISTS ${header_links}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${header_links}/${dir} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${header_links})
