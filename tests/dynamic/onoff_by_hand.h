#pragma once
// The on/off loop of the examples worked by hand: a tank whose temperature lags toward its
// ambient temperature plus a gain times the controller's output, the controller's filtered
// measurement, output and set point. Between switches every signal is a sum of exponentials in
// time; each switch is the root of one of them, found by bisection to 1e-12 h.
#include <utility>
#include <vector>

namespace dynamic_test {

// c + sum of a exp(-r t) over the terms (a, r), t from the start of a piece.
struct Exponentials {
    double constant = 0.0;
    std::vector<std::pair<double, double>> terms;
    double operator()(double t) const;
};

// The loop's settings: the tank's, then the controller's (PV range 0..100, its defaults).
struct Loop {
    double tau = 0.1, ambient = 20.0, gain = 0.6; // h, degC, degC per percent
    bool reverse = true;                          // the controller's action
    double opMin = 0.0, opMax = 100.0, dbLow = 1.0, dbHigh = 1.0;
    bool manual = false; // in manual the output holds and the set point tracks the temperature
};

struct LoopState {
    double output, temperature, filtered, setPoint;
};

// The loop's course from one switch to the next.
struct Piece {
    Exponentials output, temperature, filtered, setPoint;
    double Error(double t) const { return setPoint(t) - filtered(t); }
    LoopState At(double t) const { return {output(t), temperature(t), filtered(t), setPoint(t)}; }
};

struct HandRun {
    double from = 0.0;            // the model time it starts at
    std::vector<double> switches; // where a comparison of the controller changes its outcome
    int outputSwitches = 0;       // where the output turns to the other end of its range
    LoopState end;
    std::vector<Piece> pieces; // from the start, then from each switch on
    // The state at time t of the run (the state after a switch at t).
    LoopState At(double t) const;
};

// The run from `start` at model time `from` to `endTime` hours.
HandRun ByHand(const Loop& loop, const LoopState& start, double endTime, double from = 0.0);

} // namespace dynamic_test
