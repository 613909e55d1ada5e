# Configures the real project with right and wrong KQ_FRAME_KEY settings and
# checks the outcome: a wrong key stops the configuration with a message that
# shows the offending word and none of the others; a right one reaches the
# compiler as one canonical literal per word, and the development key is
# recognised by its value.
#
#   cmake -DKQ_SOURCE_DIR=<tree> -DKQ_WORK_DIR=<scratch> -DKQ_GENERATOR=<g>
#         [-DKQ_MAKE_PROGRAM=<p>] [-DKQ_CXX_COMPILER=<c>] -P frame_key_test.cmake

cmake_minimum_required(VERSION 3.25)

foreach(_required KQ_SOURCE_DIR KQ_WORK_DIR KQ_GENERATOR)
  if(NOT DEFINED ${_required})
    message(FATAL_ERROR "${_required} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${KQ_WORK_DIR}")
set(_case_number 0)
set(_failures 0)

# Words that fill the places around an offending one; a message must show
# none of them.
set(_filler_words 0xC0FFEE01 0xC0FFEE02 0xC0FFEE03 0xC0FFEE04)
set(_development_literals 0x243F6A88U 0x85A308D3U 0x13198A2EU)
set(_development_warning "Building with the development frame key")
set(_key_error_start "KQ_FRAME_KEY word")

# configure(<key or DEFAULT> <image> [INITIAL_CACHE]): configures a fresh
# tree into _output, _result and _literals (the KQ_FRAME_KEYn definitions the
# compiler gets). The key goes on the command line (-D), or with
# INITIAL_CACHE in a -C script, as a preset or a cache edit brings it: -D
# drops trailing blanks and makes a list of a ";" before the configuration
# sees the value.
function(configure key image)
  math(EXPR _number "${_case_number} + 1")
  set(_case_number ${_number} PARENT_SCOPE)
  set(_build "${KQ_WORK_DIR}/case${_number}")
  set(_arguments -S "${KQ_SOURCE_DIR}" -B "${_build}" -G "${KQ_GENERATOR}"
      -DKQ_BUILD_TESTS=OFF -DKQ_BUILD_BENCH=OFF "-DKQ_FIRMWARE_IMAGE=${image}")
  if("INITIAL_CACHE" IN_LIST ARGN)
    set(_initial "${KQ_WORK_DIR}/case${_number}.cmake")
    file(WRITE "${_initial}" "set(KQ_FRAME_KEY [==[${key}]==] CACHE STRING \"\")\n")
    list(APPEND _arguments -C "${_initial}")
  elseif(NOT key STREQUAL "DEFAULT")
    list(APPEND _arguments "-DKQ_FRAME_KEY=${key}")
  endif()
  if(KQ_MAKE_PROGRAM)
    list(APPEND _arguments "-DCMAKE_MAKE_PROGRAM=${KQ_MAKE_PROGRAM}")
  endif()
  if(KQ_CXX_COMPILER)
    list(APPEND _arguments "-DCMAKE_CXX_COMPILER=${KQ_CXX_COMPILER}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" ${_arguments}
                  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err
                  TIMEOUT 120)
  set(_literals "")
  if(_result EQUAL 0)
    file(READ "${_build}/compile_commands.json" _commands)
    foreach(_n 1 2 3)
      string(REGEX MATCH "-DKQ_FRAME_KEY${_n}=([^ \"]*)" _ "${_commands}")
      list(APPEND _literals "${CMAKE_MATCH_1}")
    endforeach()
  endif()
  file(REMOVE_RECURSE "${_build}" "${KQ_WORK_DIR}/case${_number}.cmake")
  set(_output "${_out}${_err}" PARENT_SCOPE)
  set(_result "${_result}" PARENT_SCOPE)
  set(_literals "${_literals}" PARENT_SCOPE)
endfunction()

function(fail key what)
  math(EXPR _count "${_failures} + 1")
  set(_failures ${_count} PARENT_SCOPE)
  message(NOTICE "FAILED: KQ_FRAME_KEY \"${key}\": ${what}\n--- output ---\n${_output}\n---")
endfunction()

function(expect_no_filler_besides key offending)
  foreach(_word ${_filler_words})
    string(FIND "${offending}" "${_word}" _in_offending)
    string(FIND "${_output}" "${_word}" _in_output)
    if(_in_offending EQUAL -1 AND NOT _in_output EQUAL -1)
      fail("${key}" "the message shows another word, ${_word}")
      set(_failures ${_failures} PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# A refused key: the configuration fails and its output holds <shown> (else
# <what> is reported), and no filler word but those in <offending> appears.
# A macro, so that the counts land in the calling case's scope.
macro(expect_refused key shown what offending)
  configure("${key}" demo ${ARGN})
  string(FIND "${_output}" "${shown}" _at)
  if(_result EQUAL 0)
    fail("${key}" "configured")
  elseif(_at EQUAL -1)
    fail("${key}" "${what}")
  endif()
  expect_no_filler_besides("${key}" "${offending}")
endmacro()

# A key with a wrong word: refused, the word shown in quotes, no other word.
function(expect_wrong_word key position offending)
  expect_refused("${key}"
    "${_key_error_start} ${position} is not a 32-bit word:\n\n    \"${offending}\"\n"
    "the message does not show word ${position} as \"${offending}\"" "${offending}" ${ARGN})
  set(_failures ${_failures} PARENT_SCOPE)
  set(_case_number ${_case_number} PARENT_SCOPE)
endfunction()

# A key with another number of words: refused, no word shown.
function(expect_word_count key count)
  expect_refused("${key}" "must hold three comma-separated words; it holds ${count}."
    "the message does not give the count ${count}" "" ${ARGN})
  set(_failures ${_failures} PARENT_SCOPE)
  set(_case_number ${_case_number} PARENT_SCOPE)
endfunction()

# A right key: configured, the compiler gets <literals>; the development
# warning appears exactly when <development> is ON.
function(expect_configured key image development)
  configure("${key}" "${image}")
  string(FIND "${_output}" "${_development_warning}" _warned)
  if(NOT _result EQUAL 0)
    fail("${key}" "refused")
  elseif(NOT _literals STREQUAL "${ARGN}")
    fail("${key}" "the compiler gets \"${_literals}\", not \"${ARGN}\"")
  elseif(development AND _warned EQUAL -1)
    fail("${key}" "no warning for the development key")
  elseif(NOT development AND NOT _warned EQUAL -1)
    fail("${key}" "warns of the development key")
  endif()
  set(_failures ${_failures} PARENT_SCOPE)
  set(_case_number ${_case_number} PARENT_SCOPE)
endfunction()

# key                                            word  offending word  [how]
expect_wrong_word("0x123456789,0xC0FFEE02,0xC0FFEE03"   1 "0x123456789")
expect_wrong_word("0xC0FFEE01,-1,0xC0FFEE03"            2 "-1")
expect_wrong_word("0xC0FFEE01,0xC0FFEE02,key"           3 "key")
expect_wrong_word("0xC0FFEE01,0xC0FFEZ02,0xC0FFEE03"    2 "0xC0FFEZ02")
expect_wrong_word("4294967296,0xC0FFEE02,0xC0FFEE03"    1 "4294967296")
expect_wrong_word("123456789012345678901234567890,0xC0FFEE02,0xC0FFEE03" 1 "123456789012345678901234567890")
expect_wrong_word("0xC0FFEE01, 0xC0FFEE02,0xC0FFEE03"   2 " 0xC0FFEE02")
expect_wrong_word("0xC0FFEE01,0xC0FFEE02,0xC0FFEE03 "   3 "0xC0FFEE03 " INITIAL_CACHE)
expect_wrong_word("0xC0FFEE01,,0xC0FFEE03"              2 "")
expect_wrong_word("0x,0xC0FFEE02,0xC0FFEE03"            1 "0x")
expect_wrong_word("0xC0FFEE01,0XC0FFEE02,0xC0FFEE03"    2 "0XC0FFEE02")
expect_wrong_word("0xC0FFEE01,0xC0FFEE02,+7"            3 "+7")

# key                                                      words  [how]
expect_word_count("0xC0FFEE01,0xC0FFEE02"                    2)
expect_word_count("0xC0FFEE01,0xC0FFEE02,0xC0FFEE03,0xC0FFEE04" 4)
expect_word_count(""                                         1)
expect_word_count("0xC0FFEE01;0xC0FFEE02;0xC0FFEE03"         1 INITIAL_CACHE)

# key                                     image  development  compiler's words
expect_configured("0xc0ffee01,0xabcdef,0x0" ""   OFF 0xC0FFEE01U 0x00ABCDEFU 0x00000000U)
expect_configured("0010,4294967295,000"     ""   OFF 0x0000000AU 0xFFFFFFFFU 0x00000000U)
expect_configured("0x243f6a88,002242054355,0x13198a2E" demo ON ${_development_literals})
expect_configured(DEFAULT                   demo ON ${_development_literals})

# The devices' key with the demo image: refused, by value of the key.
configure("0xC0FFEE01,0xC0FFEE02,0xC0FFEE03" demo)
string(FIND "${_output}" "the firmware image is the demo image" _at)
if(_result EQUAL 0 OR _at EQUAL -1)
  fail("0xC0FFEE01,0xC0FFEE02,0xC0FFEE03" "the demo image is not refused")
endif()

if(_failures GREATER 0)
  message(FATAL_ERROR "${_failures} of ${_case_number} frame key cases failed")
endif()
message(STATUS "all ${_case_number} frame key cases passed")
