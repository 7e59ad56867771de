#pragma once
// A system's points run many to a process, each judged, tallied for the summary and, where it
// fails, either counted in a known class (with its cause) or reported as a test failure.
#include "sweep/phase_space_points.h"
#include "sweep/phase_space_run.h"

#include <functional>
#include <string>
#include <vector>

namespace phase_space {

// One point of a sweep: the point, what it is run on (empty for the stream's own configuration,
// else the lone model's type), and how it is run.
struct Swept {
    Point point;
    std::string model;
    std::function<Outcome(const Point&)> run;
};

// Points solved one after another on one build (JudgeChain): the points, what they are run on
// (as for Swept) and how.
struct Chained {
    std::vector<Point> points;
    std::string model;
    std::function<std::vector<Outcome>(const std::vector<Point>&)> run;
};

// Runs `points` and `chains`, of `systems`, prints their summary under `title` and fails the
// test for each point that fails outside the known classes `known`; in the full run also for
// each class of `known` of one of `systems` that no point falls in.
void Sweep(const std::string& title, const std::vector<const System*>& systems,
           const std::vector<Swept>& points, const std::vector<KnownClass>& known);
void Sweep(const std::string& title, const std::vector<const System*>& systems,
           const std::vector<Swept>& points, const std::vector<Chained>& chains,
           const std::vector<KnownClass>& known);

} // namespace phase_space
