#pragma once

#include <gst/gst.h>

// The sound server's clock of a pulse sink, kept moving. libpulse sometimes answers a stream's
// time after a flush and an uncork (every seek) with a value centuries ahead and holds it from
// then on; the sink's clock, the graph's clock, takes it, and every element waiting on that clock
// stands still. Guarded, a time further ahead than the system's clock could have moved since the
// last sound reading is not taken: the clock goes on by the system's clock from that reading
// until the server answers soundly again. Call while the sink has not started.
void GuardSoundServerClock(GstElement* sink);
