# The build-time constants: set as cache variables, generated into one header. There is no runtime
# configuration.
set(PELK_APP_ID "com.pelk.PelkLink" CACHE STRING "Application identifier (D-Bus name, desktop entry)")
set(PELK_NAS_HOST "pelk-nas" CACHE STRING "Host name of the NAS (lower case)")
set(PELK_NAS_IPV4 "192.0.2.10" CACHE STRING "Fixed IPv4 address of the NAS on the office network")
set(PELK_ICONIK_HOST "app.iconik.io" CACHE STRING "Host of the iconik web origin")
set(PELK_VERSION "${PROJECT_VERSION}" CACHE STRING "Version shown to users")
set(PELK_BUILD "1" CACHE STRING "Build number")

string(TOLOWER "${PELK_NAS_HOST}" _pelk_host_lower)
if(NOT _pelk_host_lower STREQUAL PELK_NAS_HOST)
  message(FATAL_ERROR "PELK_NAS_HOST must be lower case")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/../config/BuildConfig.h.in
               ${CMAKE_BINARY_DIR}/generated/pelk/BuildConfig.h @ONLY)
