# Checks the layers of cmake/Sources.cmake: a file includes only headers of
# its own layer or of the layers below it, every header of ours that it
# includes is in a layer's list, no file is in two lists, and only the
# platform includes Qt's headers. The build runs it (cmake -P) whenever a
# listed file changes, so that a file in the wrong layer fails the build with
# its name instead of at link time.
cmake_minimum_required(VERSION 3.25)

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
include("${CMAKE_CURRENT_LIST_DIR}/Sources.cmake")

set(_problems "")

foreach(_layer IN LISTS KQ_LAYERS)
  string(TOLOWER "${_layer}" _name)
  foreach(_file IN LISTS KQ_${_layer}_SOURCES)
    if(DEFINED "_layer_of_${_file}")
      string(APPEND _problems "  ${_file} is listed more than once (${_layer_of_${_file}} and ${_name} layer)\n")
    endif()
    set("_layer_of_${_file}" "${_name}")
  endforeach()
endforeach()

foreach(_layer IN LISTS KQ_LAYERS)
  string(TOLOWER "${_layer}" _name)
  list(FIND KQ_LAYERS "${_layer}" _rank)
  foreach(_file IN LISTS KQ_${_layer}_SOURCES)
    if(NOT EXISTS "${_root}/${_file}")
      string(APPEND _problems "  ${_file} (${_name} layer) does not exist\n")
      continue()
    endif()
    if(NOT _file MATCHES "\\.(cpp|h)$")
      continue()
    endif()
    file(STRINGS "${_root}/${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(_line IN LISTS _includes)
      if(NOT _line MATCHES "include[ \t]*([<\"])([^>\"]+)[>\"]")
        continue()
      endif()
      set(_delimiter "${CMAKE_MATCH_1}")
      set(_header "${CMAKE_MATCH_2}")
      if(_delimiter STREQUAL "<")
        if(_header MATCHES "^Q" AND NOT _layer STREQUAL "PLATFORM")
          string(APPEND _problems "  ${_file} (${_name} layer) includes <${_header}>: only the platform uses Qt\n")
        endif()
      elseif(_header MATCHES "^(device_link|platform|resources|transfer|window)/")
        if(NOT DEFINED "_layer_of_${_header}")
          string(APPEND _problems "  ${_file} includes \"${_header}\", which no layer lists\n")
          continue()
        endif()
        string(TOUPPER "${_layer_of_${_header}}" _header_layer)
        list(FIND KQ_LAYERS "${_header_layer}" _header_rank)
        if(_header_rank GREATER _rank)
          string(APPEND _problems "  ${_file} (${_name} layer) includes \"${_header}\" of the ${_layer_of_${_header}} layer above it\n")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(_problems)
  message(FATAL_ERROR "The layers of cmake/Sources.cmake do not hold:\n${_problems}"
                      "Move the file to the list of the layer it belongs to, or drop the include.")
endif()
