# nlohmann/json, header-only from Debian, for the console's JSON report and the
# tests that read it back: link orv_json to use it. Only its own headers go on
# the include path, since the cross build must not see the rest of the host's
# /usr/include. The window program does not link it.
set(ORV_JSON_INCLUDE ${CMAKE_BINARY_DIR}/json_include)
file(MAKE_DIRECTORY ${ORV_JSON_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${ORV_JSON_INCLUDE}/nlohmann SYMBOLIC)
add_library(orv_json INTERFACE)
target_include_directories(orv_json SYSTEM INTERFACE ${ORV_JSON_INCLUDE})
