cmake_minimum_required(VERSION 3.25)
# cmake -DROOT=<source tree> -P cmake/CheckLayers.cmake
# Fails, naming file and line, on every include that reaches a later layer (see Layers.cmake),
# or tools/, tests/ or bench/, and on a kit folder that has no place in the order.
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P CheckLayers.cmake")
endif()

# The layer a path (of a file, or of an include) belongs to; "" when none. A layer is a folder,
# so "kit/base" holds "kit/base/Trace.h" but not "kit/baseline/...".
function(layer_of path out)
  set(found "")
  foreach(layer IN LISTS WAVELORN_LAYERS)
    string(FIND "${path}" "${layer}/" at)
    if(at EQUAL 0)
      set(found ${layer})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(problems "")

file(GLOB kit_folders LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/kit/*)
foreach(folder IN LISTS kit_folders)
  if(IS_DIRECTORY ${ROOT}/${folder} AND NOT folder IN_LIST WAVELORN_LAYERS)
    string(APPEND problems "${folder}: a kit area that is missing from the layer order\n")
  endif()
endforeach()

foreach(layer IN LISTS WAVELORN_LAYERS)
  list(FIND WAVELORN_LAYERS ${layer} rank)
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.hpp
       ${ROOT}/${layer}/*.cpp ${ROOT}/${layer}/*.cc)
  foreach(source IN LISTS sources)
    file(STRINGS ${ROOT}/${source} lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        continue()
      endif()
      set(included ${CMAKE_MATCH_1})
      if(included MATCHES "^(tools|tests|bench)/")
        string(APPEND problems "${source}:${number}: includes ${included}, outside the layers\n")
        continue()
      endif()
      layer_of("${included}" target)
      if(target STREQUAL "")
        if(included MATCHES "^(kit|foundation|spritesheet|scene|shell|app)/")
          string(APPEND problems "${source}:${number}: includes ${included}, in no layer\n")
        endif()
        continue()
      endif()
      list(FIND WAVELORN_LAYERS ${target} target_rank)
      if(target_rank GREATER rank)
        string(APPEND problems
               "${source}:${number}: includes ${included}: ${layer} may not use ${target}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  # Plain lines first, one per breach: the error message below would rewrap them.
  message(NOTICE "${problems}")
  message(FATAL_ERROR "Includes against the layer order of cmake/Layers.cmake (listed above)")
endif()
