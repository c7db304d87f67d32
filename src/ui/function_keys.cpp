#include "ui/function_keys.h"

// Placeholder body: the key texts come with the func command; no key carries one yet.
void press_function_key(int, int, int) {}
