# The three fixed words of the frame key, from one cache setting, as
# KQ_FRAME_KEY1..3 for the compiler. The default is a development key: a
# build for real devices must set the devices' own. KQ_FRAME_KEY_IS_DEVELOPMENT
# tells, by value, whether the development key is in use.
include(${CMAKE_CURRENT_LIST_DIR}/FrameKeyWords.cmake)

set(KQ_DEVELOPMENT_FRAME_KEY "0x243F6A88,0x85A308D3,0x13198A2E")
set(KQ_FRAME_KEY "${KQ_DEVELOPMENT_FRAME_KEY}" CACHE STRING
    "Frame key words K[1],K[2],K[3] shared with the devices: each 0x and 1 to 8 hexadecimal digits, or decimal")

kq_frame_key_words("${KQ_FRAME_KEY}" _kq_key_literals)
list(GET _kq_key_literals 0 KQ_FRAME_KEY1)
list(GET _kq_key_literals 1 KQ_FRAME_KEY2)
list(GET _kq_key_literals 2 KQ_FRAME_KEY3)

kq_frame_key_words("${KQ_DEVELOPMENT_FRAME_KEY}" _kq_development_literals)
if(_kq_key_literals STREQUAL _kq_development_literals)
  set(KQ_FRAME_KEY_IS_DEVELOPMENT TRUE)
else()
  set(KQ_FRAME_KEY_IS_DEVELOPMENT FALSE)
endif()

# Hands the three words to the compiler for <target> and what links it.
function(kq_target_frame_key target)
  target_compile_definitions(${target} PUBLIC
    KQ_FRAME_KEY1=${KQ_FRAME_KEY1} KQ_FRAME_KEY2=${KQ_FRAME_KEY2} KQ_FRAME_KEY3=${KQ_FRAME_KEY3})
endfunction()
