# Compiler launcher, warnings and sanitizers shared by every target.

find_program(VYM_CCACHE ccache)
if(VYM_CCACHE)
  # One cache for every clone: paths are made relative to the source root.
  set(_launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
                CCACHE_SLOPPINESS=pch_defines,time_macros ${VYM_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()

set(VYM_SANITIZE "" CACHE STRING "Sanitizer build: address or thread (empty: none)")
set_property(CACHE VYM_SANITIZE PROPERTY STRINGS "" address thread)
if(VYM_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(VYM_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT VYM_SANITIZE STREQUAL "")
  message(FATAL_ERROR "VYM_SANITIZE must be address, thread or empty")
endif()

# Warnings for our own targets only; generated moc/uic code keeps its own.
function(vym_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-missing-field-initializers)
endfunction()

add_compile_definitions(QT_NO_KEYWORDS QT_DEPRECATED_WARNINGS)
