#include "io/lattice_records.h"

CubeRecordReader cube_record_reader = nullptr;
