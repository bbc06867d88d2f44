# nlohmann/json, header-only, for the console's JSON report and the tests
# that read it back: link orv_json to use it. An installed package where the
# toolchain has one (MSYS2's mingw-w64-i686-nlohmann-json on Windows); else
# Debian's headers, of which only their own folder goes on the include path,
# since the cross build must not see the rest of the host's /usr/include.
# The window program does not link it.
add_library(orv_json INTERFACE)
find_package(nlohmann_json 3 CONFIG QUIET)
if(nlohmann_json_FOUND)
  target_link_libraries(orv_json INTERFACE nlohmann_json::nlohmann_json)
else()
  set(ORV_JSON_SOURCE /usr/include/nlohmann CACHE PATH "nlohmann/json's headers, where no package is found")
  set(ORV_JSON_INCLUDE ${CMAKE_BINARY_DIR}/json_include)
  file(MAKE_DIRECTORY ${ORV_JSON_INCLUDE})
  file(CREATE_LINK ${ORV_JSON_SOURCE} ${ORV_JSON_INCLUDE}/nlohmann SYMBOLIC)
  target_include_directories(orv_json SYSTEM INTERFACE ${ORV_JSON_INCLUDE})
endif()
