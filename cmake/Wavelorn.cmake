include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# wavelorn_library(<target> <folder> [DEPS ...])
# One static library per folder, made of every .cpp in it; header-only folders give an
# interface library. New files are picked up without editing any CMakeLists. The folder is a
# layer of Layers.cmake, and the library may link only libraries of earlier layers.
function(wavelorn_library target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  wavelorn_check_layer_links(${target} ${folder} ${ARG_DEPS})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# wavelorn_tests(<name> <folder> [DEPS ...])
# One test executable per folder of tests/, made of every *_test.cpp and helper .cpp in it.
function(wavelorn_tests name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock)
  target_compile_definitions(test_${name} PRIVATE
    WAVELORN_RUNTIME_DIR="${WAVELORN_RUNTIME_DIR}"
    WAVELORN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND test_${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# Records the layer of a library and refuses links to libraries of the same or a later layer.
function(wavelorn_check_layer_links target layer)
  list(FIND WAVELORN_LAYERS ${layer} rank)
  if(rank EQUAL -1)
    message(FATAL_ERROR "${target}: ${layer} is not a layer of cmake/Layers.cmake")
  endif()
  set_property(GLOBAL PROPERTY WAVELORN_LAYER_OF_${target} ${layer})
  foreach(dep IN LISTS ARGN)
    get_property(dep_layer GLOBAL PROPERTY WAVELORN_LAYER_OF_${dep})
    if(dep_layer)
      list(FIND WAVELORN_LAYERS ${dep_layer} dep_rank)
      if(NOT dep_rank LESS rank)
        message(FATAL_ERROR "${target} (${layer}) may not link ${dep} (${dep_layer}): "
                            "see the layer order in cmake/Layers.cmake")
      endif()
    elseif(dep MATCHES "^(kit|foundation|spritesheet|scene|shell)(_|$)")
      message(FATAL_ERROR "${target} links ${dep}, which has no layer yet: "
                          "define the libraries in the order of cmake/Layers.cmake")
    endif()
  endforeach()
endfunction()
