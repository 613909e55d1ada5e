# The three fixed words of the frame key, from one cache setting. The default
# is a development key: a build for real devices must set the devices' own.
set(KQ_FRAME_KEY "0x243F6A88,0x85A308D3,0x13198A2E" CACHE STRING
    "Frame key words K[1],K[2],K[3] shared with the devices")
string(REPLACE "," ";" _kq_key_list "${KQ_FRAME_KEY}")
list(LENGTH _kq_key_list _kq_key_len)
if(NOT _kq_key_len EQUAL 3)
  message(FATAL_ERROR "KQ_FRAME_KEY must hold three comma-separated 32-bit words")
endif()
list(GET _kq_key_list 0 KQ_FRAME_KEY1)
list(GET _kq_key_list 1 KQ_FRAME_KEY2)
list(GET _kq_key_list 2 KQ_FRAME_KEY3)
set(KQ_DEVELOPMENT_FRAME_KEY "0x243F6A88,0x85A308D3,0x13198A2E")
