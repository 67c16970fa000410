// Compile-time checks of our CLAP declarations against the C layout of the ABI on x86-64 (Linux and Windows alike:
// every type used has the same size and alignment on both, apart from the X11 window id, checked on Linux only).

#include "ClapAbi.h"

#include <cstddef>

#if defined(__x86_64__) || defined(_M_X64)

using namespace clapabi;

// Three 32-bit version numbers with 4-byte alignment make 12 bytes with no padding.
static_assert (sizeof (clap_version_t) == 12);

// The 12-byte version is padded to 16 so the first function pointer lands on an 8-byte boundary.
// Three 8-byte pointers then end at 40.
static_assert (sizeof (clap_plugin_entry_t) == 40);
static_assert (offsetof (clap_plugin_entry_t, init) == 16);
static_assert (offsetof (clap_plugin_entry_t, deinit) == 24);
static_assert (offsetof (clap_plugin_entry_t, get_factory) == 32);

// Three function pointers, the third at 16.
static_assert (sizeof (clap_plugin_factory_t) == 24);
static_assert (offsetof (clap_plugin_factory_t, create_plugin) == 16);

// After the padded version come nine 8-byte string pointers, with features last at 80, ending at
// 88.
static_assert (sizeof (clap_plugin_descriptor_t) == 88);
static_assert (offsetof (clap_plugin_descriptor_t, id) == 16);
static_assert (offsetof (clap_plugin_descriptor_t, name) == 24);
static_assert (offsetof (clap_plugin_descriptor_t, vendor) == 32);
static_assert (offsetof (clap_plugin_descriptor_t, url) == 40);
static_assert (offsetof (clap_plugin_descriptor_t, manual_url) == 48);
static_assert (offsetof (clap_plugin_descriptor_t, support_url) == 56);
static_assert (offsetof (clap_plugin_descriptor_t, version) == 64);
static_assert (offsetof (clap_plugin_descriptor_t, description) == 72);
static_assert (offsetof (clap_plugin_descriptor_t, features) == 80);

// A descriptor pointer and plugin_data are followed by ten function pointers 8 bytes apart, the
// last at 88.
static_assert (sizeof (clap_plugin_t) == 96);
static_assert (offsetof (clap_plugin_t, plugin_data) == 8);
static_assert (offsetof (clap_plugin_t, init) == 16);
static_assert (offsetof (clap_plugin_t, destroy) == 24);
static_assert (offsetof (clap_plugin_t, activate) == 32);
static_assert (offsetof (clap_plugin_t, deactivate) == 40);
static_assert (offsetof (clap_plugin_t, start_processing) == 48);
static_assert (offsetof (clap_plugin_t, stop_processing) == 56);
static_assert (offsetof (clap_plugin_t, reset) == 64);
static_assert (offsetof (clap_plugin_t, process) == 72);
static_assert (offsetof (clap_plugin_t, get_extension) == 80);
static_assert (offsetof (clap_plugin_t, on_main_thread) == 88);

// The version is padded to 16, followed by host_data and four strings with version at 48. Four
// function pointers follow, request_callback last at 80.
static_assert (sizeof (clap_host_t) == 88);
static_assert (offsetof (clap_host_t, host_data) == 16);
static_assert (offsetof (clap_host_t, name) == 24);
static_assert (offsetof (clap_host_t, version) == 48);
static_assert (offsetof (clap_host_t, get_extension) == 56);
static_assert (offsetof (clap_host_t, request_restart) == 64);
static_assert (offsetof (clap_host_t, request_process) == 72);
static_assert (offsetof (clap_host_t, request_callback) == 80);

// Two data pointers, then two 32-bit fields at 16 and 20, then the 64-bit constant mask at 24.
static_assert (sizeof (clap_audio_buffer_t) == 32);
static_assert (offsetof (clap_audio_buffer_t, data64) == 8);
static_assert (offsetof (clap_audio_buffer_t, channel_count) == 16);
static_assert (offsetof (clap_audio_buffer_t, latency) == 20);
static_assert (offsetof (clap_audio_buffer_t, constant_mask) == 24);

// The 32-bit frame count at 8 leaves 4 padding bytes before the transport pointer at 16. The two
// 32-bit port counts share one 8-byte slot at 40 and 44.
static_assert (sizeof (clap_process_t) == 64);
static_assert (offsetof (clap_process_t, frames_count) == 8);
static_assert (offsetof (clap_process_t, transport) == 16);
static_assert (offsetof (clap_process_t, audio_inputs) == 24);
static_assert (offsetof (clap_process_t, audio_outputs) == 32);
static_assert (offsetof (clap_process_t, audio_inputs_count) == 40);
static_assert (offsetof (clap_process_t, audio_outputs_count) == 44);
static_assert (offsetof (clap_process_t, in_events) == 48);
static_assert (offsetof (clap_process_t, out_events) == 56);

// A 32-bit size and time, two 16-bit fields at 8 and 10, and 32-bit flags at 12 make 16 bytes with
// 4-byte alignment.
static_assert (sizeof (clap_event_header_t) == 16);
static_assert (offsetof (clap_event_header_t, time) == 4);
static_assert (offsetof (clap_event_header_t, space_id) == 8);
static_assert (offsetof (clap_event_header_t, type) == 10);
static_assert (offsetof (clap_event_header_t, flags) == 12);

// After the 16-byte header and the 32-bit param_id, 4 padding bytes align the cookie pointer at
// 24. Three 16-bit fields at 36, 38 and 40 end at 42, padded to 48 for the double value.
static_assert (sizeof (clap_event_param_value_t) == 56);
static_assert (offsetof (clap_event_param_value_t, param_id) == 16);
static_assert (offsetof (clap_event_param_value_t, cookie) == 24);
static_assert (offsetof (clap_event_param_value_t, note_id) == 32);
static_assert (offsetof (clap_event_param_value_t, port_index) == 36);
static_assert (offsetof (clap_event_param_value_t, channel) == 38);
static_assert (offsetof (clap_event_param_value_t, key) == 40);
static_assert (offsetof (clap_event_param_value_t, value) == 48);

// A header plus one 32-bit id, all 4-byte aligned, needs no tail padding: 20 bytes.
static_assert (sizeof (clap_event_param_gesture_t) == 20);
static_assert (offsetof (clap_event_param_gesture_t, param_id) == 16);

// 32-bit flags at 16 are padded to 24, then nine 64-bit fields run from 24 to bar_start at 88. The
// 32-bit bar number at 96 and two 16-bit signature fields at 100 and 102 end at 104.
static_assert (sizeof (clap_event_transport_t) == 104);
static_assert (offsetof (clap_event_transport_t, flags) == 16);
static_assert (offsetof (clap_event_transport_t, song_pos_beats) == 24);
static_assert (offsetof (clap_event_transport_t, song_pos_seconds) == 32);
static_assert (offsetof (clap_event_transport_t, tempo) == 40);
static_assert (offsetof (clap_event_transport_t, tempo_inc) == 48);
static_assert (offsetof (clap_event_transport_t, loop_start_beats) == 56);
static_assert (offsetof (clap_event_transport_t, loop_end_beats) == 64);
static_assert (offsetof (clap_event_transport_t, loop_start_seconds) == 72);
static_assert (offsetof (clap_event_transport_t, loop_end_seconds) == 80);
static_assert (offsetof (clap_event_transport_t, bar_start) == 88);
static_assert (offsetof (clap_event_transport_t, bar_number) == 96);
static_assert (offsetof (clap_event_transport_t, tsig_num) == 100);
static_assert (offsetof (clap_event_transport_t, tsig_denom) == 102);

// A context pointer followed by the function pointers, 8 bytes each.
static_assert (sizeof (clap_input_events_t) == 24);
static_assert (offsetof (clap_input_events_t, size) == 8);
static_assert (offsetof (clap_input_events_t, get) == 16);
static_assert (sizeof (clap_output_events_t) == 16);
static_assert (offsetof (clap_output_events_t, try_push) == 8);

// Each stream is a context pointer plus one function pointer.
static_assert (sizeof (clap_istream_t) == 16);
static_assert (offsetof (clap_istream_t, read) == 8);
static_assert (sizeof (clap_ostream_t) == 16);
static_assert (offsetof (clap_ostream_t, write) == 8);

// A 32-bit id and a 256-byte name run from 4 to 260, then two 32-bit fields and 4 padding bytes.
// The port_type pointer sits at 272 and the last field at 280, with the whole rounded up to 288.
static_assert (sizeof (clap_audio_port_info_t) == 288);
static_assert (offsetof (clap_audio_port_info_t, name) == 4);
static_assert (offsetof (clap_audio_port_info_t, flags) == 260);
static_assert (offsetof (clap_audio_port_info_t, channel_count) == 264);
static_assert (offsetof (clap_audio_port_info_t, port_type) == 272);
static_assert (offsetof (clap_audio_port_info_t, in_place_pair) == 280);
static_assert (sizeof (clap_plugin_audio_ports_t) == 16);

// The 256-byte name runs from 16 to 272 and the 1024-byte module path from 272 to 1296, followed
// by three doubles.
static_assert (sizeof (clap_param_info_t) == 1320);
static_assert (offsetof (clap_param_info_t, flags) == 4);
static_assert (offsetof (clap_param_info_t, cookie) == 8);
static_assert (offsetof (clap_param_info_t, name) == 16);
static_assert (offsetof (clap_param_info_t, module) == 272);
static_assert (offsetof (clap_param_info_t, min_value) == 1296);
static_assert (offsetof (clap_param_info_t, max_value) == 1304);
static_assert (offsetof (clap_param_info_t, default_value) == 1312);
// Six function pointers, flush last at 40.
static_assert (sizeof (clap_plugin_params_t) == 48);
static_assert (offsetof (clap_plugin_params_t, flush) == 40);
// Three function pointers, request_flush last.
static_assert (sizeof (clap_host_params_t) == 24);
static_assert (offsetof (clap_host_params_t, request_flush) == 16);

// Each of these is a table of one or two 8-byte function pointers.
static_assert (sizeof (clap_plugin_state_t) == 16);
static_assert (sizeof (clap_host_state_t) == 8);
static_assert (sizeof (clap_plugin_latency_t) == 8);
static_assert (sizeof (clap_plugin_tail_t) == 8);

// The api string pointer, then an 8-byte union of window handles.
static_assert (sizeof (clap_window_t) == 16);
static_assert (offsetof (clap_window_t, ptr) == 8);
#if defined(__linux__)
// Checked only on Linux, where the X11 window id is an 8-byte unsigned long.
static_assert (offsetof (clap_window_t, x11) == 8 && sizeof (clap_window_t::x11) == 8);
#endif
// Three bools at 0, 1 and 2 and one padding byte are followed by two 32-bit ratio terms.
static_assert (sizeof (clap_gui_resize_hints_t) == 12);
static_assert (offsetof (clap_gui_resize_hints_t, can_resize_vertically) == 1);
static_assert (offsetof (clap_gui_resize_hints_t, preserve_aspect_ratio) == 2);
static_assert (offsetof (clap_gui_resize_hints_t, aspect_ratio_width) == 4);
static_assert (offsetof (clap_gui_resize_hints_t, aspect_ratio_height) == 8);
// Fifteen function pointers, hide last at 112.
static_assert (sizeof (clap_plugin_gui_t) == 120);
static_assert (offsetof (clap_plugin_gui_t, create) == 16);
static_assert (offsetof (clap_plugin_gui_t, set_scale) == 32);
static_assert (offsetof (clap_plugin_gui_t, get_size) == 40);
static_assert (offsetof (clap_plugin_gui_t, adjust_size) == 64);
static_assert (offsetof (clap_plugin_gui_t, set_size) == 72);
static_assert (offsetof (clap_plugin_gui_t, set_parent) == 80);
static_assert (offsetof (clap_plugin_gui_t, set_transient) == 88);
static_assert (offsetof (clap_plugin_gui_t, suggest_title) == 96);
static_assert (offsetof (clap_plugin_gui_t, show) == 104);
static_assert (offsetof (clap_plugin_gui_t, hide) == 112);
// Five function pointers, closed last at 32.
static_assert (sizeof (clap_host_gui_t) == 40);
static_assert (offsetof (clap_host_gui_t, closed) == 32);

// The plug-in side of the timer and fd tables has one function pointer; the host side has two for
// timers and three for fds.
static_assert (sizeof (clap_plugin_timer_support_t) == 8);
static_assert (sizeof (clap_host_timer_support_t) == 16);
static_assert (sizeof (clap_plugin_posix_fd_support_t) == 8);
static_assert (sizeof (clap_host_posix_fd_support_t) == 24);
static_assert (offsetof (clap_host_posix_fd_support_t, unregister_fd) == 16);

#endif
