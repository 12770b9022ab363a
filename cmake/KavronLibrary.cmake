# Precompiled headers only where no compiler cache is set (a clean CI build): ccache does
# not cache a compile that uses a precompiled header unless told to be sloppy about it,
# so a build through ccache compiles each file whole and keeps its hits.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(KAVRON_PCH OFF)
else()
  set(KAVRON_PCH ON)
endif()

# kavron_add_library(NAME DIR [SHARED] [QT] [EXCLUDE file...] [LIBS lib...]): a library
# of every .cpp in DIR (not below it) but the excluded ones, include root at the
# project's top, linked publicly with LIBS. QT runs moc on it: only the window layers
# have QObjects, so the Qt-free core is never scanned. A QT library of more than one file
# uses Qt's widget headers precompiled (KAVRON_PCH), which took most of each file's
# compile time: precompiled once, by the lowest of them (kavron_ui, the Qt stand-ins),
# and reused by the windows above it.
function(kavron_add_library name dir)
  cmake_parse_arguments(arg "SHARED;QT" "" "EXCLUDE;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(excluded IN LISTS arg_EXCLUDE)
    list(REMOVE_ITEM sources ${dir}/${excluded})
  endforeach()
  if(arg_SHARED)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  if(arg_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    list(LENGTH sources count)
    if(KAVRON_PCH AND count GREATER 1)
      if(TARGET kavron_ui AND NOT name STREQUAL "kavron_ui")
        target_precompile_headers(${name} REUSE_FROM kavron_ui)
      else()
        target_precompile_headers(${name} PRIVATE <QtWidgets>)
      endif()
    endif()
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_LIBS})
endfunction()
