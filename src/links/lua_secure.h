// Secure mode inside the Lua VMs: the standard library entries that write files, start
// programs, load code or end the program ask the one secure-mode check, and a VM that has
// run code in secure mode keeps the mark.
#pragma once

struct lua_State;

// Wraps the entries of the opened standard libraries of a new state (called once, in its
// protected set-up, before any other code runs in it). Outside secure mode every wrapped
// entry calls the original as before; in secure mode (or in a marked VM) os.execute,
// os.remove, os.rename, os.tmpname, os.exit, os.setlocale, io.popen, io.open for
// anything but reading, io.output to a file, package.loadlib, dofile, loadfile, the file
// searchers of require and every function of debug report the refusal and raise a Lua
// error; load takes text chunks only.
void guard_lua_standard_library(lua_State* L);

// Marks the VM whose main thread is MAIN when secure mode is on, and tells whether it
// bears the mark. Code that a secure line left in a VM (a handler, a hook's function, a
// finalizer, a changed library function) may run later from anywhere in it, so whatever a
// marked VM runs afterwards runs in secure mode: every caller into a VM holds
// SecureModeScope(lua_vm_runs_securely(main)) while it does. A closed default VM's
// successor starts unmarked.
bool lua_vm_runs_securely(lua_State* main);
