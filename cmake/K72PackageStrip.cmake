# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack before it makes the package: removes the .comment section (the compilers'
# version strings) from the programs and libraries of the staging folder, as Debian's
# dh_strip does.
find_program(K72_OBJCOPY NAMES objcopy REQUIRED)
file(GLOB_RECURSE k72_staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(f ${k72_staged})
  if(IS_SYMLINK "${f}")
    continue()
  endif()
  file(READ "${f}" k72_magic LIMIT 4 HEX)
  if(k72_magic STREQUAL "7f454c46")  # ELF
    execute_process(COMMAND ${K72_OBJCOPY} --remove-section=.comment "${f}" RESULT_VARIABLE k72_rc)
    if(NOT k72_rc EQUAL 0)
      message(FATAL_ERROR "objcopy could not strip ${f}")
    endif()
  endif()
endforeach()
