// Knot sequences: files of many knots read one after the other.
#pragma once

// Set when the sequence reader has met the end of its file or bad data.
extern bool sequence_at_end;
