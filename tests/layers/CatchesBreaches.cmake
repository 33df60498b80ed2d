cmake_minimum_required(VERSION 3.25)
# Runs the layer check on the small tree beside this file, which breaks the order in every way
# the check knows, and holds a few includes that are fine.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_LIST_DIR}/upward
          -P ${CMAKE_CURRENT_LIST_DIR}/../../cmake/CheckLayers.cmake
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks the layer order:\n${out}")
endif()
foreach(
  breach
  "kit/sound: a kit area that is missing from the layer order"
  "kit/base/Upward.h:2: includes kit/display/Sprite.h: kit/base may not use kit/display"
  "foundation/Reaches.cpp:3: includes spritesheet/SpriteSheet.h: foundation may not use spritesheet"
  "foundation/Reaches.cpp:4: includes tests/support/VirtualFrames.h, outside the layers")
  string(FIND "${out}" "${breach}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missed \"${breach}\":\n${out}")
  endif()
endforeach()
foreach(fine "kit/base/Upward.h:3" "Local.h" "<vector>" "Commented")
  string(FIND "${out}" "${fine}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "reported an include that is fine (${fine}):\n${out}")
  endif()
endforeach()
