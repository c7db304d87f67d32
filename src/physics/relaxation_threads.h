// Worker threads of the relaxation step.
//
// The step spreads its quadratic work (the bead repulsion, the collision test) over a
// small pool of threads. Every parallel loop splits its work into parts that depend only
// on the size of the work, never on which thread runs a part or on how many threads
// there are, and each part writes only its own results; sums across parts are taken
// afterwards in a fixed order. So a step gives the same bits at any thread count.
//
// The pool holds relaxation_thread_count() - 1 workers (started at the first parallel
// loop); the calling thread runs a share itself. The count starts from the environment
// variable PLEXORUM_THREADS when it holds a positive number, otherwise from the
// processor count, at most kMaxDefaultRelaxationThreads.
#pragma once

constexpr int kMaxDefaultRelaxationThreads = 8;
constexpr int kMaxRelaxationThreads = 64;

// Threads a parallel loop uses (1: the calling thread alone).
int relaxation_thread_count();
// Sets the count (clamped to 1..kMaxRelaxationThreads); 0 or less restores the default.
void set_relaxation_thread_count(int n);

// Runs body(part) for every part 0..parts-1, spread over the pool, and returns when all
// have run. Parts are handed out in increasing order; a part must not depend on others
// running before or after it. Not re-entrant: a body must not start another loop.
void run_parts(int parts, void (*body)(void* context, int part), void* context);

template <class Body>
void run_parts(int parts, Body&& body) {
    run_parts(
        parts, [](void* context, int part) { (*static_cast<Body*>(context))(part); },
        const_cast<void*>(static_cast<const void*>(&body)));
}
