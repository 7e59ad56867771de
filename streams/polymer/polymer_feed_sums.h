#pragma once
// The polymer stream's sums of the feed side (group 79), one row each, declared and
// defined as streams/material/stream_helper_members.h says.
#define TOLVANE_POLYMERSTREAM_FEED_SUMS(X)
