/*
 * Defines the slot for the CUBE record reader, null at start.
 */
#include "io/lattice_records.h"

using namespace io;

namespace io {
CubeRecordReader cube_record_reader = nullptr;
}  // namespace io
