# The tool's files by layer, written down once. Paths are relative to the
# repository's root. Each layer may include the headers of its own layer and
# of the layers listed before it, nothing else; cmake/CheckLayers.cmake checks
# that on every build. A new file goes into exactly one list here; the main
# build and the fuzz build take the core from here.
#
# Only data: the layer check reads this file in script mode too.

# The Qt-free core: the pure logic of the device link, the transfer and the
# window, and the run-time library's services it needs. It builds without Qt,
# so the unit tests and the fuzzers link it alone.
set(KQ_CORE_SOURCES
  # Device link: the frame codec, announcements, acknowledgements, the MAC
  # text and the ports.
  device_link/ack_message.cpp device_link/ack_message.h
  device_link/announcement.cpp device_link/announcement.h
  device_link/crc16_arc.cpp device_link/crc16_arc.h
  device_link/device_frame.cpp device_link/device_frame.h
  device_link/frame_key.cpp device_link/frame_key.h
  device_link/last_ack.cpp device_link/last_ack.h
  device_link/little_endian.h
  device_link/mac_address.h
  device_link/mac_octets.cpp device_link/mac_octets.h
  device_link/udp_ports.h
  device_link/xtea.cpp device_link/xtea.h
  # Transfer: the image container, the record transfer, the acknowledgement
  # wait's rules and the actions' constants.
  transfer/ack_wait.cpp transfer/ack_wait.h
  transfer/action_constants.h
  transfer/firmware_image.cpp transfer/firmware_image.h
  transfer/image_record.cpp transfer/image_record.h
  transfer/mac_text.cpp transfer/mac_text.h
  transfer/record_timeout.cpp transfer/record_timeout.h
  transfer/record_transfer.cpp transfer/record_transfer.h
  transfer/send_file_size.cpp transfer/send_file_size.h
  # Window: the device entry, the switches, the timers' rules, the log file.
  window/device_entry.cpp window/device_entry.h
  window/log_file.cpp window/log_file.h
  window/mac_paste.cpp window/mac_paste.h
  window/switches.cpp window/switches.h
  window/timer_rules.cpp window/timer_rules.h
  window/version_text.cpp window/version_text.h
  # The run-time library's Qt-free part: texts, numbers and code sets, errors,
  # file services and the argument list. files.cpp is POSIX only, as are the
  # code sets (iconv) and the log file already in the core; it needs no Qt,
  # and the unit tests reach FileExistsTest without the window's libraries.
  platform/strings.h
  platform/conversions.cpp platform/conversions.h platform/conversions_codeset.h
  platform/conversions_exceptions.cpp platform/exceptions.h
  platform/files.cpp platform/files.h
  platform/arguments.cpp platform/arguments.h)

# The platform: our stand-in, on Qt, for the window framework, the UDP
# components and the system services the window relies on. Only this layer
# includes Qt's headers.
set(KQ_PLATFORM_SOURCES
  platform/application.cpp platform/application.h
  platform/component.h
  platform/controls.cpp platform/controls.h
  platform/fonts.cpp platform/fonts.h
  platform/form.cpp platform/form.h
  platform/lists.cpp platform/lists.h
  platform/open_dialog.cpp platform/open_dialog.h
  platform/progress.cpp platform/progress.h
  platform/resources.cpp platform/resources.h
  platform/show_watcher.h
  platform/sleep.cpp platform/sleep.h
  platform/timer.cpp platform/timer.h
  platform/udp.cpp platform/udp.h)

# The window TFormMacSet and its member routines, in the folder of the
# subsystem each belongs to; they work through the platform. The layout
# loader reaches Qt only through the code uic makes from FormMacSet.ui.
set(KQ_WINDOW_SOURCES
  window/UnitMacSetUpdate.cpp window/UnitMacSetUpdate.h
  window/form_close.cpp
  window/form_mac_entry.cpp
  window/form_show.cpp
  window/form_start_up.cpp window/start_up.h
  window/form_timers.cpp
  device_link/form_process_ack.cpp
  device_link/form_send_frame.cpp
  device_link/form_udp_read.cpp
  transfer/form_action_guards.h
  transfer/form_send_file.cpp
  transfer/form_transfer_image.cpp
  transfer/form_update_action.cpp
  transfer/form_wait_for_ack.cpp
  resources/form_mac_set_layout.cpp resources/form_mac_set_layout.h
  resources/FormMacSet.ui)

# The executable's own file.
set(KQ_TOOL_SOURCES window/main.cpp)

# The layers from the bottom up, for the layer check.
set(KQ_LAYERS CORE PLATFORM WINDOW TOOL)
