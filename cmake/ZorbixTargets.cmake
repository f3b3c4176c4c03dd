# The build's building blocks: one static library per source folder, the precompiled headers, and the
# checks scripts/test runs (header self-check, layering map).
#
#   zb_library(NAME FOLDER [OWN_PCH] [PUBLIC dep...] [PRIVATE dep...])
#
# makes a static library of every source below FOLDER (main.cpp files excepted: they belong to programs).
# PUBLIC: what the library's own headers need (its users get it too); PRIVATE: what only its .cpp files
# need (third-party libraries, as a rule). OWN_PCH: the library compiles its own precompiled header,
# for private dependencies that bring flags of their own (GLib's -pthread defines _REENTRANT, with which
# GCC refuses the shared one). A folder that holds no source yet becomes an interface
# library, so the layer chain links either way. Each library's include root is the source root, so its
# headers are included as "folder/file.h"; which folders a library may include is the layering map below.

# The precompiled headers (option ZB_PCH): Qt and the standard library for the libraries and programs,
# the same plus GoogleTest for the tests. Only system headers go in: our own headers must compile alone (the header
# self-check proves it), and a change to one of them must not rebuild the world.
set(ZB_PCH_HEADERS
  <QByteArray> <QHash> <QImage> <QList> <QPainter> <QPainterPath> <QString> <QStringList> <QTransform>
  <algorithm> <cmath> <cstdint> <functional> <memory> <utility> <vector>)

# With ZB_PCH. GCC accepts a precompiled header only when the options match; a rejected one would
# silently cost the full parse, so say so.
if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Winvalid-pch>)
endif()

# The holder of the libraries' precompiled header; every library reuses it (same flags, so it is valid).
if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS AND NOT TARGET zb_pch)
  file(WRITE ${CMAKE_BINARY_DIR}/zb_pch.cpp "// Holder of the libraries' precompiled header.\n")
  add_library(zb_pch OBJECT ${CMAKE_BINARY_DIR}/zb_pch.cpp)
  target_link_libraries(zb_pch PUBLIC Qt6::Core Qt6::Gui)
  target_precompile_headers(zb_pch PRIVATE ${ZB_PCH_HEADERS})
endif()

# Names every zb library with its folder and its zb dependencies, for the layering map.
function(zb_register_library name folder)
  set_property(GLOBAL APPEND PROPERTY ZB_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY ZB_FOLDER_${name} ${folder})
  set_property(GLOBAL PROPERTY ZB_DEPS_${name} ${ARGN})
endfunction()

function(zb_library name folder)
  cmake_parse_arguments(ARG "OWN_PCH" "" "LIBS;PUBLIC;PRIVATE" ${ARGN})
  # LIBS is the older spelling of PUBLIC.
  list(APPEND ARG_PUBLIC ${ARG_LIBS})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.qrc)
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  set(has_cpp FALSE)
  foreach(s ${sources})
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    if(ARG_OWN_PCH)
      if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
        target_precompile_headers(${name} PRIVATE ${ZB_PCH_HEADERS})
      endif()
    else()
      zb_use_pch(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
  endif()
  zb_register_library(${name} ${folder} ${ARG_PUBLIC} ${ARG_PRIVATE})
  zb_header_check(${name} ${folder})
endfunction()

# A library or program built with the library flags takes the libraries' precompiled header.
function(zb_use_pch target)
  if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
    target_precompile_headers(${target} REUSE_FROM zb_pch)
  endif()
endfunction()

# Header self-check: one generated source per header that includes it alone, compiled against the
# library's usage requirements without precompiled headers. Not part of the normal build: scripts/test
# builds the target header_check.
function(zb_header_check name folder)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  if(NOT headers)
    return()
  endif()
  set(dir ${CMAKE_BINARY_DIR}/header_check/${name})
  set(units "")
  foreach(h ${headers})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${h})
    string(MAKE_C_IDENTIFIER ${rel} id)
    set(unit ${dir}/${id}.cpp)
    set(text "#include \"${rel}\"\n")
    if(EXISTS ${unit})
      file(READ ${unit} old)
    else()
      set(old "")
    endif()
    if(NOT old STREQUAL text)
      file(WRITE ${unit} "${text}")
    endif()
    list(APPEND units ${unit})
  endforeach()
  add_library(${name}_header_check OBJECT EXCLUDE_FROM_ALL ${units})
  target_link_libraries(${name}_header_check PRIVATE ${name})
  # Only whether each header compiles matters: no optimisation, no debug information.
  target_compile_options(${name}_header_check PRIVATE -O0 -g0)
  set_target_properties(${name}_header_check PROPERTIES DISABLE_PRECOMPILE_HEADERS ON AUTOMOC OFF)
  if(NOT TARGET header_check)
    add_custom_target(header_check)
  endif()
  add_dependencies(header_check ${name}_header_check)
endfunction()

# Writes the layering map that scripts/check_layers reads: for each library folder, the folders its
# sources may include (its own and those of every zb library it depends on, at any depth). Called once,
# after every library is declared.
function(zb_write_layer_map file)
  get_property(libraries GLOBAL PROPERTY ZB_LIBRARIES)
  set(text "# folder: folders it may include (written by CMake from the zb_library declarations)\n")
  foreach(lib ${libraries})
    set(closure "")
    set(todo ${lib})
    while(todo)
      list(POP_FRONT todo current)
      if(current IN_LIST closure)
        continue()
      endif()
      list(APPEND closure ${current})
      get_property(deps GLOBAL PROPERTY ZB_DEPS_${current})
      foreach(d ${deps})
        if(d IN_LIST libraries)
          list(APPEND todo ${d})
        endif()
      endforeach()
    endwhile()
    set(folders "")
    foreach(c ${closure})
      get_property(f GLOBAL PROPERTY ZB_FOLDER_${c})
      list(APPEND folders ${f})
    endforeach()
    get_property(own GLOBAL PROPERTY ZB_FOLDER_${lib})
    list(JOIN folders " " joined)
    string(APPEND text "${own}: ${joined}\n")
  endforeach()
  # Where the Qt Widgets headers are, for the rule that nothing below the editor includes one.
  get_target_property(qt_core_dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  foreach(d ${qt_core_dirs})
    if(IS_DIRECTORY ${d}/QtWidgets)
      string(APPEND text "qt-widgets-headers: ${d}/QtWidgets\n")
      break()
    endif()
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${text}")
endfunction()

# zb_path_definitions(TARGET MACRO=VALUE...): compile definitions that carry a path of this checkout or
# build, given only to those sources of TARGET that use them, directly or through a header under tests/
# or bench/. On the whole target the path would enter every compile command, and a clone in another folder
# would miss the compiler cache for all of its sources instead of a few.
function(zb_path_definitions target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(def ${ARGN})
    string(REGEX REPLACE "=.*" "" macro "${def}")
    zb_headers_using(${macro} headers)
    set(users "")
    foreach(s ${sources})
      if(NOT IS_ABSOLUTE "${s}")
        set(s "${dir}/${s}")
      endif()
      if(NOT s MATCHES "\\.cpp$" OR NOT EXISTS "${s}")
        continue()
      endif()
      file(READ "${s}" text)
      set(uses FALSE)
      foreach(needle ${macro} ${headers})
        string(FIND "${text}" "${needle}" at)
        if(at GREATER -1)
          set(uses TRUE)
        endif()
      endforeach()
      if(uses)
        list(APPEND users "${s}")
      endif()
    endforeach()
    if(users)
      set_property(SOURCE ${users} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_DEFINITIONS "${def}")
    endif()
  endforeach()
endfunction()

# The names (as included, with the closing quote) of the headers under tests/ and bench/ that use MACRO.
function(zb_headers_using macro out)
  get_property(known GLOBAL PROPERTY ZB_HEADERS_USING_${macro} SET)
  if(NOT known)
    file(GLOB_RECURSE candidates ${PROJECT_SOURCE_DIR}/tests/*.h ${PROJECT_SOURCE_DIR}/bench/*.h)
    set(names "")
    foreach(h ${candidates})
      file(READ "${h}" text)
      string(FIND "${text}" "${macro}" at)
      if(at GREATER -1)
        get_filename_component(n "${h}" NAME)
        list(APPEND names "${n}\"")
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY ZB_HEADERS_USING_${macro} "${names}")
  endif()
  get_property(names GLOBAL PROPERTY ZB_HEADERS_USING_${macro})
  set(${out} "${names}" PARENT_SCOPE)
endfunction()
