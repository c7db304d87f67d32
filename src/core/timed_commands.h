// Timed commands: command lines queued to run after a delay in the GLUT main loop,
// once or again and again. Nothing is queued without graphics.
#pragma once
#include <string>

#include "core/commands.h"
#include "core/stopwatch.h"

constexpr int kTimedEventSlots = 118;
constexpr int kDefaultTimedPriority = 51;

// Queues a line to run after delay seconds (negative: 0.01 s, and the first firing
// does not run it). Returns the slot id used, 0 when nothing was queued. Every queued
// line is a StoredLine: queued in secure mode, it runs (and repeats) in secure mode.
int schedule_timed_command(double delay_seconds, const char* line, int priority = kDefaultTimedPriority);

// The GLUT timer callback; the value is the slot id.
void fire_timed_event(int slot);

// Marks as ignored every pending event of priority below limit (limit < 1 means 100);
// sticky events still in their sticky time are kept and named. With report and
// `verbose`, prints how many were cancelled.
void cancel_timed_events_below_priority(int limit, bool report);

// False when no event is pending; else true with the longest wait still to come (>= 0).
bool timed_events_pending_time(double* seconds);

// Registers the timers of events queued before GLUT was initialised; queueing calls it
// too, so it is needed only when nothing is queued after glutInit.
void start_deferred_timed_events();

namespace core {
// Set whenever an event that is not ignored fires; the exhibit interrupt clears it.
extern bool timed_event_fired;
// Program-clock seconds set by `tmax`; conditions compare against it.
extern double tmax_deadline;
}  // namespace core

// How timers are started: glutTimerFunc by default. Tests put in their own starter.
using TimedEventStarter = void (*)(unsigned int milliseconds, int slot);
void set_timed_event_starter(TimedEventStarter starter);

DECLARE_COMMAND_HANDLER(tfunction_command);
DECLARE_COMMAND_HANDLER(tmax_command);
