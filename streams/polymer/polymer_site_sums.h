#pragma once
// The polymer stream's sums of the site attributes, one row each, declared and
// defined as streams/material/stream_helper_members.h says.
#define TOLVANE_POLYMERSTREAM_SITE_SUMS(X)
