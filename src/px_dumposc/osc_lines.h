// The listener's printing: one OSC packet (a message or a bundle) as lines of text, one a
// message: the address with its slashes as blanks (the leading one dropped), then the
// arguments, each after a blank.
#pragma once
#include <cstddef>
#include <string>

// The lines of one datagram, each ended by a line feed; empty for a datagram that is no
// OSC packet.
std::string osc_packet_lines(const void* data, size_t size);
