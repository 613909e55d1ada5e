# kq_frame_key_words(<text> <out_list>) reads the three comma-separated words
# of a frame key into <out_list>, each as the compiler's literal 0xXXXXXXXXU,
# so that every spelling of one value reaches the compiler alike (a decimal
# word with leading zeros never becomes an octal literal). A word is "0x" and
# 1 to 8 hexadecimal digits, or a decimal number from 0 to 4294967295; any
# other text stops the configuration. The key is the devices' secret: a
# message names the offending word only.
#
# The text is split by hand rather than as a CMake list, so that a ";" or a
# "[" in it stays part of a word instead of making words of its own.

function(kq_frame_key_words text out_list)
  string(REGEX REPLACE "[^,]" "" _commas "${text}")
  string(LENGTH "${_commas}" _comma_count)
  if(NOT _comma_count EQUAL 2)
    math(EXPR _word_count "${_comma_count} + 1")
    message(FATAL_ERROR "KQ_FRAME_KEY must hold three comma-separated words; "
                        "it holds ${_word_count}.")
  endif()

  set(_rest "${text}")
  set(_literals "")
  foreach(_position 1 2 3)
    string(FIND "${_rest}" "," _comma)
    if(_comma EQUAL -1)
      set(_word "${_rest}")
    else()
      string(SUBSTRING "${_rest}" 0 ${_comma} _word)
      math(EXPR _after "${_comma} + 1")
      string(SUBSTRING "${_rest}" ${_after} -1 _rest)
    endif()
    _kq_frame_key_literal("${_word}" ${_position} _literal)
    list(APPEND _literals "${_literal}")
  endforeach()
  set(${out_list} "${_literals}" PARENT_SCOPE)
endfunction()

function(_kq_frame_key_literal word position out_literal)
  # Lengths are checked before any arithmetic: math() is 64-bit signed.
  unset(_digits)
  string(LENGTH "${word}" _length)
  if(word MATCHES "^0x[0-9A-Fa-f]+$" AND _length LESS_EQUAL 10)
    string(SUBSTRING "${word}" 2 -1 _digits)
  elseif(word MATCHES "^[0-9]+$")
    string(REGEX REPLACE "^0+(.)" "\\1" _decimal "${word}")
    string(LENGTH "${_decimal}" _decimal_length)
    if(_decimal_length LESS 10 OR
       (_decimal_length EQUAL 10 AND NOT _decimal STRGREATER "4294967295"))
      math(EXPR _hex "${_decimal}" OUTPUT_FORMAT HEXADECIMAL)
      string(SUBSTRING "${_hex}" 2 -1 _digits)
    endif()
  endif()
  if(NOT DEFINED _digits)
    # The word on a line of its own, indented, so that CMake prints it as it
    # is: its blanks stay visible between the quotes.
    message(FATAL_ERROR "KQ_FRAME_KEY word ${position} is not a 32-bit word:\n"
                        "  \"${word}\"\n"
                        "Write each word as 0x and 1 to 8 hexadecimal digits, "
                        "or as a decimal number from 0 to 4294967295.")
  endif()
  string(TOUPPER "${_digits}" _digits)
  string(LENGTH "${_digits}" _digit_count)
  while(_digit_count LESS 8)
    string(PREPEND _digits "0")
    math(EXPR _digit_count "${_digit_count} + 1")
  endwhile()
  set(${out_literal} "0x${_digits}U" PARENT_SCOPE)
endfunction()
